/*
 * Presents the document's bump table to item views and turns each change to it into the narrowest
 * row signals it can. shown_ holds the table as the views last heard it. bumpTableChanged runs
 * followTable, which diffs shown_ against the document and emits inserts, removes, a move or
 * dataChanged, updating shown_ between each begin and end call. A new comparison resets the whole
 * model instead. Edits go through MagicDocument::changeBumpEntry, so the model changes only when
 * the document signals.
 */
#include "app/editor/bump_table_model.hpp"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include "app/editor/magic_document.hpp"
#include "app/services/app_texts.hpp"
#include "app/services/text_conversion.hpp"
#include "core/formats/bump_table_text.hpp"
#include "core/util/integer_text.hpp"

namespace text = vantor::text;
using vantor::BumpEntry;

BumpTableModel::BumpTableModel(MagicDocument& document, QObject* parent)
    : CheckedTableModel(parent)
    , document_(document)
    , shown_(document.bumpTable()) {
    connect(&document_, &MagicDocument::bumpTableChanged, this, &BumpTableModel::followTable);
    // A comparison changes the row count and the compared columns everywhere, so a full reset
    // replaces the diff.
    connect(&document_, &MagicDocument::comparisonChanged, this, &BumpTableModel::reload);
}

void BumpTableModel::reload() {
    beginResetModel();
    shown_ = document_.bumpTable();
    endResetModel();
}

void BumpTableModel::followTable() {
    const std::vector<BumpEntry>& after = document_.bumpTable();
    // A copy, because shown_ is changed step by step below while before is still read.
    const std::vector<BumpEntry> before = shown_;
    // What lies between the unchanged start and the unchanged end is what the step changed.
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t start = 0;
    while (start < shorter && before[start] == after[start]) {
        ++start;
    }
    std::size_t end = 0;
    // The end match stops short of the common start, so no entry counts for both: before A,A and
    // after A,A,A give start 2, end 0 and one inserted row.
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end]) {
        ++end;
    }
    // Example: before A,B,C and after A,X,Y,B,C give start 1, end 2, removed 0 and inserted 2.
    const std::size_t removed = before.size() - start - end;
    const std::size_t inserted = after.size() - start - end;
    if (document_.other()) {
        // The compared entries stay on their rows: only the number of rows may change at the end.
        const std::size_t theirs = document_.other()->bumpEntryCount();
        // Rows run to the longer of the two tables, so an edit moves the row count only when the
        // own table passes or falls back to the compared count.
        const int rowsBefore = int(std::max(before.size(), theirs));
        const int rowsAfter = int(std::max(after.size(), theirs));
        if (rowsAfter > rowsBefore) {
            beginInsertRows({}, rowsBefore, rowsAfter - 1);
        } else if (rowsAfter < rowsBefore) {
            beginRemoveRows({}, rowsAfter, rowsBefore - 1);
        }
        shown_ = after;
        if (rowsAfter > rowsBefore) {
            endInsertRows();
        } else if (rowsAfter < rowsBefore) {
            endRemoveRows();
        }
        // Which rows differ may change anywhere.
        if (rowsAfter > 0) {
            emit dataChanged(index(0, 0), index(rowsAfter - 1, ColumnCount - 1));
        }
        return;
    }
    const auto first = int(start);
    // Two neighbours swapped, as moveBumpEntry does: before A,B,C,D and after A,C,B,D give start 1
    // and both counts 2, so row 2 is moved above row 1 and a selection follows the entry.
    if (removed == 2 && inserted == 2 && before[start] == after[start + 1] &&
        before[start + 1] == after[start]) {
        beginMoveRows({}, first + 1, first + 1, {}, first);
        shown_ = after;
        endMoveRows();
        return;
    }
    // Rows come or go first, the rows kept then change: at each signal the rows hold what it says.
    const auto changed = int(std::min(removed, inserted));
    // Just past the rows treated as changed in place; the extra rows are inserted or removed from
    // here.
    const auto at = std::ptrdiff_t(first + changed);
    if (inserted > removed) {
        // Example: before A,B,C and after A,X,Y,Z,C give start 1, removed 1, inserted 3, so rows 2
        // to 3 are inserted as Y,Z and row 1 is then reported changed.
        beginInsertRows({}, first + changed, first + int(inserted) - 1);
        shown_.insert(shown_.begin() + at, after.begin() + at,
                      after.begin() + std::ptrdiff_t(start + inserted));
        endInsertRows();
    } else if (removed > inserted) {
        beginRemoveRows({}, first + changed, first + int(removed) - 1);
        shown_.erase(shown_.begin() + at, shown_.begin() + std::ptrdiff_t(start + removed));
        endRemoveRows();
    }
    // Gives the rows kept in place their new entries before dataChanged announces them.
    shown_ = after;
    if (changed > 0) {
        emit dataChanged(index(first, 0), index(first + changed - 1, ColumnCount - 1));
    }
}

int BumpTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    // While comparing, rows past the own table still show the compared entries in the other two
    // columns.
    const std::size_t own = shown_.size();
    const std::size_t theirs = document_.other() ? document_.other()->bumpEntryCount() : 0;
    return int(std::max(own, theirs));
}

int BumpTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

std::optional<std::uint16_t> BumpTableModel::numberAt(int row, int column) const {
    const auto index = std::size_t(row);
    // The own columns read shown_, not the document, so data agrees with the rows the views were
    // last told about.
    if (column == First || column == Second) {
        if (index >= shown_.size()) {
            return std::nullopt;
        }
        const BumpEntry& entry = shown_[index];
        return column == First ? entry.first : entry.second;
    }
    const auto& other = document_.other();
    if (!other || index >= other->bumpEntryCount()) {
        return std::nullopt;
    }
    const BumpEntry entry = other->bumpEntry(index);
    return column == OtherFirst ? entry.first : entry.second;
}

QVariant BumpTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const auto number = numberAt(index.row(), index.column());
        // Cells with no entry show nothing rather than zero.
        return number ? QVariant(QString::number(*number)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case DiffersRole:
        // Differences are per row, so every column of a differing row carries the same flag and
        // background.
        return document_.bumpEntryDiffers(std::size_t(index.row()));
    case Qt::BackgroundRole:
        if (document_.bumpEntryDiffers(std::size_t(index.row()))) {
            return QBrush(differenceColour());
        }
        return {};
    default:
        return {};
    }
}

QVariant BumpTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        // Row numbers start at 1.
        return section + 1;
    }
    switch (section) {
    case First:
        return qText(text::BumpFirstHeader);
    case Second:
        return qText(text::BumpSecondHeader);
    case OtherFirst:
        return qText(text::BumpFirstHeader) + QLatin1Char('\n') + document_.otherName();
    case OtherSecond:
        return qText(text::BumpSecondHeader) + QLatin1Char('\n') + document_.otherName();
    default:
        return {};
    }
}

Qt::ItemFlags BumpTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = CheckedTableModel::flags(index);
    // Only own cells that hold an entry are editable; compared cells and the padding rows of a
    // longer compared table are not.
    if ((index.column() == First || index.column() == Second) && std::size_t(index.row()) < shown_.size()) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QString BumpTableModel::refusal(const QModelIndex& /*index*/, const QString& typed) const {
    // A text that is no integer at all and one outside the bump range get different reasons.
    if (!vantor::parseInteger(localFileName(typed))) {
        return qText(text::NotAWholeNumber).arg(typed);
    }
    return vantor::parseBumpNumber(localFileName(typed)) ? QString() : qText(text::BumpNumberRange);
}

bool BumpTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The flags check also ensures the row lies inside shown_ before it is read.
    if (role != Qt::EditRole || !flags(index).testFlag(Qt::ItemIsEditable)) {
        return false;
    }
    const auto number = vantor::parseBumpNumber(localFileName(value.toString()));
    if (!number) {
        return false;
    }
    BumpEntry entry = shown_[std::size_t(index.row())];
    (index.column() == First ? entry.first : entry.second) = *number;
    // The model is not changed here: the document pushes an undo step, and its bumpTableChanged
    // reaches followTable.
    document_.changeBumpEntry(std::size_t(index.row()), entry);
    return true;
}
