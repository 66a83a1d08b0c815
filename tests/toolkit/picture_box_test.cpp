#include "toolkit/picture_box.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPixmap>
#include <gtest/gtest.h>

#include "toolkit/form.h"
#include "toolkit/label.h"
#include "platform/raster_dc.h"
#include "toolkit/scroll_bar.h"

namespace {

constexpr tk::OleColor kNavy = 0x00800000; // RGB(0, 0, 128)
constexpr tk::OleColor kRed = 0x000000FF;
constexpr tk::OleColor kYellow = 0x0000FFFF;

class PictureForm : public tk::Form {
  public:
    PictureForm() : tk::Form(tk::FormKind::Free) {
        SetScaleMode(tk::ScaleMode::Pixels);
        Picture1.SetScaleMode(tk::ScaleMode::Pixels);
        Picture1.Move(10, 10, 200, 100);
        Picture1.SetBackColor(kNavy);
        Picture1.SetForeColor(kYellow);
        Picture1.Cls();
        Picture1.TextDrawn = [this](int x, int y, const std::string& t) {
            texts.push_back({x, y, t});
        };
        Picture1.MouseDown = [this](int b, int, double x, double y) { downs.push_back({b, x, y}); };
    }
    void Form_MouseDown(int, int, double, double) override { ++formDowns; }

