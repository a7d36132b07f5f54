/*
 * Undo commands that record one edit's before and after state and write one side back into
 * MagicDocument. ValueEditCommand keeps a list of numbered changes and stores each one through
 * storeValue. BumpTableEditCommand keeps the whole bump table on both sides and stores one table
 * through storeBumpTable. Both hold the document by reference, so it must outlive them.
 */
#include "magic_edit_commands.hpp"

#include "magic_document.hpp"

ValueEditCommand::ValueEditCommand(MagicDocument& document, std::vector<Change> changes, const QString& text,
                                   QUndoCommand* parent)
    : QUndoCommand(text, parent)
    , document_(document)
    , changes_(std::move(changes)) {}

void ValueEditCommand::undo() {
    // Changes are stored in list order, one storeValue call each, so the document sees every
    // number separately.
    for (const Change& change : changes_) {
        document_.storeValue(change.number, change.before);
    }
}

void ValueEditCommand::redo() {
    for (const Change& change : changes_) {
        document_.storeValue(change.number, change.after);
    }
}

BumpTableEditCommand::BumpTableEditCommand(MagicDocument& document, std::vector<vantor::BumpEntry> before,
                                           std::vector<vantor::BumpEntry> after, const QString& text,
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
