/*
 * Helps tests check that captions still fit when the font grows. ApplicationFontScope applies a
 * point size to the application font for its own lifetime and puts the saved font back when
 * destroyed; addFontSizeRows adds the rows of sizes a test runs at; and clippedCaptions, run on a
 * laid-out widget, lists each label or button beneath it whose size hint is wider or taller than
 * its present size.
 */
#include "tests/app/caption_fit.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

ApplicationFontScope::ApplicationFontScope(int pointSize)
    : saved_(QApplication::font()) {
    // A size of 0 or less, as in the "platform font" row, keeps the font as it was found.
    if (pointSize > 0) {
        QFont font = saved_;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
}

ApplicationFontScope::~ApplicationFontScope() {
    QApplication::setFont(saved_);
}

void addFontSizeRows() {
    QTest::addColumn<int>("pointSize");
    QTest::newRow("platform font") << 0;
    QTest::newRow("large font") << 16;
}

QStringList clippedCaptions(const QWidget& area) {
    QStringList clipped;
    for (const QWidget* control : area.findChildren<QWidget*>()) {
        if (qobject_cast<const QLabel*>(control) == nullptr &&
            qobject_cast<const QAbstractButton*>(control) == nullptr) {
            continue;
        }
        const QSize wanted = control->sizeHint();
        if (wanted.width() > control->width() || wanted.height() > control->height()) {
            // Each entry names the class, the caption and both sizes, so a failing test shows
            // which control is too small and by how much.
            clipped << QStringLiteral("%1 \"%2\" wants %3x%4, has %5x%6")
                           .arg(control->metaObject()->className(), control->property("text").toString())
                           .arg(wanted.width())
                           .arg(wanted.height())
                           .arg(control->width())
                           .arg(control->height());
        }
    }
    return clipped;
}
