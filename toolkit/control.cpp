/*
 * Keeps each control's place in twips and carries it to a Qt widget, widened where the text needs
 * room. A setter stores twips, then ApplyGeometry places the widget, fits its text, asks the
 * form's window for a later fit and runs the subclass hook. Containers hold plain pointers and own
 * nothing through them: a control enters its parent's list when constructed and leaves it when
 * destroyed, so the parent must outlive it. FitTexts repeats the fit down the tree of containers.
 */
#include "toolkit/control.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include "toolkit/line_item.h"
#include "toolkit/window_fit.h"
#include "toolkit/text/conversions.h"

namespace tk {

// 30 twips are 2.5 pixels and give 2, while 42 twips are 3.5 pixels and give 4.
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

QFont FixedFont(double points) {
    QFont font;
    font.setFamilies({"Courier New", "DejaVu Sans Mono", "Liberation Mono"});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    return font;
}

double Container::ScaleWidth() const {
    // A surface 200 pixels wide reads as 2400 in twips mode and as 200 in pixels mode. The surface
    // must exist by now.
    return Surface()->width() * kTwipsPerPixel / TwipsPerUnit();
}
double Container::ScaleHeight() const {
    return Surface()->height() * kTwipsPerPixel / TwipsPerUnit();
}

void Container::RemoveControl(Control* c) {
    std::erase(controls_, c);
}

void Container::FitTexts() {
    for (Control* c : controls_) {
        // The outer control goes first: a container that grows may give the controls inside it
        // more room, and their fit stops at the edge of their own surface.
        c->FitText();
        if (auto* inner = dynamic_cast<Container*>(c)) {
            inner->FitTexts();
        }
    }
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

int ComboWidthFor(const QComboBox* c, const QString& text) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    // What the edit field leaves of the present width is arrow and border, and is added to the
    // text. At width 100 with a field of 75, a text of 90 needs 90 + 2 + 25 = 117.
    return c->fontMetrics().horizontalAdvance(text) + 2 + c->width() - field.width();
}

namespace {

// Room a push button keeps around its caption.
constexpr int kButtonPadding = 6;
// Room a frame's title keeps at its ends.
constexpr int kTitlePadding = 12;
// A rectangle no caption fills, to measure it on one line.
constexpr int kUnbounded = 100000;

// The width a closed list needs to show its chosen item.
int ComboNeededWidth(const QComboBox* c) {
    return ComboWidthFor(c, c->currentText());
}

// The width `w` needs to show its caption at `height`; 0 when it has none to fit.
int NeededWidth(const QWidget* w, int width, int height) {
    const QFontMetrics fm = w->fontMetrics();
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull()) {
            return 0;
        }
        // Qt reports a negative indent when none is set, which must not narrow the result.
        const int edges = 2 * (l->margin() + l->frameWidth()) + std::max(0, l->indent());
        const int line =
            fm.boundingRect(QRect(0, 0, kUnbounded, kUnbounded), Qt::TextSingleLine, l->text())
                .width() +
            edges;
        if (!l->wordWrap()) {
            return line;
        }
        // A wrapped caption fits when its longest word fits on a line and its lines fill no
        // more than its height: a word is never broken, it would run past the label's edge.
        static const QRegularExpression kBlanks("\\s+");
        int longest = 0;
        for (const QString& word : l->text().split(kBlanks)) {
            longest = std::max(longest, fm.horizontalAdvance(word));
        }
        // Returning `width` tells FitText that the place suffices; returning `line` asks for room
        // to show the whole caption unwrapped.
        return longest + edges <= width && l->heightForWidth(width) <= height ? width : line;
    }
    // Tool buttons are never widened. They must be caught here, since they would also match the
    // QAbstractButton test below.
    if (qobject_cast<const QToolButton*>(w) != nullptr) {
        return 0;
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        return e->text().isEmpty() ? 0 : fm.horizontalAdvance(e->text()) + kButtonPadding;
    }
    // The ampersand marks the shortcut letter and is not drawn, so "&Open" is measured as "Open".
    if (const auto* b = qobject_cast<const QPushButton*>(w)) {
        return b->text().isEmpty() ? 0
                                   : fm.horizontalAdvance(QString(b->text()).remove('&')) +
                                         kButtonPadding;
    }
    // Check and option boxes end up here; their size hint counts the indicator as well as the
    // text.
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        return b->text().isEmpty() ? 0 : b->sizeHint().width();
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        // The closed list shows the chosen item.
        if (c->currentText().isEmpty()) {
            return 0;
        }
        return ComboNeededWidth(c);
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        return g->title().isEmpty()
                   ? 0
                   : fm.horizontalAdvance(QString(g->title()).remove('&')) + 2 * kTitlePadding;
    }
    return 0;
}

} // namespace

