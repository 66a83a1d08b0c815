#pragma once
// Timing views laid out and painted from a known capture (a flat A1 trace at row 200 over a
// record of 8192 samples), shown at 2 pixels per sample from sample 100, with the mouse driven
// through the real widgets: the trace area's picture box and the window's surface.
//
// Every full repaint of a view is recorded in `repainted` (WinIdx at the end of the view's
// painting), so that the drag throttle can be followed.

#include <QPoint>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/views/arrange_views.h"
#include "app/views/color_scheme.h"
#include "tests/app/views/views_fixture.h"

class MouseTest : public ViewsTest {
  public:
    static constexpr int kRecLen = 8192;
    static constexpr int kBarMax = kRecLen - 33;           // the cursor and screen bars' maximum
    static constexpr std::uint32_t kBackground = 0x000000; // Scolor(542)
    static constexpr std::uint32_t kCursorA = 0xFFFF80;
    static constexpr std::uint32_t kCursorB = 0xFF80FF;
    static constexpr std::uint32_t kTrigger = 0x0000FF;
    static constexpr std::uint32_t kTrace = 0x00FF00; // A1's dots
    static constexpr int kTraceRow = 200;
    static constexpr int kStart = 100;
    static constexpr int kZoomItem = 4; // 2 pixels per sample
    static constexpr double kPx = 2;
    static constexpr int kLevelRow = 100;
    static constexpr std::uint8_t kObjectScreen = 3; // the object list's "screen" item

  protected:
    // `count` views of one variant, all open, painted once.
    void Open(int count, bool oneMonitor = true) {
        MakeViews(count, count - 1, count, oneMonitor);
        p.model.ModelCode = 39;
        p.model.AnalogCount = 4;
        p.acquisition.RecLen = kRecLen;
        p.acquisition.Depth = 7;
        p.acquisition.CapDone = 1;
        state::CreateDataBuffers(p.data, {1, 12, 1}, p.model.ModelCode);
        std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
        std::fill(a1, a1 + kRecLen, static_cast<std::uint8_t>(kTraceRow));
        p.views.LineStyle = 1; // dots
        p.views.RowTop = 265;
        p.colors.Scolor[state::kColorTimingBg] = kBackground;
        p.colors.Scolor[1] = kCursorA;
        p.colors.Scolor[2] = kCursorB;
        p.colors.Scolor[3] = 0x00FFFF; // V1
        p.colors.Scolor[4] = 0xFF00FF; // V2
        p.colors.Scolor[5] = kTrigger;
        p.colors.Scolor[state::kColorDot0] = kTrace;
        for (int k = 0; k < 8; ++k) {
            p.colors.Scolor[static_cast<std::size_t>(state::kColorLine0 + k)] = 0x8080FF;
        }
        // The trigger: A1 at position 128, every level of the first columns at row 100.
        p.trigger.TrigCh = 0;
        p.trigProgram.CurLevel = 0;
        p.trigProgram.trigseq[0] = 1;
        for (int column = 0; column < 8; ++column) {
            p.trigProgram.WordLevel[static_cast<std::size_t>(column)].fill(kLevelRow);
        }
        p.channels.VOffDex = {};
        const std::array<std::int32_t, 8> positions{128, 150, 170, 190, 210, 230, 240, 250};
        std::copy(positions.begin(), positions.end(), p.channels.VOffDex.begin());
        F2().VScroll6.SetMin(0);
        F2().VScroll6.SetMax(500);
        for (int v = 0; v < count; ++v) {
            const auto i = static_cast<std::size_t>(v);
            View(v).SetTag(std::to_string(v));
            p.views.Zoom[i] = kZoomItem;
            p.views.PxPerSample[i] = static_cast<float>(kPx);
            p.views.CHA[i][0] = 1;
            // Arranging lowers the busy flag once the first view's rows are laid out, so the
            // later views' zoom and object lists run their handlers and bring the kept object
            // into sight: keeping the screen leaves every view's start where it is set here.
            p.views.object[i] = kObjectScreen;
            p.cursors.Cursor[i] = {150, 300, 400, kStart, 10, 242, 0, 0, 0};
        }
        for (int v = 0; v < count; ++v) {
            View(v).Painted = [this, v] { repainted.push_back(v); };
        }
        views::ArrangeTimingViews(0);
        views::ApplyColorScheme();
        for (int v = 0; v < count; ++v) {
            View(v).Check1[0].SetValue(1);
        }
        views::RefreshAllViews();
        repainted.clear();
    }

    QWidget* Trace(int v = 0) { return View(v).Picture1.Widget(); }
    QWidget* Surface(int v = 0) { return View(v).Surface(); }

    static QPoint At(double x, double y) {
        return QPoint(static_cast<int>(x), static_cast<int>(y));
    }
    void Press(QWidget* w, double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(w, b, {}, At(x, y));
    }
    void MoveTo(QWidget* w, double x, double y) { QTest::mouseMove(w, At(x, y)); }
    void Release(QWidget* w, double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(w, b, {}, At(x, y));
    }

    std::int32_t& Cursor(int item, int v = 0) {
        return p.cursors.Cursor[static_cast<std::size_t>(v)][static_cast<std::size_t>(item)];
    }

    // Whether column x of view v's trace area shows `colour` anywhere above the tracks.
    bool ColumnShows(int x, std::uint32_t colour, int v = 0) {
        for (int y = 0; y < p.views.RowTop - 20; ++y) {
            if (View(v).Picture1.Point(x, y) == colour) {
                return true;
            }
        }
        return false;
    }

    std::vector<int> repainted; // WinIdx at the end of each full repaint of a view
};
