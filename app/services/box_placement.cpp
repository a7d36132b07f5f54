/*
 * Sizes and centres message and input boxes. fitAndPlace takes its width from captionWidth, and
 * isShown decides whether the box is centred on the owner's frame or on the screen.
 */
#include "app/services/box_placement.hpp"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// A window that has never been shown may have no native handle yet, so the null check comes first.
bool isShown(const QWidget& window) {
    return window.windowHandle() != nullptr && window.windowHandle()->isVisible();
}

} // namespace

int captionWidth(const QWidget& window) {
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // The window icon, the close button and the frame take about six lines' height together.
    return metrics.horizontalAdvance(window.windowTitle()) + 6 * metrics.height();
}

void fitAndPlace(QWidget& box, const QWidget* owner) {
    const int wanted = captionWidth(box);
    if (box.width() < wanted) {
        // Equal minimum and maximum widths mean a fixed width, which resize alone could not
        // change, so the fixed width itself is raised.
        if (box.minimumWidth() == box.maximumWidth()) {
            box.setFixedWidth(wanted);
        } else {
            box.setMinimumWidth(std::max(box.minimumWidth(), wanted));
            box.resize(wanted, box.height());
        }
    }
    const QWidget* window = owner != nullptr ? owner->window() : nullptr;
    const QRect area =
        window != nullptr && isShown(*window) ? window->frameGeometry() : box.screen()->availableGeometry();
    QRect frame = box.frameGeometry();
    // For example, a 300-wide box centred on a window spanning x 0 to 999 lands with its frame's
    // left edge at x 350.
    frame.moveCenter(area.center());
    box.move(frame.topLeft());
}
