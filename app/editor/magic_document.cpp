#include "app/editor/magic_document.hpp"

#include <QUndoCommand>

#include "core/operations/magic_comparison.hpp"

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

// The bump table changed in one step: an entry edited, added, removed or moved, or entries copied.
// The whole table is kept on both sides; it is small.
class BumpTableEditCommand : public QUndoCommand {
public:
    BumpTableEditCommand(MagicDocument& document, std::vector<BumpEntry> before, std::vector<BumpEntry> after,
                         const QString& text, QUndoCommand* parent = nullptr);

    void undo() override;
    void redo() override;

private:
    MagicDocument& document_;
    std::vector<BumpEntry> before_;
    std::vector<BumpEntry> after_;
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
}

void ValueEditCommand::redo() {
    for (const Change& change : changes_) {
        document_.storeValue(change.number, change.after);
    }
}

BumpTableEditCommand::BumpTableEditCommand(MagicDocument& document, std::vector<BumpEntry> before,
                                           std::vector<BumpEntry> after, const QString& text,
                                           QUndoCommand* parent)
    : QUndoCommand(text, parent)
    , document_(document)
    , before_(std::move(before))
    , after_(std::move(after)) {}

void BumpTableEditCommand::undo() {
    document_.storeBumpTable(before_);
}

void BumpTableEditCommand::redo() {
    document_.storeBumpTable(after_);
}

} // namespace

std::vector<BumpEntry> bumpTableOf(const MagicBlock& block) {
    std::vector<BumpEntry> table;
    table.reserve(block.bumpEntryCount());
    for (std::size_t i = 0; i < block.bumpEntryCount(); ++i) {
        table.push_back(block.bumpEntry(i));
    }
    return table;
}

MagicDocument::MagicDocument(const MagicBlock& block, QObject* parent)
    : QObject(parent)
    , values_(block)
    , bumpTable_(bumpTableOf(block)) {}

MagicBlock MagicDocument::block() const {
    MagicBlock block = values_;
    block.setBumpTable(bumpTable_);
    return block;
}

void MagicDocument::editValues(const std::vector<std::pair<int, std::int32_t>>& values, const QString& what) {
    std::vector<ValueEditCommand::Change> changes;
    for (const auto& [number, after] : values) {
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

void MagicDocument::editBumpTable(std::vector<BumpEntry> table, const QString& what) {
    if (table == bumpTable_) {
        return;
    }
    undoStack_.push(new BumpTableEditCommand(*this, bumpTable_, std::move(table), what));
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
    differingValues_.fill(false);
    differingEntries_.clear();
    if (!other_) {
        return;
    }
    const vantor::MagicComparison comparison = vantor::compareBlocks(block(), *other_);
    for (const vantor::ValueDifference& difference : comparison.values) {
        differingValues_[std::size_t(difference.number - 1)] = true;
    }
    differingEntries_.resize(std::max(comparison.aEntries, comparison.bEntries));
    for (const vantor::BumpDifference& difference : comparison.bumpEntries) {
        differingEntries_[difference.index] = true;
    }
}

std::vector<BumpEntry> MagicDocument::otherBumpTable() const {
    return other_ ? bumpTableOf(*other_) : std::vector<BumpEntry>{};
}

bool MagicDocument::valueDiffers(int number) const {
    return differingValues_[std::size_t(number - 1)];
}

bool MagicDocument::bumpEntryDiffers(std::size_t index) const {
    return index < differingEntries_.size() && differingEntries_[index];
}