    struct Text {
        int x, y;
        std::string text;
        bool operator==(const Text&) const = default;
    };
    struct Down {
        int button;
        double x, y;
    };
    tk::PictureBox Picture1{*this};
    tk::ScrollBar ScrollBar1{Picture1, Qt::Vertical};
    std::vector<Text> texts;
    std::vector<Down> downs;
    int formDowns = 0;
};

QRgb At(const tk::PictureBox& p, int x, int y) {
    return p.Snapshot().pixel(x, y) & 0xFFFFFFu;
}

TEST(PictureBox, ClsFillsWithBackColor) {
    PictureForm f;
    EXPECT_EQ(At(f.Picture1, 0, 0), 0x000080u);
    EXPECT_EQ(At(f.Picture1, 199, 99), 0x000080u);
    EXPECT_EQ(f.Picture1.Point(5, 5), kNavy);
    EXPECT_DOUBLE_EQ(f.Picture1.ScaleWidth(), 200);
}

TEST(PictureBox, DeviceContextWritesIntoTheImageAndARepaintOnlyCopiesIt) {
    PictureForm f;
    f.Show();
    platform::DeviceContext& dc = f.Picture1.hDC();
    dc.SetPixel(30, 40, kRed);
    dc.SetPen(kRed, 1);
    dc.MoveToEx(0, 50);
    dc.LineTo(10, 50);
    EXPECT_EQ(At(f.Picture1, 30, 40), 0xFF0000u);
    EXPECT_EQ(At(f.Picture1, 9, 50), 0xFF0000u);
    EXPECT_EQ(At(f.Picture1, 10, 50), 0x000080u); // the end point is left out

    const QImage shown = f.Picture1.Widget()->grab().toImage();
    EXPECT_EQ(shown.pixel(30, 40) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(shown.pixel(60, 20) & 0xFFFFFFu, 0x000080u);
}

TEST(PictureBox, SnapshotIsNotChangedByLaterDrawing) {
    PictureForm f;
    const QImage before = f.Picture1.Snapshot();
    f.Picture1.hDC().SetPixel(1, 1, kRed);
    EXPECT_EQ(before.pixel(1, 1) & 0xFFFFFFu, 0x000080u);
    EXPECT_EQ(At(f.Picture1, 1, 1), 0xFF0000u);
}

TEST(PictureBox, TextGoesThroughTheBoxFontInForeColor) {
    PictureForm f;
    f.Picture1.hDC().TextOutA(20, 30, "WWW");
    ASSERT_EQ(f.texts.size(), 1u);
    EXPECT_EQ(f.texts[0], (PictureForm::Text{20, 30, "WWW"}));
    const QImage img = f.Picture1.Snapshot();
    int inked = 0; // text edges are smoothed, so count every pixel the text touched
    for (int y = 30; y < 30 + f.Picture1.TextHeight(); ++y) {
        for (int x = 20; x < 60; ++x) {
            inked += (img.pixel(x, y) & 0xFFFFFFu) != 0x000080u ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 10);
}

TEST(PictureBox, PrintFollowsTabColumnsAndLineEnds) {
    PictureForm f;
    const int w = f.Picture1.AverageCharWidth();
    const int h = f.Picture1.TextHeight();
    f.Picture1.PrintTab(1, "A1", false);
    f.Picture1.PrintTab(11, "A2", false);
    f.Picture1.PrintTab(3, "past", false); // column 3 lies behind: next line
    f.Picture1.PrintTab(0, "zero");        // below 1 counts as 1, on the next line again
    f.Picture1.Print("next");
    using T = PictureForm::Text;
    EXPECT_EQ(f.texts, (std::vector<T>{{0, 0, "A1"},
                                       {10 * w, 0, "A2"},
                                       {2 * w, h, "past"},
                                       {0, 2 * h, "zero"},
                                       {0, 3 * h, "next"}}));
    EXPECT_DOUBLE_EQ(f.Picture1.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(f.Picture1.CurrentY(), 4 * h);
}

// The tab columns and line steps follow a font set after the first print, whether on the box
// itself or on its window.
TEST(PictureBox, TabColumnsFollowAFontChangedAfterPrinting) {
    PictureForm f;
    f.Picture1.PrintTab(11, "first");
    struct Step {
        const char* where;
        double points;
    };
    for (const Step& s : {Step{"box", 20}, Step{"window", 30}, Step{"box", 9}}) {
        if (std::string(s.where) == "box") {
            f.Picture1.SetFont(tk::FixedFont(s.points));
        } else {
            f.Picture1.SetFont(QFont()); // a box without a font of its own takes the window's
            f.Window()->setFont(tk::FixedFont(s.points));
        }
        const QFontMetrics fm(f.Picture1.Font());
        ASSERT_EQ(fm.averageCharWidth(), QFontMetrics(tk::FixedFont(s.points)).averageCharWidth())
            << s.where << " " << s.points;
        f.texts.clear();
        f.Picture1.Cls();
        f.Picture1.PrintTab(11, "A2");
        EXPECT_EQ(f.Picture1.AverageCharWidth(), fm.averageCharWidth()) << s.where << s.points;
        EXPECT_EQ(f.Picture1.TextHeight(), fm.height()) << s.where << s.points;
        ASSERT_EQ(f.texts.size(), 1u);
        EXPECT_EQ(f.texts[0].x, 10 * fm.averageCharWidth()) << s.where << s.points;
        EXPECT_DOUBLE_EQ(f.Picture1.CurrentY(), fm.height()) << s.where << s.points;
    }
}

TEST(PictureBox, ClsResetsThePrintPosition) {
    PictureForm f;
    f.Picture1.SetCurrentX(40);
    f.Picture1.SetCurrentY(15);
    f.Picture1.Cls();
    EXPECT_DOUBLE_EQ(f.Picture1.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(f.Picture1.CurrentY(), 0);
}

TEST(PictureBox, LinePatternsFollowDrawStyle) {
    PictureForm f;
    f.Picture1.Line(0, 10, 100, 10, kRed); // solid
    f.Picture1.SetDrawStyle(3);            // dash-dot
    f.Picture1.Line(0, 20, 100, 20, kRed);
    f.Picture1.SetDrawStyle(5); // transparent
    f.Picture1.Line(0, 30, 100, 30, kRed);
    int solid = 0, dashed = 0, none = 0;
    for (int x = 0; x < 100; ++x) {
        solid += At(f.Picture1, x, 10) == 0xFF0000u;
        dashed += At(f.Picture1, x, 20) == 0xFF0000u;
        none += At(f.Picture1, x, 30) == 0xFF0000u;
    }
    EXPECT_EQ(solid, 100);
    EXPECT_GT(dashed, 20);
    EXPECT_LT(dashed, 95);
    EXPECT_EQ(none, 0);
}

TEST(PictureBox, PatternedLinesRepeatTheirRunsFromTheFirstPoint) {
    struct Case {
        int style;
        int x1, y1, x2, y2;
        const char* pixels; // along the line from its first point, '#' drawn
    };
    const Case cases[] = {
        {1, 0, 40, 12, 40, "####..####.."},
        {2, 0, 40, 9, 40, "#..#..#.."},
        {3, 0, 40, 20, 40, "####..#..####..#..##"},
        {4, 0, 40, 18, 40, "####..#..#..####.."},
        {3, 20, 40, 0, 40, "####..#..####..#..##"},   // drawn from the right
        {1, 50, -10, 50, 10, "............####..##"}, // clipped: the phase runs on
        {3, 0, 0, 8, 8, "####..#."},                  // a diagonal
    };
    for (const Case& c : cases) {
        PictureForm f;
        f.Picture1.SetDrawStyle(c.style);
        f.Picture1.Line(c.x1, c.y1, c.x2, c.y2, kRed);
        const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        std::string seen;
        for (int i = 0; i < steps; ++i) {
            const int x = c.x1 + (c.x2 - c.x1) * i / steps;
            const int y = c.y1 + (c.y2 - c.y1) * i / steps;
            seen += y < 0 ? '.' : At(f.Picture1, x, y) == 0xFF0000u ? '#' : '.';
        }
        EXPECT_EQ(seen, c.pixels) << c.style << " from " << c.x1 << "," << c.y1;
        EXPECT_NE(At(f.Picture1, c.x2, std::max(c.y2, 0)), 0xFF0000u); // no end point
    }
}

TEST(PictureBox, ResizingKeepsThePicture) {
    PictureForm f;
    f.Picture1.hDC().SetPixel(5, 5, kRed);
    f.Picture1.SetWidth(300);
    EXPECT_EQ(f.Picture1.Snapshot().width(), 300);
    EXPECT_EQ(At(f.Picture1, 5, 5), 0xFF0000u);
    EXPECT_EQ(At(f.Picture1, 250, 5), 0x000080u);
    f.Picture1.hDC().SetPixel(250, 5, kRed); // the context follows the new image
    EXPECT_EQ(At(f.Picture1, 250, 5), 0xFF0000u);
}

// A caller that holds the device context across a resize (an event pump between two drawing
// calls) keeps drawing into the box's current image; the sanitizer build catches freed memory.
TEST(PictureBox, DeviceContextHeldAcrossAResizeDrawsIntoTheNewImage) {
    PictureForm f;
    platform::DeviceContext& dc = f.Picture1.hDC();
    dc.SetPixel(5, 5, kRed);
    f.Picture1.SetWidth(300);
    f.Picture1.SetHeight(40);
    dc.SetPixel(250, 30, kRed);
    dc.MoveToEx(0, 35);
    dc.LineTo(290, 35);
    EXPECT_EQ(&f.Picture1.hDC(), &dc);
    EXPECT_EQ(At(f.Picture1, 5, 5), 0xFF0000u);
    EXPECT_EQ(At(f.Picture1, 250, 30), 0xFF0000u);
    EXPECT_NE(At(f.Picture1, 280, 35), 0x000080u) << "the line reaches the new area";
    EXPECT_EQ(At(f.Picture1, 280, 35), At(f.Picture1, 10, 35));
    f.Picture1.SetWidth(50); // smaller: drawing past the new edge is clipped, not written
    dc.SetPixel(250, 5, kRed);
    dc.SetPixel(10, 5, kRed);
    EXPECT_EQ(At(f.Picture1, 10, 5), 0xFF0000u);
}

TEST(PictureBox, MouseEventsStayWithTheBox) {
    PictureForm f;
    f.Show();
    const QPointF local(12, 7);
    QMouseEvent press(QEvent::MouseButtonPress, local, f.Picture1.Widget()->mapToGlobal(local),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(f.Picture1.Widget(), &press);
    ASSERT_EQ(f.downs.size(), 1u);
    EXPECT_EQ(f.downs[0].button, 2);
    EXPECT_DOUBLE_EQ(f.downs[0].x, 12);
    EXPECT_DOUBLE_EQ(f.downs[0].y, 7);
    EXPECT_EQ(f.formDowns, 0);
}

TEST(PictureBox, ForeColorIsADrawingColourThatControlsOnTheBoxShowAtTheNextRepaint) {
    PictureForm f;
    tk::Label plain{f.Picture1, "dBm"}; // no colours of its own: the box's colours
    tk::Label white{f.Picture1, "0"};
    white.SetForeColor(0x00FFFFFF);
    f.Picture1.SetForeColor(kRed);
    f.Picture1.Line(0, 5, 10, 5); // the pen changes at once
    EXPECT_EQ(At(f.Picture1, 4, 5), 0xFF0000u);
    f.Picture1.Widget()->grab();
    const auto text = [](const tk::Label& l) {
        return l.Widget()->palette().color(QPalette::WindowText).rgb() & 0xFFFFFFu;
    };
    EXPECT_EQ(text(plain), 0xFF0000u);
    EXPECT_EQ(text(white), 0xFFFFFFu);
    // A new BackColor restyles at once.
    f.Picture1.SetBackColor(kYellow);
    EXPECT_EQ(plain.Widget()->palette().color(QPalette::Window).rgb() & 0xFFFFFFu, 0xFFFF00u);
}

// Every kind of drawing, in an order where later strokes cross earlier texts and lines: what a
// deferred box must give pixel for pixel.
void DrawEverything(tk::PictureBox& box) {
    box.Cls();
    box.SetForeColor(kRed);
    box.Draw([](platform::DeviceContext& dc) {
        dc.MoveToEx(0, 3);
        dc.LineTo(150, 40);
        dc.TextOutA(20, 10, "bus 5"); // a library's text, in the pen's colour
    });
    box.SetCurrentX(5);
    box.SetCurrentY(5);
    box.Print("caption", false);
    box.PrintTab(12, "next", true);
    box.SetForeColor(kYellow);
    box.SetDrawWidth(2);
    box.Line(0, 12, 190, 12);
    box.SetDrawWidth(1);
    box.SetDrawStyle(3);
    box.Line(30, 0, 30, 90, kRed);
    box.SetDrawStyle(0);
    QImage patch(4, 4, QImage::Format_RGB32);
    patch.fill(Qt::green);
    box.PaintPicture(patch, 100, 50, 30, 20);
    box.Draw([](platform::DeviceContext& dc) { dc.SetPixelV(10, 8, 0x00FF00FF); });
}

// Deferred, the same calls queue their pixel work; run on another thread and ended, they leave
// the very image and report the very texts of the same calls drawn at once.
TEST(PictureBox, DeferredDrawingRunElsewhereGivesTheSamePictureAndTexts) {
    PictureForm at;
    DrawEverything(at.Picture1);
    PictureForm later;
    later.Picture1.BeginDeferred();
    DrawEverything(later.Picture1);
    EXPECT_TRUE(later.texts.empty());
    EXPECT_EQ(later.Picture1.CurrentY(), at.Picture1.CurrentY()); // bookkeeping goes on at once
    std::thread worker([&] { later.Picture1.RunDeferred(); });
    worker.join();
    EXPECT_TRUE(later.texts.empty()); // reported on the GUI thread, by EndDeferred
    later.Picture1.EndDeferred();
    EXPECT_EQ(later.Picture1.Snapshot(), at.Picture1.Snapshot());
    EXPECT_EQ(later.texts, at.texts);
    ASSERT_EQ(at.texts.size(), 3U);
    EXPECT_EQ(at.texts[0].text, "bus 5");
}

// A caller that draws straight into the context while the box defers gets its drawing after
// what was queued, and the box draws at once from then on.
TEST(PictureBox, TheContextTakenWhileDeferringComesAfterWhatIsQueued) {
    PictureForm f;
    f.Picture1.BeginDeferred();
    f.Picture1.Line(0, 5, 20, 5, kRed);
    EXPECT_EQ(At(f.Picture1, 4, 5), 0x000080u); // queued
    f.Picture1.hDC().SetPixelV(4, 5, kYellow);
    EXPECT_EQ(At(f.Picture1, 4, 5), 0xFFFF00u);
    EXPECT_EQ(At(f.Picture1, 6, 5), 0xFF0000u);
    f.Picture1.Line(0, 7, 20, 7, kRed);
    EXPECT_EQ(At(f.Picture1, 4, 7), 0xFF0000u);
    f.Picture1.EndDeferred(); // nothing left to do
    EXPECT_EQ(At(f.Picture1, 4, 5), 0xFFFF00u);
}

TEST(PictureBox, HoldsControlsInItsOwnScale) {
    PictureForm f;
    f.ScrollBar1.Move(180, 0, 17, 100);
    EXPECT_EQ(f.ScrollBar1.Widget()->parentWidget(), f.Picture1.Widget());
    EXPECT_EQ(f.ScrollBar1.Widget()->geometry(), QRect(180, 0, 17, 100));
}

} // namespace
