// A picture box: a drawing surface that keeps what is drawn on it.
//
// It owns a persistent 32-bit image the size of the box. Everything is drawn into that image,
// at any time and at any nesting depth: through hDC(), the raster device context that writes
// pixels and lines straight into the image's memory (text it is given is drawn with QPainter
// in the box's font and ForeColor), and through the box's own methods below. A repaint only
// copies the image to the screen, then paints the box's line items; it never draws anything
// itself. Resizing the box keeps the picture, new area in BackColor.
//
// - Cls fills the image with BackColor and puts the print position at (0, 0).
// - ForeColor is the colour of Line, of printed text and of hDC()'s pen and text; DrawWidth the
//   width of Line and of hDC()'s pen; DrawStyle the pattern of Line (0 solid, 1 dash, 2 dot,
//   3 dash-dot, 4 dash-dot-dot, 5 transparent, 6 inside solid, drawn solid). Solid lines follow
//   the device context's rule and leave out their end point; patterned lines are drawn 1 wide,
//   also without their end point, the pattern (dashes of 4 pixels, dots of 1, gaps of 2)
//   starting at the first point.
// - Print writes text at CurrentX/CurrentY and leaves the print position after it; with a line
//   end it moves to the left edge of the next text line. PrintTab(n, ...) first moves to tab
//   column n, which starts n - 1 average character widths of the font from the left edge
//   (a column below 1 counts as 1); when the print position already lies beyond it, the text
//   goes to that column on the next line.
// - Coordinates of Line, CurrentX/CurrentY, ScaleWidth/ScaleHeight and of the mouse events are
//   in the box's scale units (twips unless SetScaleMode chooses pixels); hDC() is always in
//   pixels.
// - The box is a container: controls placed on it (a scroll bar, buttons) sit on the picture.
//   Its mouse events never reach the form under it.
// - A new ForeColor is a drawing colour: it does not restyle the widget. Controls on the box
//   without colours of their own still show the box's colours, which reach them at the box's
//   next repaint; a new BackColor restyles at once.
// - `TextDrawn` reports each text drawn into the image with its pixel position, so that tests
//   can follow printing without depending on fonts.
// - Deferred drawing, so that several boxes can be painted side by side: after BeginDeferred
//   the drawing calls (Cls, Line, Print and PrintTab, PaintPicture, Draw) keep their
//   bookkeeping (print position, colours, pen) at once but only queue their pixel work, in
//   order. RunDeferred does the queued work and touches nothing but the image and the device
//   context, so boxes may run theirs on different threads at once while the GUI thread waits.
//   EndDeferred, on the GUI thread, does what is still queued, then reports the texts drawn
//   (TextDrawn) in order and schedules the repaint. hDC() while deferring ends the deferral
//   first: a caller drawing straight into the context keeps its place in the order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QImage>

#include "platform/raster_dc.h"
#include "toolkit/control.h"
#include "toolkit/event.h"

namespace tk {

class PictureBox : public Control, public Container {
  public:
    explicit PictureBox(Container& parent);
    ~PictureBox() override;

    // The device context over the image; one for the box's lifetime, following the image's
    // memory when the box is resized.
    platform::DeviceContext& hDC();

    // Draws through the device context in the box's pen (ForeColor, DrawWidth) and text colour,
    // as a call on hDC() would: at once, or queued while deferring.
    void Draw(std::function<void(platform::DeviceContext&)> op);

    void BeginDeferred();
    void RunDeferred();
    void EndDeferred();

    void Cls();
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, OleColor color);
    void Print(const std::string& text, bool lineEnd = true);
    // Paints `picture` scaled into the rectangle at (x, y) of width w and height h (scale
    // units); what falls outside the box is clipped.
    void PaintPicture(const QImage& picture, double x, double y, double w, double h);
    void PrintTab(int column, const std::string& text, bool lineEnd = true);

    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentX(double x) { currentX_ = x; }
    void SetCurrentY(double y) { currentY_ = y; }
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int width) { drawWidth_ = width < 1 ? 1 : width; }
    int DrawStyle() const { return drawStyle_; }
    void SetDrawStyle(int style) { drawStyle_ = style; }

    // Average character width and text line height of the box's font, in pixels.
    int AverageCharWidth() const;
    int TextHeight() const;

    // A copy of the picture (never shared with the box, so later drawing leaves it as it is).
    QImage Snapshot() const { return image_.copy(); }
    // The colour of one pixel (in scale units), as stored.
    OleColor Point(double x, double y) const;

    Event<int, int, double, double> MouseDown;
    Event<int, int, double, double> MouseMove;
    Event<int, int, double, double> MouseUp;
    Event<int, int, const std::string&> TextDrawn;

    // Called by the box's widget.
    void Resized(int width, int height);
    void FontChanged() { metrics_.reset(); }
    void ApplyPendingColors();
    const QImage& Image() const { return image_; }

  private:
    class Sink;
    struct DrawnText {
        int x;
        int y;
        std::string text;
    };
    void GeometryApplied() override { Resized(Widget()->width(), Widget()->height()); }
    void ApplyColors() override;
    // Does one piece of pixel work now, or queues it while deferring.
    void Paint(std::function<void()> work);
    // The pen and text colour hDC() gives the context: ForeColor resolved, DrawWidth.
    void ApplyPen(OleColor color, int width);
    void DrawText(int x, int y, const std::string& text, OleColor color);
    // Text in `font`, drawn into the image now; reported at once or, while the queue runs,
    // kept for EndDeferred.
    void RasterText(int x, int y, const std::string& text, OleColor color, const QFont& font);
    void DrawPatternedLine(int x1, int y1, int x2, int y2, OleColor color, int style);
    void Bind();
    double PixelsPerUnit() const { return TwipsPerUnit() / kTwipsPerPixel; }
    // The font's measures, taken once per font: every tabbed print asks for them.
    struct TextMetrics {
        int averageCharWidth;
        int height;
    };
    const TextMetrics& Metrics() const;

    QImage image_;
    uchar* bound_ = nullptr; // the memory dc_ writes into
    std::unique_ptr<Sink> sink_;
    std::unique_ptr<platform::RasterDeviceContext> dc_;
    double currentX_ = 0;
    double currentY_ = 0;
    int drawWidth_ = 1;
    int drawStyle_ = 0;
    // The colours the widget's palette holds; none before colours were first set.
    std::optional<OleColor> styledFore_;
    std::optional<OleColor> styledBack_;
    mutable std::optional<TextMetrics> metrics_; // dropped when the widget's font changes
    bool deferring_ = false;
    bool running_ = false; // the queue is being run, perhaps on another thread
    std::vector<std::function<void()>> queue_;
    std::vector<DrawnText> drawnTexts_; // texts the queue drew, reported by EndDeferred
    QFont runFont_;                     // the font of the queued step that runs, for its texts
};

} // namespace tk
