/*
 * Tests MagicDocument's edits of the bump table and of values. Each operation is checked to be one
 * named undo step that emits bumpStepShown or valueStepShown with the row or number to show, both
 * after the step and after its undo, while an operation that changes nothing leaves the stack and
 * the signals untouched. perform maps each data row's name to one document call. The table test
 * runs with a comparison against a block holding P and Q, which the copies read from.
 */
#include "app/editor/magic_document.hpp"

#include <QSignalSpy>
#include <QTest>

#include "tests/support/track_fixture.hpp"

using namespace vantor::support;
using vantor::BumpEntry;

namespace {

// Distinct entries, so tables compare element by element; P and Q make up the other's table.
constexpr BumpEntry A{10, 1};
constexpr BumpEntry B{20, 2};
constexpr BumpEntry C{30, 3};
constexpr BumpEntry P{70, 7};
constexpr BumpEntry Q{80, 8};

using Table = std::vector<BumpEntry>;

// Starts from one fixture block and replaces only its bump table, so blocks built here differ in
// the table alone.
vantor::MagicBlock blockWith(const Table& table) {
    vantor::MagicBlock block = blockWithEntries(0, 4);
    block.setBumpTable(table);
    return block;
}

// One user operation on the document, named as the rows below name it.
void perform(MagicDocument& document, const QString& operation) {
    if (operation == "add behind row 0") {
        document.addBumpEntry(0);
    } else if (operation == "add without a current row") {
        document.addBumpEntry(std::nullopt);
    } else if (operation == "remove rows 0 and 2") {
        // The rows are given out of order and must still both be removed.
        document.removeBumpEntries({2, 0});
    } else if (operation == "remove the last row") {
        document.removeBumpEntries({2});
    } else if (operation == "remove past the table") {
        // Row 3 is past a table of three: nothing changes and no step is made.
        document.removeBumpEntries({3});
    } else if (operation == "move row 0 down") {
        document.moveBumpEntry(0, 1);
    } else if (operation == "move row 2 up") {
        document.moveBumpEntry(2, -1);
    } else if (operation == "move row 0 up") {
        // Row 0 cannot move up past the top: nothing changes.
        document.moveBumpEntry(0, -1);
    } else if (operation == "change row 1") {
        document.changeBumpEntry(1, {99, 9});
    } else if (operation == "copy rows 0 and 2 from the other") {
        document.copyBumpEntriesFromOther({0, 2});
    } else if (operation == "copy row 1 from the other") {
        document.copyBumpEntriesFromOther({1});
    } else {
        // An unknown name fails the test, so a misspelt row cannot pass as an operation that
        // changes nothing.
        QFAIL(qPrintable("no such operation: " + operation));
    }
}

} // namespace

// Lets Table serve as a QTest data column.
Q_DECLARE_METATYPE(Table)

class MagicDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // Every operation on the bump table is one step under its own name, shows the row it is
    // about, and undo brings back the table and the row; one that changes nothing is no step.
    void editsTheBumpTableInOneStep_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Table>("after");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<int>("rowAfterUndo");
        const Table start{A, B, C};
        // Adding behind row 0 repeats A after it; row 1 is shown, and row 0 again after the undo.
        QTest::newRow("add behind") << "add behind row 0" << Table{A, A, B, C} << "Add bump entry" << 1 << 0;
        // Without a current row the last entry is repeated at the end: A, B, C, C, showing row 3,
        // and row 2 after the undo.
        QTest::newRow("add at the end")
            << "add without a current row" << Table{A, B, C, C} << "Add bump entry" << 3 << 2;
        QTest::newRow("remove two") << "remove rows 0 and 2" << Table{B} << "Remove bump entry" << 0 << 0;
        // Removing the last row shows row 1, the new last; the undo shows row 2 again.
        QTest::newRow("remove the last")
            << "remove the last row" << Table{A, B} << "Remove bump entry" << 1 << 2;
        // An empty step name marks an operation that makes no step; its rows of -1 are not read.
        QTest::newRow("remove nothing") << "remove past the table" << start << "" << -1 << -1;
        QTest::newRow("move down") << "move row 0 down" << Table{B, A, C} << "Move bump entry" << 1 << 0;
        QTest::newRow("move up") << "move row 2 up" << Table{A, C, B} << "Move bump entry" << 1 << 2;
        QTest::newRow("move past the top") << "move row 0 up" << start << "" << -1 << -1;
        // Row 1 is named "entry 2" in the step.
        QTest::newRow("change") << "change row 1" << Table{A, {99, 9}, C} << "Change bump entry 2" << 1 << 1;
        // The other has P and Q: row 2, which it lacks, goes.
        QTest::newRow("copy and drop")
            << "copy rows 0 and 2 from the other" << Table{P, B} << "Copy from the other" << 0 << 0;
        // Row 1 of the other is Q, which replaces B.
        QTest::newRow("copy one") << "copy row 1 from the other" << Table{A, Q, C} << "Copy from the other"
                                  << 1 << 1;
    }
    void editsTheBumpTableInOneStep() {
        QFETCH(QString, operation);
        QFETCH(Table, after);
        QFETCH(QString, step);
        QFETCH(int, rowAfter);
        QFETCH(int, rowAfterUndo);
        const Table start{A, B, C};
        MagicDocument document(blockWith(start));
        document.compareWith(blockWith({P, Q}), "other.md2");
        QSignalSpy shown(&document, &MagicDocument::bumpStepShown);

        perform(document, operation);

        QCOMPARE(document.bumpTable(), after);
        if (step.isEmpty()) {
            // No step: an empty stack and nothing shown.
            QCOMPARE(document.undoStack().count(), 0);
            QCOMPARE(shown.count(), 0);
            return;
        }
        QCOMPARE(document.undoStack().count(), 1);
        QCOMPARE(document.undoStack().undoText(), step);
        QCOMPARE(document.block().bumpTable(), after);
        // The signal carries the row as a std::size_t.
        QCOMPARE(shown.takeLast().at(0).value<std::size_t>(), std::size_t(rowAfter));
        document.undoStack().undo();
        QCOMPARE(document.bumpTable(), start);
        QCOMPARE(shown.takeLast().at(0).value<std::size_t>(), std::size_t(rowAfterUndo));
        // Redo must give the same table as the first run of the operation.
        document.undoStack().redo();
        QCOMPARE(document.bumpTable(), after);
    }

    // An empty table grows from 0,0; removing its only entry leaves no row to show.
    void growsAndEmptiesATable() {
        MagicDocument document(blockWith({}));
        QSignalSpy shown(&document, &MagicDocument::bumpStepShown);
        // Adding to an empty table with no current row gives one entry of 0, 0, shown at row 0.
        document.addBumpEntry(std::nullopt);
        QCOMPARE(document.bumpTable(), Table({BumpEntry{0, 0}}));
        QCOMPARE(shown.takeLast().at(0).value<std::size_t>(), 0u);
        // Removing the only entry leaves no row to show, so no signal is sent.
        document.removeBumpEntries({0});
        QVERIFY(document.bumpTable().empty());
        QVERIFY(shown.isEmpty());
    }

    // The compared values of the numbers given, in one step that shows the first of them; without
    // a comparison nothing happens.
    void copiesValuesFromTheOther() {
        const vantor::MagicBlock mine = blockWith({A});
        MagicDocument document(mine);
        // Without a comparison the copy does nothing and makes no step.
        document.copyValuesFromOther({5});
        QCOMPARE(document.undoStack().count(), 0);

        vantor::MagicBlock other = mine;
        other.setValue(5, 1);
        other.setValue(9, 2);
        document.compareWith(other, "other.md2");
        QSignalSpy shown(&document, &MagicDocument::valueStepShown);
        // Value 10 is equal in both, yet all three go in one step, which shows the first number
        // given, 5.
        document.copyValuesFromOther({5, 9, 10});
        QCOMPARE(document.undoStack().count(), 1);
        QCOMPARE(document.undoStack().undoText(), QStringLiteral("Copy from the other"));
        QCOMPARE(document.value(5), 1);
        QCOMPARE(document.value(9), 2);
        QCOMPARE(shown.takeLast().at(0).toInt(), 5);
        // A copied value no longer differs from the other.
        QVERIFY(!document.valueDiffers(9));
        document.undoStack().undo();
        QCOMPARE(document.block().bytes(), mine.bytes());
    }

    // Starting over drops the edits and their steps and shows the new block, still compared.
    void startsOverFromANewBlock() {
        MagicDocument document(blockWith({A, B}));
        document.compareWith(blockWith({A}), "other.md2");
        // Edits made before starting over, which startOver must drop with their steps.
        document.changeValue(3, -5);
        document.addBumpEntry(0);
        vantor::MagicBlock reread = blockWith({C});
        reread.setValue(7, 77);
        QSignalSpy values(&document, &MagicDocument::valueChanged);

        document.startOver(reread);

        QCOMPARE(document.block().bytes(), reread.bytes());
        QCOMPARE(document.undoStack().count(), 0);
        QVERIFY(document.undoStack().isClean());
        // One valueChanged signal for each value of the block.
        QCOMPARE(values.count(), vantor::MagicValueCount);
        QVERIFY(document.other().has_value());
        // The comparison is kept: row 0 now holds C against the other's A, so it differs.
        QVERIFY(document.bumpEntryDiffers(0));
    }
};

QTEST_MAIN(MagicDocumentTest)
#include "magic_document_test.moc"
