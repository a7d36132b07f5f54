/*
 * Tests BumpTableModel over a MagicDocument's bump table. Each row shows one entry's first and
 * second, edits typed into a cell become undoable steps of the document, and further columns show
 * a compared table. The Fixture builds a block, a document over it and a model over the document,
 * in that member order. Changes made through the document must reach the model as row signals,
 * never as a reset, and a QAbstractItemModelTester checks that each signal matches what the model
 * then holds.
 */
#include "app/editor/bump_table_model.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "app/editor/magic_document.hpp"
#include "tests/support/track_fixture.hpp"

using namespace vantor::support;
using vantor::BumpEntry;

namespace {

// Members are initialised in declaration order, so original exists before document is built from
// it and document before model is built over it; reordering them would build from members not yet
// made.
struct Fixture {
    vantor::MagicBlock original = blockWithEntries(3, 2);
    MagicDocument document{original};
    BumpTableModel model{document};

    // The display text of one cell.
    QString shown(int row, int column) { return model.index(row, column).data().toString(); }
};

} // namespace

class BumpTableModelTest : public QObject {
    Q_OBJECT

private slots:
    void showsOneEntryARow() {
        Fixture f;
        QCOMPARE(f.model.rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            const BumpEntry entry = f.original.bumpEntry(std::size_t(row));
            QCOMPARE(f.shown(row, BumpTableModel::First), QString::number(entry.first));
            QCOMPARE(f.shown(row, BumpTableModel::Second), QString::number(entry.second));
            // Only our own columns take edits; the Other columns show the compared table.
            QVERIFY(f.model.flags(f.model.index(row, BumpTableModel::First)).testFlag(Qt::ItemIsEditable));
            QVERIFY(
                !f.model.flags(f.model.index(row, BumpTableModel::OtherFirst)).testFlag(Qt::ItemIsEditable));
        }
    }

