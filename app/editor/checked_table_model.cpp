/*
 * Background colour for differing rows, shared by every checked table model.
 */
#include "app/editor/checked_table_model.hpp"

QColor CheckedTableModel::differenceColour() {
    return {0xff, 0xe0, 0x90};
}
