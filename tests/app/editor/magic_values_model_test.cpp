/*
 * Tests MagicValuesModel, one row for each numbered value of a block, with its description, value,
 * encoding and the compared value, and the DifferenceFilter the editor puts over it. Text typed
 * into the Value column is checked against the range of the value's encoding, then either refused
 * with a reason or applied to the document as one undo step. A comparison marks the rows whose
 * values differ, and the filter can keep those rows alone, following later edits. Values are
 * numbered from 1 while descriptions are indexed from 0, so description 0 belongs to value 1.
 */
#include "app/editor/magic_values_model.hpp"

#include <QSignalSpy>
#include <QTest>

#include "app/editor/difference_filter.hpp"
#include "app/editor/magic_document.hpp"
#include "tests/support/track_fixture.hpp"

using namespace vantor::support;

namespace {

// A document over a block of two bump entries, its model and the filter the editor puts between.
struct Fixture {
    vantor::MagicBlock original = blockWithEntries(2, 3);
    // Descriptions 0 and 129 belong to the first and last values, 1 and 130.
    vantor::Descriptions descriptions = [] {
        vantor::Descriptions d;
        d[0] = "Grip";
        d[129] = "Last one";
        return d;
    }();
    MagicDocument document{original};
    MagicValuesModel model{document, descriptions};
    DifferenceFilter filter;

    // The filter is attached once both members exist, the model before it in declaration order.
    Fixture() { filter.setSourceModel(&model); }

    // rowOf turns a value's number into its row in the model.
    QModelIndex valueCell(int number) {
        return model.index(MagicValuesModel::rowOf(number), MagicValuesModel::Value);
    }
    QString shown(int number, int column) {
        return model.index(MagicValuesModel::rowOf(number), column).data().toString();
    }
};

} // namespace

