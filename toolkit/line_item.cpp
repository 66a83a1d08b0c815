/*
 * Keeps a line registered with its container for its whole life and draws it when given a painter.
 * Changes only request a repaint of the container's surface, so the container must outlive the
 * line.
 */
#include "toolkit/line_item.h"

#include <QPainter>
#include <QWidget>

namespace tk {

namespace {

constexpr Qt::PenStyle kPenStyles[] = {Qt::NoPen,   Qt::SolidLine,   Qt::DashLine,
                                       Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};

} // namespace

LineItem::LineItem(Container& parent) : parent_(parent) {
    parent_.AddLine(this);
}

LineItem::~LineItem() {
    // Unregistering comes first, so the repaint requested next no longer includes this line.
    parent_.RemoveLine(this);
    Repaint();
}

void LineItem::Move(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    Repaint();
}

void LineItem::Repaint() {
    if (QWidget* s = parent_.Surface()) {
        s->update();
    }
}

void LineItem::Paint(QPainter& painter) const {
    if (!visible_ || style_ == tk::BorderStyle::Transparent) {
        return;
    }
    // With twips as the unit and 12 twips a pixel, k is 1/12 and x1 = 1200 lands on pixel 100.
    const double k = parent_.TwipsPerUnit() / kTwipsPerPixel; // units to pixels
    QPen pen(ToQColor(color_, parent_.Surface()->palette()), width_,
             kPenStyles[static_cast<int>(style_)]);
    painter.setPen(pen);
    painter.drawLine(QPointF(x1_ * k, y1_ * k), QPointF(x2_ * k, y2_ * k));
}

} // namespace tk