    // 0 to 65534 is taken; 65535 would end the table when read back and is refused like any number
    // outside 16 bits or a text that is no number.
    void editsAnEntryWithinItsRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("stored");
        // Both "0x" and "$" are read as hexadecimal prefixes, as "0x10" and "$FFFF" show.
        QTest::newRow("largest") << "65534" << true << 65534;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("hexadecimal") << "0x10" << true << 16;
        QTest::newRow("end mark") << "65535" << false << 0;
        QTest::newRow("end mark in hexadecimal") << "$FFFF" << false << 0;
        QTest::newRow("beyond 16 bits") << "65536" << false << 0;
        QTest::newRow("negative") << "-1" << false << 0;
        QTest::newRow("letters") << "12x" << false << 0;
    }
    void editsAnEntryWithinItsRange() {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(int, stored);
        Fixture f;
        const QModelIndex cell = f.model.index(1, BumpTableModel::Second);
        // refusal and setData must agree: an empty refusal means the edit is taken.
        QCOMPARE(f.model.refusal(cell, typed).isEmpty(), taken);
        QCOMPARE(f.model.setData(cell, typed), taken);
        if (!taken) {
            // A refused edit must leave every byte of the block as it was.
            QCOMPARE(f.document.block().bytes(), f.original.bytes());
            return;
        }
        QCOMPARE(int(f.document.bumpTable()[1].second), stored);
        QCOMPARE(f.document.bumpTable()[1].first, f.original.bumpEntry(1).first);
        // Step names count entries from 1, so row 1 is "entry 2".
        QCOMPARE(f.document.undoStack().undoText(), QStringLiteral("Change bump entry 2"));
        f.document.undoStack().undo();
        QCOMPARE(f.document.block().bytes(), f.original.bytes());
    }

    // An edit is told as the rows it inserts, removes, moves or changes, never as a reset, so that a
    // view keeps its current cell and an open editor; the model tester checks that what is told
    // matches what the model then holds.
    void tellsEachEditByItsRows_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("told");
        QTest::newRow("change") << "change"
                                << "changed 1-1";
        QTest::newRow("add") << "add"
                             << "inserted 2-2";
        QTest::newRow("remove") << "remove"
                                << "removed 1-1";
        // Removing rows 0 and 2 of three leaves the old row 1 alone; it is told as rows 1 to 2
        // removed and row 0 changed, since the survivor now sits at row 0.
        QTest::newRow("remove two apart") << "remove two apart"
                                          << "removed 1-2 changed 0-0";
        // Moving row 0 down is told as row 1 moved in front of row 0, which is the same swap.
        QTest::newRow("move down") << "move down"
                                   << "moved 1 to 0";
        // With no current row the entry is added as row 3 of three, and its undo removes row 3
        // again.
        QTest::newRow("undo of an add") << "undo of an add"
                                        << "inserted 3-3 removed 3-3";
    }
    void tellsEachEditByItsRows() {
        QFETCH(QString, operation);
        QFETCH(QString, told);
        Fixture f;
        // In QtTest mode the tester fails the test itself on any mismatch between the signals and
        // the data.
        QAbstractItemModelTester tester(&f.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList heard;
        connect(&f.model, &QAbstractItemModel::dataChanged, this,
                [&heard](const QModelIndex& first, const QModelIndex& last) {
                    heard << QString("changed %1-%2").arg(first.row()).arg(last.row());
                });
        connect(&f.model, &QAbstractItemModel::rowsInserted, this,
                [&heard](const QModelIndex&, int first, int last) {
                    heard << QString("inserted %1-%2").arg(first).arg(last);
                });
        connect(&f.model, &QAbstractItemModel::rowsRemoved, this,
                [&heard](const QModelIndex&, int first, int last) {
                    heard << QString("removed %1-%2").arg(first).arg(last);
                });
        connect(&f.model, &QAbstractItemModel::rowsMoved, this,
                [&heard](const QModelIndex&, int first, int, const QModelIndex&, int to) {
                    heard << QString("moved %1 to %2").arg(first).arg(to);
                });
        // Resets are counted apart, since a reset would lose a view's current cell; there must be
        // none.
        QSignalSpy resets(&f.model, &QAbstractItemModel::modelReset);

        if (operation == "change") {
            QVERIFY(f.model.setData(f.model.index(1, BumpTableModel::First), "7"));
        } else if (operation == "add") {
            f.document.addBumpEntry(1);
        } else if (operation == "remove") {
            f.document.removeBumpEntries({1});
        } else if (operation == "remove two apart") {
            f.document.removeBumpEntries({0, 2});
        } else if (operation == "move down") {
            f.document.moveBumpEntry(0, 1);
        } else {
            f.document.addBumpEntry(std::nullopt);
            f.document.undoStack().undo();
        }

        QCOMPARE(heard.join(' '), told);
        QCOMPARE(resets.count(), 0);
        // After the signals, rows and first numbers must match the document's table.
        QCOMPARE(f.model.rowCount(), int(f.document.bumpTable().size()));
        for (int row = 0; row < f.model.rowCount(); ++row) {
            QCOMPARE(f.shown(row, BumpTableModel::First),
                     QString::number(f.document.bumpTable()[std::size_t(row)].first));
        }
    }

    // Compared with a longer table, every entry of either has a row; the rows beyond this table
    // have empty cells that cannot be edited, and every row that differs is marked.
    void comparesWithALongerTable() {
        Fixture f;
        vantor::MagicBlock other = f.original;
        std::vector<BumpEntry> theirs = f.original.bumpTable();
        // The other differs at row 0 by its second and has a fourth entry, (5000, 6), that our
        // table lacks.
        theirs[0].second = 999;
        theirs.push_back({5000, 6});
        other.setBumpTable(theirs);
        f.document.compareWith(other, "b.md2");
        QCOMPARE(f.model.rowCount(), 4);
        QCOMPARE(f.shown(3, BumpTableModel::OtherFirst), QStringLiteral("5000"));
        // Row 3 exists only in the other: our cells are empty, not editable, and setData refuses
        // them.
        QVERIFY(f.shown(3, BumpTableModel::First).isEmpty());
        QVERIFY(!f.model.flags(f.model.index(3, BumpTableModel::First)).testFlag(Qt::ItemIsEditable));
        QVERIFY(!f.model.setData(f.model.index(3, BumpTableModel::First), "1"));
        QList<bool> differs;
        for (int row = 0; row < 4; ++row) {
            differs << f.model.index(row, 0).data(CheckedTableModel::DiffersRole).toBool();
        }
        // Row 0 differs by its second and row 3 by being only in the other.
        QCOMPARE(differs, QList<bool>({true, false, false, true}));
        // The Other columns' header names the source given to compareWith.
        QVERIFY(f.model.headerData(BumpTableModel::OtherSecond, Qt::Horizontal).toString().contains("b.md2"));

        // The whole table replaced in one step, as a copy of the other does.
        f.document.copyBumpEntriesFromOther({0, 1, 2, 3});
        QCOMPARE(f.model.rowCount(), 4);
        QVERIFY(!f.model.index(3, 0).data(CheckedTableModel::DiffersRole).toBool());
        f.document.undoStack().undo();
        QCOMPARE(f.document.bumpTable(), f.original.bumpTable());

        // Ending the comparison drops the rows beyond our own table.
        f.document.compareWith(std::nullopt, QString());
        QCOMPARE(f.model.rowCount(), 3);
    }
};

QTEST_MAIN(BumpTableModelTest)
#include "bump_table_model_test.moc"
