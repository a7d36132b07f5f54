/*
 * Pushes the wait cursor on construction and pops it on destruction.
 */
#include "app/widgets/wait_cursor.hpp"

#include <QApplication>

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}
