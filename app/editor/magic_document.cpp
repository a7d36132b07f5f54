/*
 * Holds the edited values and bump table, and makes every user edit an undo command on one
 * QUndoStack. Each public edit builds the complete new state, skips steps that change nothing and
 * pushes a command. QUndoStack::push runs redo at once, and redo stores through storeValue or
 * storeBumpTable. Those recompute the comparison before emitting valueChanged or bumpTableChanged,
 * so difference queries already fit the new state. The commands then emit valueStepShown or
 * bumpStepShown so a view can move to the affected item.
 */
#include "app/editor/magic_document.hpp"

#include <QUndoCommand>

#include "app/services/app_texts.hpp"
#include "app/services/text_conversion.hpp"
#include "core/operations/magic_comparison.hpp"

namespace text = vantor::text;
using vantor::BumpEntry;
using vantor::MagicBlock;

namespace {

// Values changed in one step: a typed value, or the values copied from the compared source.
class ValueEditCommand : public QUndoCommand {
public:
    struct Change {
        int number;
        std::int32_t before;
        std::int32_t after;
    };

    ValueEditCommand(MagicDocument& document, std::vector<Change> changes, const QString& text,
                     QUndoCommand* parent = nullptr);

    void undo() override;
    void redo() override;

private:
    MagicDocument& document_;
    std::vector<Change> changes_;
};

// The bump table before and after one step, and the row each side shows.
struct BumpTableStep {
    std::vector<BumpEntry> before;
    std::vector<BumpEntry> after;
    std::optional<std::size_t> rowBefore;
    std::optional<std::size_t> rowAfter;
};

// The bump table changed in one step: an entry edited, added, removed or moved, or entries copied.
// The whole table is kept on both sides; it is small.
class BumpTableEditCommand : public QUndoCommand {
public:
    BumpTableEditCommand(MagicDocument& document, BumpTableStep step, const QString& text,
                         QUndoCommand* parent = nullptr);

    void undo() override;
    void redo() override;

private:
    MagicDocument& document_;
    BumpTableStep step_;
};

ValueEditCommand::ValueEditCommand(MagicDocument& document, std::vector<Change> changes, const QString& text,
                                   QUndoCommand* parent)
    : QUndoCommand(text, parent)
    , document_(document)
    , changes_(std::move(changes)) {}

void ValueEditCommand::undo() {
    for (const Change& change : changes_) {
        document_.storeValue(change.number, change.before);
    }
    // changes_ is never empty, because editValues pushes no command without a change.
    emit document_.valueStepShown(changes_.front().number);
}

void ValueEditCommand::redo() {
    for (const Change& change : changes_) {
        document_.storeValue(change.number, change.after);
    }
    emit document_.valueStepShown(changes_.front().number);
}

BumpTableEditCommand::BumpTableEditCommand(MagicDocument& document, BumpTableStep step, const QString& text,
                                           QUndoCommand* parent)
    : QUndoCommand(text, parent)
    , document_(document)
    , step_(std::move(step)) {}

void BumpTableEditCommand::undo() {
    // The whole table is put back, so undo needs no knowledge of what kind of edit it was.
    document_.storeBumpTable(step_.before);
    if (step_.rowBefore) {
        emit document_.bumpStepShown(*step_.rowBefore);
    }
}

void BumpTableEditCommand::redo() {
    document_.storeBumpTable(step_.after);
    if (step_.rowAfter) {
        emit document_.bumpStepShown(*step_.rowAfter);
    }
}

// The row the table shows after rows were removed: the first one behind them, else the last.
std::optional<std::size_t> rowAfterRemoval(std::size_t first, std::size_t size) {
    if (size == 0) {
        return std::nullopt;
    }
    // Example: five rows with rows 3 and 4 removed leave three, so row min(3, 2) = 2, the new last
    // row, is shown; an emptied table shows none.
    return std::min(first, size - 1);
}

} // namespace

MagicDocument::MagicDocument(const MagicBlock& block, QObject* parent)
    : QObject(parent)
    , values_(block)
    , bumpTable_(block.bumpTable()) {}

