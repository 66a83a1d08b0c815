// A line item: a windowless line drawn on its container's surface (`Line1`..`Line4` of a view).
// It is not a widget: it never takes the mouse, so a press on it reaches the surface below,
// which may hit-test the line's coordinates itself. Coordinates are in the container's scale
// units; changing any property repaints the surface.
#pragma once

#include "toolkit/color.h"
#include "toolkit/control.h"

class QPainter;

namespace tk {

// Border styles the program uses, numbered as it stores them.
enum class BorderStyle {
    Transparent = 0,
    Solid = 1,
    Dash = 2,
    Dot = 3,
    DashDot = 4,
    DashDotDot = 5
};

class LineItem {
  public:
    explicit LineItem(Container& parent);
    ~LineItem();
    LineItem(const LineItem&) = delete;
    LineItem& operator=(const LineItem&) = delete;

    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void SetX1(double v) {
        x1_ = v;
        Repaint();
    }
    void SetY1(double v) {
        y1_ = v;
        Repaint();
    }
    void SetX2(double v) {
        x2_ = v;
        Repaint();
    }
    void SetY2(double v) {
        y2_ = v;
        Repaint();
    }
    void Move(double x1, double y1, double x2, double y2);

    OleColor BorderColor() const { return color_; }
    void SetBorderColor(OleColor c) {
        color_ = c;
        Repaint();
    }
    int BorderWidth() const { return width_; }
    void SetBorderWidth(int w) {
        width_ = w < 1 ? 1 : w;
        Repaint();
    }
    tk::BorderStyle GetBorderStyle() const { return style_; }
    void SetBorderStyle(tk::BorderStyle s) {
        style_ = s;
        Repaint();
    }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) {
        visible_ = v;
        Repaint();
    }

    void Paint(QPainter& painter) const;

  private:
    void Repaint();

    Container& parent_;
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    OleColor color_ = kSysWindowText;
    int width_ = 1;
    tk::BorderStyle style_ = tk::BorderStyle::Solid;
    bool visible_ = true;
};

} // namespace tk
