/*
 * Filters rows by the DiffersRole flag of their first column, and refilters only when the
 * differences-only switch really changes.
 */
#include "app/editor/difference_filter.hpp"

#include "app/editor/checked_table_model.hpp"

void DifferenceFilter::setDifferencesOnly(bool only) {
    if (only == differencesOnly_) {
        return;
    }
    differencesOnly_ = only;
    invalidateRowsFilter();
}

bool DifferenceFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    return !differencesOnly_ ||
           sourceModel()->index(sourceRow, 0, sourceParent).data(CheckedTableModel::DiffersRole).toBool();
}
