#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QUndoStack>

#include "core/formats/magic_block.hpp"

// The magic data open in the editor: the values and the bump table as edited, every edit an
// undoable step on one stack, and the second source they are compared with, if any.
class MagicDocument : public QObject {
    Q_OBJECT

public:
    explicit MagicDocument(const vantor::MagicBlock& block, QObject* parent = nullptr);

    std::int32_t value(int number) const { return values_.value(number); }
    const std::vector<vantor::BumpEntry>& bumpTable() const { return bumpTable_; }
    // The block as edited: the value area, the bump table and the end mark.
    vantor::MagicBlock block() const;

    QUndoStack& undoStack() { return undoStack_; }

    // Drops every edit and its undo step and starts again from block; the comparison stays.
    void startOver(const vantor::MagicBlock& block);

    // The user's edits, each one undo step under its own name; one that changes nothing is no
    // step. Checking a value against its encoding is the caller's job: a value the encoding
    // cannot hold would be stored wrapped. Rows are indexes into the bump table; rows past it are
    // passed over.
    void changeValue(int number, std::int32_t value);
    void changeBumpEntry(std::size_t row, vantor::BumpEntry entry);
    // A copy of the entry at row goes behind it, so that a table grows in small steps; without a
    // row the copy of the last entry goes at the end, and an empty table starts at 0,0.
    void addBumpEntry(std::optional<std::size_t> row);
    void removeBumpEntries(const std::vector<std::size_t>& rows);
    // Swaps the entry at row with its neighbour step rows away.
    void moveBumpEntry(std::size_t row, int step);
    // The compared source's values of the given numbers.
    void copyValuesFromOther(const std::vector<int>& numbers);
    // The compared source's entries at the rows: rows it has are copied (the table grows where it
    // is shorter), rows it lacks are removed.
    void copyBumpEntriesFromOther(const std::vector<std::size_t>& rows);

    // The raw changes the undo commands make.
    void storeValue(int number, std::int32_t value);
    void storeBumpTable(std::vector<vantor::BumpEntry> table);

    // The comparison: the other block and the name shown for it; nothing ends it.
    void compareWith(std::optional<vantor::MagicBlock> other, const QString& name);
    const std::optional<vantor::MagicBlock>& other() const { return other_; }
    std::vector<vantor::BumpEntry> otherBumpTable() const;
    const QString& otherName() const { return otherName_; }
    bool valueDiffers(int number) const;
    bool bumpEntryDiffers(std::size_t index) const;

signals:
    void valueChanged(int number);
    void bumpTableChanged();
    void comparisonChanged();
    // After an edit, its undo or its redo: the value or bump entry the step is about, for a view to
    // show.
    void valueStepShown(int number);
    void bumpStepShown(std::size_t row);

private:
    void compare();
    void editValues(const std::vector<std::pair<int, std::int32_t>>& values, const QString& what);
    void editBumpTable(std::vector<vantor::BumpEntry> table, const QString& what,
                       std::optional<std::size_t> rowBefore, std::optional<std::size_t> rowAfter);

    // The values; its own bump table is left as read, the edited one is kept beside it.
    vantor::MagicBlock values_;
    std::vector<vantor::BumpEntry> bumpTable_;
    std::optional<vantor::MagicBlock> other_;
    QString otherName_;
    std::array<bool, vantor::MagicValueCount> differingValues_{};
    std::vector<bool> differingEntries_;
    QUndoStack undoStack_;
};