Control::Control(Container& parent, QWidget* widget, OleColor foreColor, OleColor backColor)
    : parent_(parent), widget_(widget), foreColor_(foreColor), backColor_(backColor) {
    widget->setParent(parent.Surface());
    const QSize hint = widget->sizeHint();
    width_ = hint.width() * kTwipsPerPixel;
    height_ = hint.height() * kTwipsPerPixel;
    parent.AddControl(this);
    // Inside this constructor the virtual GeometryApplied resolves to the empty base version, so a
    // subclass that relies on its override must do that first pass itself.
    ApplyGeometry();
    // A widget given a new parent starts hidden, so it has to be shown explicitly.
    widget->show();
}

Control::~Control() {
    parent_.RemoveControl(this);
    // The pointer is null if Qt already deleted the widget along with its parent, and deleting
    // null does nothing.
    delete widget_.data();
}

QRect Control::SetPlace() const {
    // Each value is rounded by itself, so edges can shift: left 18 and width 18 twips give 2 and 2
    // pixels, ending at 4, although 36 twips are 3 pixels.
    return {TwipsToPixels(left_), TwipsToPixels(top_), TwipsToPixels(width_),
            TwipsToPixels(height_)};
}

void Control::FitText() {
    if (!widget_) {
        return;
    }
    const QRect place = SetPlace();
    // Starts from the place as set, not from the present geometry, so a shorter caption takes back
    // an earlier widening.
    QRect shown = place;
    const int need = widget_->isHidden() ? 0 : NeededWidth(widget_, place.width(), place.height());
    const QWidget* surface = parent_.Surface();
    if (need > place.width() && surface != nullptr) {
        // Wider to the right, up to the surface's edge and the nearest shown control beside it.
        int right = std::min(place.x() + need, surface->width());
        // With x 10, width 50 and a need of 80, the right edge would be 90; a neighbour starting
        // at 75 limits it, and the width becomes 65. Fitting moves only right edges, so a
        // neighbour's left edge holds whether or not it was fitted yet.
        for (const Control* c : parent_.Controls()) {
            const QWidget* other = c->Widget();
            if (c == this || other == nullptr || other->isHidden()) {
                continue;
            }
            const QRect r = other->geometry();
            // QRect's right() and bottom() name the last pixel inside, hence the + 1 for the edge
            // itself.
            const bool beside = r.top() < place.bottom() + 1 && r.bottom() + 1 > place.top() &&
                                r.left() >= place.right() + 1;
            if (beside) {
                right = std::min(right, r.left());
            }
        }
        // Never narrower than set, even where the place already runs past the surface's edge.
        shown.setWidth(std::max(place.width(), right - place.x()));
    }
    if (widget_->geometry() != shown) {
        widget_->setGeometry(shown);
    }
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
    // A negative size becomes 0; Left and Top may be negative.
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
    // Applied once after all four values are stored, so no half-changed place is shown.
    ApplyGeometry();
}

void Control::ApplyGeometry() {
    widget_->setGeometry(SetPlace());
    FitText();
    // The request only queues work in the event loop, and does nothing for a window that is not a
    // form's.
    RequestWindowFit(widget_->window());
    // Last, so that an override sees the fitted geometry.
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
    // Until a colour is set the widget keeps its inherited palette. Setting either one applies
    // both, the other as given to the constructor.
    if (!colorsSet_) {
        return;
    }
    // Colours resolve against the application's palette, because the widget's own may already hold
    // colours set here.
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
    // Without this, a plain widget such as a label would not paint its background colour.
    widget_->setAutoFillBackground(true);
}

void Control::SetToolTipText(const std::string& text) {
    toolTip_ = text;
    widget_->setToolTip(ToQ(text));
}

} // namespace tk
