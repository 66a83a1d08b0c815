#include "toolkit/control.h"

#include <algorithm>

#include <QApplication>
#include <QPainter>

#include "toolkit/line_item.h"
#include "toolkit/text/conversions.h"

namespace tk {

int TwipsToPixels(double twips) {
    return static_cast<int>(RoundHalfEven(twips / kTwipsPerPixel));
}

int ButtonMask(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftMask(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

QString ToQ(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string FromQ(const QString& s) {
    return s.toStdString();
}

double Container::ScaleWidth() const {
    return Surface()->width() * kTwipsPerPixel / TwipsPerUnit();
}
double Container::ScaleHeight() const {
    return Surface()->height() * kTwipsPerPixel / TwipsPerUnit();
}

void Container::RemoveOption(OptionButton* o) {
    std::erase(options_, o);
}
void Container::RemoveLine(LineItem* l) {
    std::erase(lines_, l);
}

void Container::PaintLines(QPainter& painter) const {
    for (const LineItem* l : lines_) {
        l->Paint(painter);
    }
}

Control::Control(Container& parent, QWidget* widget, OleColor foreColor, OleColor backColor)
    : parent_(parent), widget_(widget), foreColor_(foreColor), backColor_(backColor) {
    widget->setParent(parent.Surface());
    const QSize hint = widget->sizeHint();
    width_ = hint.width() * kTwipsPerPixel;
    height_ = hint.height() * kTwipsPerPixel;
    ApplyGeometry();
    widget->show();
}

Control::~Control() {
    delete widget_.data();
}

void Control::SetLeft(double v) {
    left_ = v * parent_.TwipsPerUnit();
    ApplyGeometry();
}
void Control::SetTop(double v) {
    top_ = v * parent_.TwipsPerUnit();
    ApplyGeometry();
}
void Control::SetWidth(double v) {
    width_ = std::max(0.0, v) * parent_.TwipsPerUnit();
    ApplyGeometry();
}
void Control::SetHeight(double v) {
    height_ = std::max(0.0, v) * parent_.TwipsPerUnit();
    ApplyGeometry();
}
void Control::Move(double left, double top, double width, double height) {
    const double k = parent_.TwipsPerUnit();
    left_ = left * k;
    top_ = top * k;
    width_ = std::max(0.0, width) * k;
    height_ = std::max(0.0, height) * k;
    ApplyGeometry();
}

void Control::ApplyGeometry() {
    widget_->setGeometry(TwipsToPixels(left_), TwipsToPixels(top_), TwipsToPixels(width_),
                         TwipsToPixels(height_));
    GeometryApplied();
}

void Control::SetForeColor(OleColor c) {
    foreColor_ = c;
    colorsSet_ = true;
    ApplyColors();
}

void Control::SetBackColor(OleColor c) {
    backColor_ = c;
    colorsSet_ = true;
    ApplyColors();
}

void Control::ApplyColors() {
    if (!colorsSet_) {
        return;
    }
    const QPalette base = QApplication::palette(widget_);
    QPalette p = widget_->palette();
    const QColor fore = ToQColor(foreColor_, base);
    const QColor back = ToQColor(backColor_, base);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(role, fore);
    }
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        p.setColor(role, back);
    }
    widget_->setPalette(p);
    widget_->setAutoFillBackground(true);
}

void Control::SetToolTipText(const std::string& text) {
    toolTip_ = text;
    widget_->setToolTip(ToQ(text));
}

} // namespace tk