class MagicValuesModelTest : public QObject {
    Q_OBJECT

private slots:
    // One row a value: its number, description, value and encoding with range; only the value
    // can be edited.
    void showsEveryValueWithItsEncoding_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("description");
        // The rows sample each encoding at its runs' edges: 1 and 33 biased bytes, 25 and 77
        // signed 32-bit, 36 a plain byte, 37 and 130 unsigned 16-bit.
        QTest::newRow("first biased byte") << 1 << "biased byte, -151 to 104"
                                           << "Grip";
        QTest::newRow("first signed 32-bit") << 25 << "signed 32-bit, -2147483648 to 2147483647"
                                             << "";
        QTest::newRow("second run of biased bytes") << 33 << "biased byte, -151 to 104"
                                                    << "";
        QTest::newRow("plain byte") << 36 << "plain byte, 0 to 255"
                                    << "";
        QTest::newRow("unsigned 16-bit") << 37 << "unsigned 16-bit, 0 to 65535"
                                         << "";
        QTest::newRow("signed 32-bit run") << 77 << "signed 32-bit, -2147483648 to 2147483647"
                                           << "";
        QTest::newRow("last") << 130 << "unsigned 16-bit, 0 to 65535"
                              << "Last one";
    }
    void showsEveryValueWithItsEncoding() {
        QFETCH(int, number);
        QFETCH(QString, encoding);
        QFETCH(QString, description);
        Fixture f;
        // One row for each of the 130 values.
        QCOMPARE(f.model.rowCount(), 130);
        QCOMPARE(f.shown(number, MagicValuesModel::Number), QString::number(number));
        QCOMPARE(f.shown(number, MagicValuesModel::Description), description);
        QCOMPARE(f.shown(number, MagicValuesModel::Value), QString::number(f.original.value(number)));
        QCOMPARE(f.shown(number, MagicValuesModel::Encoding), encoding);
        // Without a comparison the other value is empty.
        QVERIFY(f.shown(number, MagicValuesModel::OtherValue).isEmpty());
        for (int column = 0; column < MagicValuesModel::ColumnCount; ++column) {
            const bool editable = f.model.flags(f.model.index(MagicValuesModel::rowOf(number), column))
                                      .testFlag(Qt::ItemIsEditable);
            // Only the Value column is editable.
            QCOMPARE(editable, column == MagicValuesModel::Value);
        }
    }

    // What the encoding can hold is taken, as decimal or in hexadecimal; anything else is refused
    // with the reason and leaves the value, and the block's bytes, as they were.
    void editsWithinTheRangeOnly_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("reason");
        // A biased byte holds -151 to 104; both ends are taken and one past either is refused.
        QTest::newRow("biased byte top") << 7 << "104" << true << 104 << "";
        QTest::newRow("biased byte bottom") << 7 << "-151" << true << -151 << "";
        QTest::newRow("biased byte above")
            << 7 << "120" << false << 0 << "value 7 = 120 is outside -151 to 104, the range of a biased byte";
        // Reasons are matched as a prefix or a part, so a row need only give the words it checks.
        QTest::newRow("biased byte below") << 7 << "-152" << false << 0 << "value 7 = -152 is outside";
        QTest::newRow("plain byte top") << 35 << "255" << true << 255 << "";
        QTest::newRow("plain byte negative")
            << 35 << "-1" << false << 0 << "value 35 = -1 is outside 0 to 255";
        // "$" reads as hexadecimal; "$FFFF" is 65535, the top of unsigned 16 bits.
        QTest::newRow("unsigned 16-bit top in hexadecimal") << 40 << "$FFFF" << true << 65535 << "";
        QTest::newRow("unsigned 16-bit above")
            << 40 << "65536" << false << 0 << "value 40 = 65536 is outside";
        QTest::newRow("signed 32-bit bottom") << 25 << "-2147483648" << true << int(INT32_MIN) << "";
        // A number beyond 32 bits is refused as no whole number at all, not as out of range.
        QTest::newRow("beyond 32 bits") << 25 << "2147483648" << false << 0 << "is not a whole number";
        QTest::newRow("trailing letters") << 7 << "12abc" << false << 0 << "\"12abc\" is not a whole number";
        QTest::newRow("empty") << 7 << "" << false << 0 << "\"\" is not a whole number";
        // A trailing blank is refused, so typed text is not trimmed before reading.
        QTest::newRow("trailing blank") << 7 << "12 " << false << 0 << "is not a whole number";
    }
    void editsWithinTheRangeOnly() {
        QFETCH(int, number);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(int, stored);
        QFETCH(QString, reason);
        Fixture f;
        const QModelIndex cell = f.valueCell(number);
        const QString refusal = f.model.refusal(cell, typed);
        QCOMPARE(refusal.isEmpty(), taken);
        // An empty reason is a prefix of any refusal, so rows that are taken pass this check.
        QVERIFY2(refusal.startsWith(reason) || refusal.contains(reason), qPrintable(refusal));

        QCOMPARE(f.model.setData(cell, typed), taken);

        if (taken) {
            QCOMPARE(f.document.value(number), stored);
            QCOMPARE(f.document.block().value(number), stored);
            QCOMPARE(f.document.undoStack().count(), 1);
        } else {
            // A refused edit leaves every byte of the block and an empty stack.
            QCOMPARE(f.document.block().bytes(), f.original.bytes());
            QCOMPARE(f.document.undoStack().count(), 0);
        }
    }

    // Every edit is one step: undone and redone in turn, the stack clean again at the start; a
    // value typed over itself is no step.
    void undoesAndRedoesEachEdit() {
        Fixture f;
        QUndoStack& stack = f.document.undoStack();
        QVERIFY(f.model.setData(f.valueCell(1), "-5"));
        QVERIFY(f.model.setData(f.valueCell(37), "1234"));
        QVERIFY(f.model.setData(f.valueCell(1), "9"));
        // Writing 1234 over itself makes no step, so three edits give three steps.
        QVERIFY(f.model.setData(f.valueCell(37), "1234"));
        QCOMPARE(stack.count(), 3);
        QCOMPARE(stack.undoText(), QStringLiteral("Change value 1"));
        QVERIFY(!stack.isClean());

        stack.undo();
        // One undo brings value 1 back from 9 to -5.
        QCOMPARE(f.shown(1, MagicValuesModel::Value), QStringLiteral("-5"));
        stack.undo();
        QCOMPARE(f.document.value(37), f.original.value(37));
        stack.undo();
        QCOMPARE(f.document.block().bytes(), f.original.bytes());
        // After every step is undone the stack is clean again.
        QVERIFY(stack.isClean());

        // Two redos bring back the first two edits; the third, which set value 1 to 9, stays
        // undone.
        stack.redo();
        stack.redo();
        QCOMPARE(f.document.value(1), -5);
        QCOMPARE(f.document.value(37), 1234);
        QVERIFY(!stack.isClean());
    }

    // Compared, the other source's values show beside; the rows that differ are marked, and
    // "differences only" keeps just them, following edits and the end of the comparison.
    void comparesAndFiltersTheDifferences() {
        Fixture f;
        vantor::MagicBlock other = f.original;
        other.setValue(2, -100);
        other.setValue(50, 7);
        other.setValue(130, 65000);
        QSignalSpy headers(&f.model, &QAbstractItemModel::headerDataChanged);
        // Starting a comparison changes the header once, and the Other column's header is the name
        // given.
        f.document.compareWith(other, "KX7_2000.EXE track 5");
        QCOMPARE(headers.count(), 1);
        QCOMPARE(f.model.headerData(MagicValuesModel::OtherValue, Qt::Horizontal).toString(),
                 QStringLiteral("KX7_2000.EXE track 5"));
        QCOMPARE(f.shown(50, MagicValuesModel::OtherValue), QStringLiteral("7"));

        QList<int> differing;
        for (int row = 0; row < f.model.rowCount(); ++row) {
            const QModelIndex cell = f.model.index(row, MagicValuesModel::Description);
            // Being marked as differing and having a background colour go together on every row.
            if (cell.data(CheckedTableModel::DiffersRole).toBool()) {
                differing << MagicValuesModel::numberOf(row);
                QVERIFY(cell.data(Qt::BackgroundRole).isValid());
            } else {
                QVERIFY(!cell.data(Qt::BackgroundRole).isValid());
            }
        }
        // Only the three values set in the other differ.
        QCOMPARE(differing, QList<int>({2, 50, 130}));

        QCOMPARE(f.filter.rowCount(), 130);
        f.filter.setDifferencesOnly(true);
        // With differences only, three rows remain, and value 50 is the second of them.
        QCOMPARE(f.filter.rowCount(), 3);
        QCOMPARE(f.filter.index(1, MagicValuesModel::Number).data().toInt(), 50);

        // Made equal, a row leaves the filtered table; undone, it comes back.
        QVERIFY(f.model.setData(f.valueCell(50), "7"));
        // Value 50 made equal to the other's 7 leaves the filtered table.
        QCOMPARE(f.filter.rowCount(), 2);
        f.document.undoStack().undo();
        QCOMPARE(f.filter.rowCount(), 3);
        // An edit through the filter reaches the value it shows.
        QVERIFY(f.filter.setData(f.filter.index(0, MagicValuesModel::Value), "-100"));
        QCOMPARE(f.document.value(2), -100);
        QCOMPARE(f.filter.rowCount(), 2);

        f.filter.setDifferencesOnly(false);
        f.document.compareWith(std::nullopt, QString());
        // With the filter off and the comparison ended, every row shows and nothing is marked.
        QCOMPARE(f.filter.rowCount(), 130);
        QVERIFY(f.shown(50, MagicValuesModel::OtherValue).isEmpty());
        QVERIFY(
            !f.model.index(MagicValuesModel::rowOf(130), 0).data(CheckedTableModel::DiffersRole).toBool());
    }

    // A description shows as the game's platform wrote it, Windows-1252, and a Unicode settings
    // file's, which its reader hands on as UTF-8, as written there.
    void showsDescriptionsAsWritten_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // Bytes in Windows-1252 must show as the characters of that code page.
        QTest::newRow("Windows-1252") << QByteArray("Grip \xE9t\xE9") << QStringLiteral("Grip \u00E9t\u00E9");
        QTest::newRow("Windows-1252 quotes")
            << QByteArray("\x93Top\x94 \x80") << QStringLiteral("\u201CTop\u201D \u20AC");
        // The same text as UTF-8 must show the same, so the model has to tell the two encodings
        // apart.
        QTest::newRow("from a Unicode settings file")
            << QByteArray("Grip \xC3\xA9t\xC3\xA9") << QStringLiteral("Grip \u00E9t\u00E9");
        QTest::newRow("plain") << QByteArray("Grip") << QStringLiteral("Grip");
    }
    void showsDescriptionsAsWritten() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        vantor::Descriptions descriptions;
        // Description 6 belongs to value 7.
        descriptions[6] = bytes.toStdString();
        MagicDocument document(blockWithEntries(0, 1));
        MagicValuesModel model(document, descriptions);
        QCOMPARE(model.index(MagicValuesModel::rowOf(7), MagicValuesModel::Description).data().toString(),
                 shown);
    }

    // Values copied from the other source are one step, undone together.
    void copiesFromTheOtherInOneStep() {
        Fixture f;
        vantor::MagicBlock other = f.original;
        other.setValue(3, 50);
        other.setValue(90, -7);
        f.document.compareWith(other, "other.md2");
        // Value 4 is equal in both; after the copy the whole block matches the other's bytes.
        f.document.copyValuesFromOther({3, 90, 4});
        QCOMPARE(f.document.undoStack().count(), 1);
        QCOMPARE(f.document.block().bytes(), other.bytes());
        QVERIFY(!f.model.index(MagicValuesModel::rowOf(3), 0).data(CheckedTableModel::DiffersRole).toBool());
        f.document.undoStack().undo();
        QCOMPARE(f.document.block().bytes(), f.original.bytes());
        // After the undo, value 90 differs again.
        QVERIFY(f.model.index(MagicValuesModel::rowOf(90), 0).data(CheckedTableModel::DiffersRole).toBool());
    }
};

QTEST_MAIN(MagicValuesModelTest)
#include "magic_values_model_test.moc"
