// The common ground of every control: its container, geometry in the container's scale units,
// visibility, enabled state, colours, tool tip and font.
//
// A Container is a surface that holds controls: a form, a frame, a picture box or the toolbar.
// Its scale mode says what a control's Left/Top/Width/Height mean: twips (12 a pixel, never
// the screen's DPI: the forms were laid out on a 120-dpi screen; pixels are Qt's logical
// pixels, so a scaled screen scales them too) or pixels. Geometry is stored exactly as set and rounded to whole pixels,
// halves to even, only when it is applied, so fractional places (514.8 pixels) read back as
// set. Places are absolute: nothing is laid out.
//
// A Container also groups its option buttons (one selected at a time per container) and holds
// its windowless line items; forms and picture boxes paint them on their surface.
//
// Text fit: a control whose caption does not fit in the place the program gives it (a label,
// a button, a check or option box, a frame's title) is shown wider, as far as its text needs,
// where nothing stands beside it and within its container; its Width still reads as set. The
// fit is made when the control is placed, when its caption changes and when its form is shown.
#pragma once

#include <string>
#include <vector>

#include <QFont>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "toolkit/color.h"

class QComboBox;
class QPainter;

namespace tk {

class Control;
class OptionButton;
class LineItem;

enum class ScaleMode { Twips, Pixels };
inline constexpr double kTwipsPerPixel = 12.0;

// Whole pixels of a length in twips, halves to even.
int TwipsToPixels(double twips);

// Mouse button and shift masks as the event handlers receive them: buttons 1 left, 2 right,
// 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
int ButtonMask(Qt::MouseButtons buttons);
int ShiftMask(Qt::KeyboardModifiers modifiers);

class Container {
  public:
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    QWidget* Surface() const { return surface_.data(); }
    ScaleMode GetScaleMode() const { return scale_; }
    void SetScaleMode(ScaleMode mode) { scale_ = mode; }
    double TwipsPerUnit() const { return scale_ == ScaleMode::Twips ? 1.0 : kTwipsPerPixel; }
    // A point on the surface, from pixels to scale units.
    QPointF ToUnits(const QPointF& pixels) const {
        return pixels * (kTwipsPerPixel / TwipsPerUnit());
    }

    // Inner size of the surface in scale units.
    double ScaleWidth() const;
    double ScaleHeight() const;

    const std::vector<OptionButton*>& Options() const { return options_; }
    void AddOption(OptionButton* o) { options_.push_back(o); }
    void RemoveOption(OptionButton* o);

    const std::vector<Control*>& Controls() const { return controls_; }
    void AddControl(Control* c) { controls_.push_back(c); }
    void RemoveControl(Control* c);
    // Places every control on the surface (and on the containers inside it) as set, then
    // fits each one's text (see the header comment).
    void FitTexts();

    void AddLine(LineItem* l) { lines_.push_back(l); }
    void RemoveLine(LineItem* l);
    // Paints the visible line items; the surface calls it from its paint event.
    void PaintLines(QPainter& painter) const;

  protected:
    Container(QWidget* surface, ScaleMode scale) : surface_(surface), scale_(scale) {}
    ~Container() = default;
    void SetSurface(QWidget* surface) { surface_ = surface; }

  private:
    QPointer<QWidget> surface_;
    ScaleMode scale_;
    std::vector<OptionButton*> options_;
    std::vector<LineItem*> lines_;
    std::vector<Control*> controls_;
};

class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    QWidget* Widget() const { return widget_; }
    Container& Parent() const { return parent_; }

    double Left() const { return left_ / parent_.TwipsPerUnit(); }
    double Top() const { return top_ / parent_.TwipsPerUnit(); }
    double Width() const { return width_ / parent_.TwipsPerUnit(); }
    double Height() const { return height_ / parent_.TwipsPerUnit(); }
    void SetLeft(double v);
    void SetTop(double v);
    void SetWidth(double v);
    void SetHeight(double v);
    void Move(double left, double top, double width, double height);

    // The control's own flag: true for a shown control on a hidden form.
    bool Visible() const { return !widget_->isHidden(); }
    void SetVisible(bool visible) { widget_->setVisible(visible); }
    bool Enabled() const { return widget_->isEnabled(); }
    void SetEnabled(bool enabled) { widget_->setEnabled(enabled); }

    OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(OleColor c);
    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor c);

    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(const std::string& text);
    QFont Font() const { return widget_->font(); }
    void SetFont(const QFont& font) {
        widget_->setFont(font);
        FitText();
    }

    const std::string& Tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }

    // Shows the control at its place as set, wider where its text needs it and nothing stands
    // beside it (see Container).
    void FitText();

  protected:
    // Takes `widget` onto the container's surface; the control owns it from now on.
    Control(Container& parent, QWidget* widget, OleColor foreColor, OleColor backColor);
    virtual void ApplyColors();
    // Runs after the widget took a new geometry (hidden widgets get no resize event).
    virtual void GeometryApplied() {}

  private:
    void ApplyGeometry();
    // The place as set, in pixels on the container's surface.
    QRect SetPlace() const;

    Container& parent_;
    QPointer<QWidget> widget_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0; // twips
    OleColor foreColor_;
    OleColor backColor_;
    bool colorsSet_ = false;
    std::string toolTip_;
    std::string tag_;
};

// The fixed-pitch font of the forms' name boxes and pictures: "Courier New" where it is
// installed, else the desktop's monospace font, at `points`.
QFont FixedFont(double points);

// The width in pixels a closed list needs to show `text` whole: it draws its item in the edit
// field, one pixel in from each side.
int ComboWidthFor(const QComboBox* c, const QString& text);

// Text conversions at the Qt boundary: the program's texts are UTF-8.
QString ToQ(const std::string& s);
std::string FromQ(const QString& s);

} // namespace tk
