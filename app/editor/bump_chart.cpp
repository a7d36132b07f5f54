/*
 * Draws bump entries as a polyline with dots inside two axes that are labelled only at their ends.
 * Each setter stores its data and calls update. paintEvent then works out the shared Scale from
 * both tables, the plot area from that scale and the font, and every point through positionOf. A
 * second table, when set, is drawn first, and the current entry gets a ring only while its index
 * lies inside the own table.
 */
#include "app/editor/bump_chart.hpp"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

using vantor::BumpEntry;

namespace {

// Gap in pixels between labels, axes and the widget edges.
constexpr int Padding = 4;

QString numberText(int value) {
    return QString::number(value);
}

} // namespace

BumpChart::BumpChart(QWidget* parent)
    : QWidget(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BumpChart::setEntries(std::vector<BumpEntry> entries) {
    entries_ = std::move(entries);
    update();
}

void BumpChart::setOtherEntries(std::optional<std::vector<BumpEntry>> entries) {
    otherEntries_ = std::move(entries);
    update();
}

void BumpChart::setCurrentEntry(std::optional<std::size_t> index) {
    current_ = index;
    update();
}

QColor BumpChart::lineColour() {
    return {0x1f, 0x5f, 0xbf};
}

QColor BumpChart::otherLineColour() {
    return {0xd0, 0x60, 0x10};
}

// Both tables widen one range, so either line is placed against the same axes; with no entries at
// all the Scale defaults of 0 to 1 on each axis remain.
BumpChart::Scale BumpChart::scale() const {
    Scale scale;
    bool first = true;
    const auto take = [&](const std::vector<BumpEntry>& entries) {
        for (const BumpEntry& entry : entries) {
            // The first entry seeds all four bounds, so the defaults never pull the range toward
            // zero.
            if (first) {
                scale = {entry.first, entry.first, entry.second, entry.second};
                first = false;
            }
            scale.minFirst = std::min<int>(scale.minFirst, entry.first);
            scale.maxFirst = std::max<int>(scale.maxFirst, entry.first);
            scale.minSecond = std::min<int>(scale.minSecond, entry.second);
            scale.maxSecond = std::max<int>(scale.maxSecond, entry.second);
        }
    };
    take(entries_);
    if (otherEntries_) {
        take(*otherEntries_);
    }
    // A single value still needs an axis of some length.
    if (scale.maxFirst == scale.minFirst) {
        // Example: a single entry (3, 7) gives first 3 to 4 and second 7 to 8, so the point sits
        // at the bottom left and positionOf never divides by zero.
        ++scale.maxFirst;
    }
    if (scale.maxSecond == scale.minSecond) {
        ++scale.maxSecond;
    }
    return scale;
}

QRectF BumpChart::plotArea() const {
    const Scale s = scale();
    const QFontMetrics metrics = fontMetrics();
    // Room on the left for the wider of the two second-axis labels.
    const int labelWidth = std::max(metrics.horizontalAdvance(numberText(s.minSecond)),
                                    metrics.horizontalAdvance(numberText(s.maxSecond)));
    const qreal left = labelWidth + 2 * Padding;
    const qreal top = metrics.height() / 2.0 + Padding;
    // The largest first value is centred under the right end of the axis, so half its width is
    // kept free.
    const qreal right =
        width() - std::max(metrics.horizontalAdvance(numberText(s.maxFirst)) / 2.0, 0.0) - Padding;
    // One text line below the axis for the first-axis labels.
    const qreal bottom = height() - metrics.height() - 2 * Padding;
    // At least one pixel each way, so a widget smaller than its labels still gets a non-empty plot
    // area.
    return {QPointF(left, top), QPointF(std::max(right, left + 1), std::max(bottom, top + 1))};
}

QPointF BumpChart::positionOf(const BumpEntry& entry) const {
    const Scale s = scale();
    const QRectF area = plotArea();
    // Fractions from 0 to 1 along each axis; up is taken from the bottom because widget y grows
    // downward.
    const qreal across = qreal(entry.first - s.minFirst) / (s.maxFirst - s.minFirst);
    const qreal up = qreal(entry.second - s.minSecond) / (s.maxSecond - s.minSecond);
    return {area.left() + across * area.width(), area.bottom() - up * area.height()};
}

QSize BumpChart::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // Measured in digit widths and text lines so the chart follows the font: 40 digits by 12
    // lines, and half of that as the minimum.
    return {metrics.horizontalAdvance(QLatin1Char('0')) * 40, metrics.height() * 12};
}

QSize BumpChart::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(QLatin1Char('0')) * 20, metrics.height() * 6};
}

void BumpChart::drawLine(QPainter& painter, const std::vector<BumpEntry>& entries,
                         const QColor& colour) const {
    if (entries.empty()) {
        return;
    }
    // Entries are joined in table order, not sorted by their first number.
    QPainterPath path(positionOf(entries.front()));
    for (std::size_t i = 1; i < entries.size(); ++i) {
        path.lineTo(positionOf(entries[i]));
    }
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // The pen set above still outlines the dots while this brush fills them.
    painter.setBrush(colour);
    for (const BumpEntry& entry : entries) {
        painter.drawEllipse(positionOf(entry), 2.5, 2.5);
    }
}

void BumpChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Scale s = scale();
    const QRectF area = plotArea();
    const QFontMetrics metrics = fontMetrics();

    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.setPen(palette().color(QPalette::Text));
    const qreal labelRight = area.left() - Padding;
    painter.drawText(QRectF(0, area.top() - metrics.height() / 2.0, labelRight, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, numberText(s.maxSecond));
    painter.drawText(QRectF(0, area.bottom() - metrics.height() / 2.0, labelRight, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, numberText(s.minSecond));
    const qreal labelTop = area.bottom() + Padding;
    painter.drawText(QRectF(area.left(), labelTop, area.width() / 2, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, numberText(s.minFirst));
    const QString maxFirst = numberText(s.maxFirst);
    const qreal maxWidth = metrics.horizontalAdvance(maxFirst);
    painter.drawText(QRectF(area.right() - maxWidth / 2, labelTop, maxWidth, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, maxFirst);

    // Drawn before the own line so the own line stays on top where they overlap.
    if (otherEntries_) {
        drawLine(painter, *otherEntries_, otherLineColour());
    }
    drawLine(painter, entries_, lineColour());
    // An index set before the table shrank is ignored rather than read past the end.
    if (current_ && *current_ < entries_.size()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(positionOf(entries_[*current_]), 5.0, 5.0);
    }
}
