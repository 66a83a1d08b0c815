#include "toolkit/picture_box.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "toolkit/text/conversions.h"

namespace tk {

namespace {

// DrawStyle values: 1..4 are patterns, 5 draws nothing, anything else draws solid.
constexpr int kFirstPattern = 1;
constexpr int kLastPattern = 4;
constexpr int kTransparent = 5;

// The patterns of DrawStyle 1..4 (dash, dot, dash-dot, dash-dot-dot) as runs of pixels on and
// off, those of the desktop's one-pixel pens, repeating from the line's first point.
struct Pattern {
    std::array<int, 6> runs;
    int count;
};
constexpr std::array<Pattern, kLastPattern + 1> kPatterns{{
    {{}, 0},
    {{4, 2}, 2},
    {{1, 2}, 2},
    {{4, 2, 1, 2}, 4},
    {{4, 2, 1, 2, 1, 2}, 6},
}};

// One period of a pattern, pixel by pixel: whether each step lies on a dash.
constexpr int kLongestPeriod = 12;
struct DashMask {
    std::array<bool, kLongestPeriod> on{};
    int period = 0;
};

DashMask MaskOf(const Pattern& pattern) {
    DashMask mask;
    for (int i = 0; i < pattern.count; ++i) {
        for (int k = 0; k < pattern.runs[static_cast<std::size_t>(i)]; ++k) {
            mask.on[static_cast<std::size_t>(mask.period++)] = i % 2 == 0;
        }
    }
    return mask;
}

// num / den rounded to the nearest whole number, halves up; den > 0.
std::int64_t RoundedQuotient(std::int64_t num, std::int64_t den) {
    const std::int64_t twice = 2 * num + den;
    const std::int64_t q = twice / (2 * den);
    return twice % (2 * den) < 0 ? q - 1 : q;
}

// The box's widget: copies the image, paints the line items, reports the mouse.
class PictureWidget : public QWidget {
  public:
    PictureWidget() {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void SetBox(PictureBox* box) { box_ = box; }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (box_ == nullptr) {
            return;
        }
        box_->ApplyPendingColors();
        QPainter painter(this);
        painter.drawImage(0, 0, box_->Image());
        box_->PaintLines(painter);
    }
    void changeEvent(QEvent* e) override {
        // Set on the box or reaching it from its window: the measures taken are stale.
        if (e->type() == QEvent::FontChange && box_ != nullptr) {
            box_->FontChanged();
        }
        QWidget::changeEvent(e);
    }
    void resizeEvent(QResizeEvent*) override {
        if (box_ != nullptr) {
            box_->Resized(width(), height());
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        Report(box_->MouseDown, e, ButtonMask(e->button()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        Report(box_->MouseMove, e, ButtonMask(e->buttons()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        Report(box_->MouseUp, e, ButtonMask(e->button()));
    }

  private:
    void Report(const Event<int, int, double, double>& event, QMouseEvent* e, int buttons) {
        if (box_ == nullptr) {
            return;
        }
        const QPointF p = box_->ToUnits(e->position());
        event(buttons, ShiftMask(e->modifiers()), p.x(), p.y());
    }
    PictureBox* box_ = nullptr; // set once the box around the widget is constructed
};

} // namespace

class PictureBox::Sink final : public platform::TextSink {
  public:
    explicit Sink(PictureBox& box) : box_(box) {}
    void Text(int x, int y, std::string_view text, platform::ColorRef color) override {
        box_.DrawText(x, y, std::string(text), color);
    }

  private:
    PictureBox& box_;
};

PictureBox::PictureBox(Container& parent)
    : Control(parent, new PictureWidget, kSysButtonText, kSysButtonFace),
      Container(Widget(), ScaleMode::Twips), sink_(std::make_unique<Sink>(*this)) {
    static_cast<PictureWidget*>(Widget())->SetBox(this);
    Resized(Widget()->width(), Widget()->height());
}

PictureBox::~PictureBox() = default;

void PictureBox::Resized(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!image_.isNull() && image_.width() == width && image_.height() == height) {
        return;
    }
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(ToQColor(BackColor(), Widget()->palette()));
    if (!image_.isNull()) {
        QPainter painter(&next);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
    Bind();
}

void PictureBox::Bind() {
    // The image is never shared (copies are deep), so its memory stays where bits() says. One
    // device context serves the box for its lifetime: a caller may hold hDC() across a resize.
    bound_ = image_.bits();
    auto* pixels = reinterpret_cast<uint32_t*>(bound_);
    const int stride = static_cast<int>(image_.bytesPerLine() / 4);
    if (dc_) {
        dc_->Rebind(pixels, image_.width(), image_.height(), stride);
        return;
    }
    dc_ = std::make_unique<platform::RasterDeviceContext>(pixels, image_.width(), image_.height(),
                                                          stride);
    dc_->SetTextSink(sink_.get());
}

void PictureBox::ApplyColors() {
    // Painters change ForeColor for every trace; restyling the widget and the controls on it
    // each time would cost more than the drawing itself.
    if (styledBack_ == BackColor()) {
        if (styledFore_ != ForeColor()) {
            Widget()->update();
        }
        return;
    }
    Control::ApplyColors();
    styledFore_ = ForeColor();
    styledBack_ = BackColor();
}

void PictureBox::ApplyPendingColors() {
    if (styledBack_ && styledFore_ != ForeColor()) {
        Control::ApplyColors();
        styledFore_ = ForeColor();
    }
}

platform::DeviceContext& PictureBox::hDC() {
    EndDeferred(); // what is queued comes first
    if (image_.bits() != bound_) {
        Bind(); // the image was detached after all: follow its memory
    }
    ApplyPen(ResolveColor(ForeColor()), drawWidth_);
    Widget()->update(); // whatever is drawn next shows at the next repaint
    return *dc_;
}

void PictureBox::ApplyPen(OleColor color, int width) {
    dc_->SetPen(color, width);
    dc_->SetTextColor(color);
}

void PictureBox::Draw(std::function<void(platform::DeviceContext&)> op) {
    if (!deferring_) {
        op(hDC());
        return;
    }
    Paint([this, pen = ResolveColor(ForeColor()), width = drawWidth_, font = Font(),
           op = std::move(op)] {
        ApplyPen(pen, width);
        runFont_ = font;
        op(*dc_);
    });
}

void PictureBox::Paint(std::function<void()> work) {
    if (deferring_) {
        queue_.push_back(std::move(work));
        return;
    }
    if (image_.bits() != bound_) {
        Bind();
    }
    work();
    Widget()->update();
}

void PictureBox::BeginDeferred() {
    if (image_.bits() != bound_) {
        Bind(); // nothing may move the image while the queue runs elsewhere
    }
    deferring_ = true;
}

void PictureBox::RunDeferred() {
    running_ = true;
    for (const std::function<void()>& work : queue_) {
        work();
    }
    queue_.clear();
    running_ = false;
}

void PictureBox::EndDeferred() {
    if (!deferring_) {
        return;
    }
    RunDeferred();
    deferring_ = false;
    const std::vector<DrawnText> texts = std::move(drawnTexts_);
    drawnTexts_.clear();
    for (const DrawnText& t : texts) {
        TextDrawn(t.x, t.y, t.text);
    }
    Widget()->update();
}

void PictureBox::Cls() {
    Paint([this, back = ToQColor(BackColor(), Widget()->palette())] { image_.fill(back); });
    currentX_ = 0;
    currentY_ = 0;
}

void PictureBox::Line(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y2, ForeColor());
}

void PictureBox::Line(double x1, double y1, double x2, double y2, OleColor color) {
    const double k = PixelsPerUnit();
    const auto px = [k](double v) { return static_cast<int>(RoundHalfEven(v * k)); };
    if (drawStyle_ == kTransparent) {
        return;
    }
    const OleColor plain = ResolveColor(color);
    const int a = px(x1);
    const int b = px(y1);
    const int c = px(x2);
    const int d = px(y2);
    if (drawStyle_ >= kFirstPattern && drawStyle_ <= kLastPattern) {
        Paint([=, this, style = drawStyle_] { DrawPatternedLine(a, b, c, d, plain, style); });
    } else {
        Paint([=, this, pen = ResolveColor(ForeColor()), width = drawWidth_] {
            ApplyPen(pen, width); // as hDC() leaves the context
            dc_->SetPen(plain, width);
            dc_->MoveToEx(a, b);
            dc_->LineTo(c, d);
        });
    }
    currentX_ = x2;
    currentY_ = y2;
}

void PictureBox::DrawPatternedLine(int x1, int y1, int x2, int y2, OleColor color, int style) {
    // One pixel per step along the longer axis, the end point left out as on a solid line;
    // steps outside the image are skipped, keeping the pattern's phase.
    const DashMask dash = MaskOf(kPatterns[static_cast<std::size_t>(style)]);
    const std::int64_t width = image_.width();
    const std::int64_t height = image_.height();
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = alongX ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t major0 = alongX ? x1 : y1;
    const std::int64_t minor0 = alongX ? y1 : x1;
    const std::int64_t minorDelta = alongX ? dy : dx;
    const std::int64_t dir = (alongX ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t limit = alongX ? width : height;
    // Steps whose major coordinate lies inside the image.
    std::int64_t first = dir > 0 ? -major0 : major0 - (limit - 1);
    std::int64_t last = dir > 0 ? limit - 1 - major0 : major0;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, steps - 1);
    auto* bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    const auto stride = static_cast<std::int64_t>(image_.bytesPerLine() / 4);
    const std::uint32_t pixel = platform::PixelFromColorRef(color);
    auto phase = static_cast<int>(first % dash.period);
    for (std::int64_t i = first; i <= last; ++i) {
        // Cursor and bar lines are straight along an axis: their minor coordinate is fixed.
        if (dash.on[static_cast<std::size_t>(phase)]) {
            const std::int64_t major = major0 + dir * i;
            const std::int64_t minor =
                minorDelta == 0 ? minor0 : minor0 + RoundedQuotient(minorDelta * i, steps);
            const std::int64_t x = alongX ? major : minor;
            const std::int64_t y = alongX ? minor : major;
            if (x >= 0 && y >= 0 && x < width && y < height) {
                bits[y * stride + x] = pixel;
            }
        }
        if (++phase == dash.period) {
            phase = 0;
        }
    }
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y, double w, double h) {
    const double k = PixelsPerUnit();
    Paint([this, picture, place = QRectF(x * k, y * k, w * k, h * k)] {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(place, picture);
    });
}

int PictureBox::AverageCharWidth() const {
    return Metrics().averageCharWidth;
}
int PictureBox::TextHeight() const {
    return Metrics().height;
}
const PictureBox::TextMetrics& PictureBox::Metrics() const {
    if (!metrics_) {
        const QFontMetrics fm(Font());
        metrics_ = TextMetrics{fm.averageCharWidth(), fm.height()};
    }
    return *metrics_;
}

void PictureBox::DrawText(int x, int y, const std::string& text, OleColor color) {
    if (running_) {
        RasterText(x, y, text, color, runFont_); // a queued drawing step's text
        return;
    }
    Paint([=, this, font = Font()] { RasterText(x, y, text, color, font); });
}

void PictureBox::RasterText(int x, int y, const std::string& text, OleColor color,
                            const QFont& font) {
    {
        QPainter painter(&image_);
        painter.setFont(font);
        painter.setPen(RgbColor(color));
        const QFontMetrics fm(font);
        painter.drawText(x, y + fm.ascent(), ToQ(text));
    }
    if (running_) {
        drawnTexts_.push_back({x, y, text});
    } else {
        TextDrawn(x, y, text);
    }
}

void PictureBox::Print(const std::string& text, bool lineEnd) {
    const double k = PixelsPerUnit();
    const int x = static_cast<int>(RoundHalfEven(currentX_ * k));
    const int y = static_cast<int>(RoundHalfEven(currentY_ * k));
    const OleColor color = ResolveColor(ForeColor());
    if (!text.empty()) {
        DrawText(x, y, text, color);
    }
    if (lineEnd) {
        currentX_ = 0;
        currentY_ += TextHeight() / k;
    } else {
        currentX_ += QFontMetrics(Font()).horizontalAdvance(ToQ(text)) / k;
    }
}

void PictureBox::PrintTab(int column, const std::string& text, bool lineEnd) {
    const double k = PixelsPerUnit();
    const double columnX = (std::max(column, 1) - 1) * AverageCharWidth() / k;
    if (currentX_ > columnX) {
        currentY_ += TextHeight() / k;
    }
    currentX_ = columnX;
    Print(text, lineEnd);
}

OleColor PictureBox::Point(double x, double y) const {
    const double k = PixelsPerUnit();
    const int px = static_cast<int>(RoundHalfEven(x * k));
    const int py = static_cast<int>(RoundHalfEven(y * k));
    if (!image_.valid(px, py)) {
        return 0;
    }
    return ToOleColor(QColor(image_.pixel(px, py)));
}

} // namespace tk
