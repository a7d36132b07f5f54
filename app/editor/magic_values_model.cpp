/*
 * Presents the document's magic values as a flat table model for Qt views, one row per value
 * number (row = number - 1). Every cell is read live from MagicDocument or from the descriptions
 * held in the model. Document signals drive the refreshes: a changed value refreshes its own row,
 * and a comparison change refreshes the compared column's header and every cell. Only the Value
 * column is editable. Typed text first passes refusal, which parses it as a whole number and asks
 * the core whether that number may hold it, and setData then hands the value to the document's
 * changeValue.
 */
#include "app/editor/magic_values_model.hpp"

#include <QBrush>

#include "app/editor/magic_document.hpp"
#include "app/services/app_texts.hpp"
#include "app/services/text_conversion.hpp"
#include "core/formats/value_encoding.hpp"
#include "core/operations/value_change.hpp"
#include "core/util/integer_text.hpp"

namespace text = vantor::text;

namespace {

// "biased byte, -151 to 104".
QString encodingText(int number) {
    // The slot's encoding gives both the name shown and the range, so the text matches the check
    // refusal applies.
    const vantor::ValueEncoding encoding = vantor::valueSlot(number).encoding;
    const vantor::ValueRange range = vantor::rangeOf(encoding);
    return QStringLiteral("%1, %2 to %3")
        .arg(qText(vantor::encodingName(encoding)))
        .arg(range.min)
        .arg(range.max);
}

} // namespace

MagicValuesModel::MagicValuesModel(MagicDocument& document, const vantor::Descriptions& descriptions,
                                   QObject* parent)
    : CheckedTableModel(parent)
    , document_(document)
    , descriptions_(descriptions) {
    connect(&document_, &MagicDocument::valueChanged, this, &MagicValuesModel::valueChanged);
    connect(&document_, &MagicDocument::comparisonChanged, this, &MagicValuesModel::comparisonChanged);
}

void MagicValuesModel::valueChanged(int number) {
    const int row = rowOf(number);
    // The whole row is refreshed, since the value, its shading and its difference flag can all
    // change together.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void MagicValuesModel::comparisonChanged() {
    emit headerDataChanged(Qt::Horizontal, OtherValue, OtherValue);
    // Any row may start or stop differing, so every cell is marked changed.
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int MagicValuesModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no rows.
    return parent.isValid() ? 0 : vantor::MagicValueCount;
}

int MagicValuesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MagicValuesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int number = numberOf(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case Number:
            return number;
        case Description: {
            // Descriptions are indexed from zero and values from one, so value 1 reads
            // descriptions_[0].
            const std::string& description = descriptions_[std::size_t(number - 1)];
            return descriptionText(description);
        }
        case Value:
            return QString::number(document_.value(number));
        case OtherValue:
            // With no compared source this returns an empty QVariant, so the cell shows nothing
            // rather than a zero.
            return document_.other() ? QVariant(QString::number(document_.other()->value(number)))
                                     : QVariant();
        case Encoding:
            return encodingText(number);
        default:
            return {};
        }
    case Qt::TextAlignmentRole:
        if (index.column() == Number || index.column() == Value || index.column() == OtherValue) {
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    case DiffersRole:
        return document_.valueDiffers(number);
    case Qt::BackgroundRole:
        // The shading and DiffersRole both ask the same valueDiffers, so the filter and the colour
        // always agree.
        return document_.valueDiffers(number) ? QVariant(QBrush(differenceColour())) : QVariant();
    default:
        return {};
    }
}

QVariant MagicValuesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return CheckedTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Number:
        return qText(text::NumberHeader);
    case Description:
        return qText(text::DescriptionHeader);
    case Value:
        return qText(text::ValueHeader);
    case OtherValue:
        return document_.otherName();
    case Encoding:
        return qText(text::EncodingHeader);
    default:
        return {};
    }
}

Qt::ItemFlags MagicValuesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = CheckedTableModel::flags(index);
    if (index.column() == Value) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QString MagicValuesModel::refusal(const QModelIndex& index, const QString& typed) const {
    // The text passes through localFileName before parsing. Anything that is not a whole number is
    // refused, with the typed text quoted in the message.
    const auto value = vantor::parseInteger(localFileName(typed));
    if (!value) {
        return qText(text::NotAWholeNumber).arg(typed);
    }
    // The core decides whether value number N may hold this value. An empty QString means the
    // value is accepted.
    const auto refused = vantor::changeRefusal({numberOf(index.row()), *value});
    return refused ? qText(*refused) : QString();
}

bool MagicValuesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The refusal is checked again here, so text that reaches setData without going through the
    // delegate is refused in the same way.
    if (role != Qt::EditRole || index.column() != Value || !refusal(index, value.toString()).isEmpty()) {
        return false;
    }
    const int number = numberOf(index.row());
    // Parsing cannot fail here, because refusal has just accepted the same text.
    const std::int32_t typed = *vantor::parseInteger(localFileName(value.toString()));
    document_.changeValue(number, typed);
    return true;
}