MagicBlock MagicDocument::block() const {
    MagicBlock block = values_;
    // values_ keeps the bump table as read, so the edited table goes only into this copy.
    block.setBumpTable(bumpTable_);
    return block;
}

void MagicDocument::editValues(const std::vector<std::pair<int, std::int32_t>>& values, const QString& what) {
    std::vector<ValueEditCommand::Change> changes;
    for (const auto& [number, after] : values) {
        // Read from the current state so only real changes are recorded; before is the value undo
        // restores.
        const std::int32_t before = value(number);
        if (before != after) {
            changes.push_back({number, before, after});
        }
    }
    // Typing a value over itself is no edit: it would only mark the document changed.
    if (!changes.empty()) {
        undoStack_.push(new ValueEditCommand(*this, std::move(changes), what));
    }
}

void MagicDocument::startOver(const MagicBlock& block) {
    // Cleared first, so no old command can later store into the new data.
    undoStack_.clear();
    values_ = block;
    // Compared before the signals so a view asking valueDiffers gets the answer for the new
    // values; storeBumpTable compares again once the table is replaced.
    compare();
    for (int number = 1; number <= vantor::MagicValueCount; ++number) {
        emit valueChanged(number);
    }
    storeBumpTable(block.bumpTable());
    // Marks the freshly loaded state as unmodified.
    undoStack_.setClean();
}

void MagicDocument::changeValue(int number, std::int32_t value) {
    editValues({{number, value}}, qText(text::ChangeValueStep).arg(number));
}

void MagicDocument::editBumpTable(std::vector<BumpEntry> table, const QString& what,
                                  std::optional<std::size_t> rowBefore, std::optional<std::size_t> rowAfter) {
    if (table == bumpTable_) {
        return;
    }
    undoStack_.push(
        new BumpTableEditCommand(*this, {bumpTable_, std::move(table), rowBefore, rowAfter}, what));
}

void MagicDocument::changeBumpEntry(std::size_t row, BumpEntry entry) {
    if (row >= bumpTable_.size()) {
        return;
    }
    std::vector<BumpEntry> table = bumpTable_;
    table[row] = entry;
    editBumpTable(std::move(table), qText(text::ChangeEntryStep).arg(row + 1), row, row);
}

void MagicDocument::addBumpEntry(std::optional<std::size_t> row) {
    std::vector<BumpEntry> table = bumpTable_;
    // Example: row 1 in a three-entry table gives at 2 and a copy of entry 1; no row, or one past
    // the end, appends a copy of the last entry.
    const std::size_t at = row && *row < table.size() ? *row + 1 : table.size();
    const BumpEntry entry = at > 0 ? table[at - 1] : BumpEntry{0, 0};
    table.insert(table.begin() + std::ptrdiff_t(at), entry);
    // Undo shows the copied entry and redo the new one; an empty table has no row to go back to.
    const auto rowBefore = at > 0 ? std::optional(at - 1) : std::nullopt;
    // Pushed without editBumpTable's equality check, because an insertion always changes the
    // table.
    undoStack_.push(new BumpTableEditCommand(*this, {bumpTable_, std::move(table), rowBefore, at},
                                             qText(text::AddEntryStep)));
}

void MagicDocument::removeBumpEntries(const std::vector<std::size_t>& rows) {
    // One flag per row, so duplicate rows count once and rows past the table are dropped.
    std::vector<bool> removed(bumpTable_.size());
    for (const std::size_t row : rows) {
        if (row < removed.size()) {
            removed[row] = true;
        }
    }
    // first is the lowest removed row; when no flag is set there is nothing to remove and no step.
    const auto first = std::size_t(std::find(removed.begin(), removed.end(), true) - removed.begin());
    if (first == removed.size()) {
        return;
    }
    std::vector<BumpEntry> table;
    for (std::size_t row = 0; row < bumpTable_.size(); ++row) {
        if (!removed[row]) {
            table.push_back(bumpTable_[row]);
        }
    }
    const auto rowAfter = rowAfterRemoval(first, table.size());
    undoStack_.push(new BumpTableEditCommand(*this, {bumpTable_, std::move(table), first, rowAfter},
                                             qText(text::RemoveEntryStep)));
}

