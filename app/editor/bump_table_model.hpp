#pragma once

#include <optional>
#include <vector>

#include "app/editor/checked_table_model.hpp"
#include "core/formats/magic_block.hpp"

class MagicDocument;

// The bump table of the document, one entry a row, and beside it the compared source's entries.
// While comparing there is a row for every entry of either table. An edit is told to the views as
// the rows it inserts, removes, moves or changes, so that a view keeps its current cell, its
// selection and an open editor.
class BumpTableModel : public CheckedTableModel {
    Q_OBJECT

public:
    enum Column { First, Second, OtherFirst, OtherSecond, ColumnCount };

    explicit BumpTableModel(MagicDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QString refusal(const QModelIndex& index, const QString& text) const override;

private:
    std::optional<std::uint16_t> numberAt(int row, int column) const;
    void followTable();
    void reload();

    MagicDocument& document_;
    // The document's table as the views were last told it.
    std::vector<vantor::BumpEntry> shown_;
};