void MagicDocument::moveBumpEntry(std::size_t row, int step) {
    const auto target = std::ptrdiff_t(row) + step;
    if (row >= bumpTable_.size() || target < 0 || std::size_t(target) >= bumpTable_.size()) {
        return;
    }
    std::vector<BumpEntry> table = bumpTable_;
    std::swap(table[row], table[std::size_t(target)]);
    editBumpTable(std::move(table), qText(text::MoveEntryStep), row, std::size_t(target));
}

void MagicDocument::copyValuesFromOther(const std::vector<int>& numbers) {
    if (!other_) {
        return;
    }
    std::vector<std::pair<int, std::int32_t>> values;
    for (const int number : numbers) {
        values.emplace_back(number, other_->value(number));
    }
    editValues(values, qText(text::CopyFromOtherStep));
}

void MagicDocument::copyBumpEntriesFromOther(const std::vector<std::size_t>& rows) {
    if (!other_ || rows.empty()) {
        return;
    }
    const std::vector<BumpEntry> theirs = other_->bumpTable();
    std::vector<BumpEntry> table = bumpTable_;
    std::vector<bool> dropped;
    for (const std::size_t row : rows) {
        if (row >= theirs.size()) {
            dropped.resize(std::max(dropped.size(), row + 1));
            dropped[row] = true;
            continue;
        }
        // Example: own table A,B, compared X,Y,Z,W and row 3 give A,B,Z,W, because the gap before
        // row 3 is also filled from the compared table.
        while (table.size() <= row) {
            table.push_back(theirs[table.size()]);
        }
        table[row] = theirs[row];
    }
    // Rows the compared table lacks are erased from the back so each erase leaves the indexes
    // still to come in place; own A,B,C, compared X and row 2 give A,B.
    for (std::size_t row = std::min(dropped.size(), table.size()); row-- > 0;) {
        if (dropped[row]) {
            table.erase(table.begin() + std::ptrdiff_t(row));
        }
    }
    // The step shows the lowest row named, or the last row if the table is now shorter.
    const std::size_t first = *std::min_element(rows.begin(), rows.end());
    const auto rowAfter = rowAfterRemoval(first, table.size());
    editBumpTable(std::move(table), qText(text::CopyFromOtherStep), first, rowAfter);
}

void MagicDocument::storeValue(int number, std::int32_t value) {
    values_.setValue(number, value);
    compare();
    emit valueChanged(number);
}

void MagicDocument::storeBumpTable(std::vector<BumpEntry> table) {
    bumpTable_ = std::move(table);
    compare();
    emit bumpTableChanged();
}

void MagicDocument::compareWith(std::optional<MagicBlock> other, const QString& name) {
    other_ = std::move(other);
    otherName_ = other_ ? name : QString();
    compare();
    emit comparisonChanged();
}

void MagicDocument::compare() {
    // Cleared first so no stale flags survive when the comparison ends.
    differingValues_.fill(false);
    differingEntries_.clear();
    if (!other_) {
        return;
    }
    const vantor::MagicComparison comparison = vantor::compareBlocks(block(), *other_);
    for (const vantor::ValueDifference& difference : comparison.values) {
        // Value numbers start at 1, hence the index shift.
        differingValues_[std::size_t(difference.number - 1)] = true;
    }
    // Sized to the longer table so every row of a comparison view can be asked; bumpEntryDiffers
    // answers false past it.
    differingEntries_.resize(std::max(comparison.aEntries, comparison.bEntries));
    for (const vantor::BumpDifference& difference : comparison.bumpEntries) {
        differingEntries_[difference.index] = true;
    }
}

std::vector<BumpEntry> MagicDocument::otherBumpTable() const {
    return other_ ? other_->bumpTable() : std::vector<BumpEntry>{};
}

bool MagicDocument::valueDiffers(int number) const {
    // number runs from 1 to MagicValueCount, as in compare.
    return differingValues_[std::size_t(number - 1)];
}

bool MagicDocument::bumpEntryDiffers(std::size_t index) const {
    return index < differingEntries_.size() && differingEntries_[index];
}
