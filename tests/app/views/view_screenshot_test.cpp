// A timing view in a real window: shown on the display (Xvfb in the test run), laid out
// and coloured from the records, with lines drawn through its trace area's device context, and
// saved as a PNG artefact under the build tree. Without a display the test is skipped.

#include <memory>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/view_overlays.h"
#include "app/routines/mainwindow/windows.h"
#include "app/views/arrange_views.h"
#include "app/views/channel_rows.h"
#include "app/views/color_scheme.h"
#include "app/views/form1.h"
#include "tests/app/screenshot.h"

namespace {

// The test run picks the platform: a real X display under xvfb-run, else offscreen.
bool OnRealDisplay() {
    return QGuiApplication::platformName() == "xcb";
}

// A fresh program on a four-channel model with view 0 open in the shown main window.
std::unique_ptr<views::form1> OpenFirstView() {
    state::ResetProgram();
    state::ProgramState& p = state::Program();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    main.Move(0, 0, 1000 * 15, 700 * 15);
    main.Show();
    auto view = views::MakeTimingView(true);
    view->SetTag("0");
    p.views.Wins[0] = view.get();
    p.views.WinLast = 1;
    p.views.OneMonitor = 255;
    main.munTiming[0].SetChecked(true);
    p.model.ModelCode = 39;
    p.model.AnalogCount = 4;
    return view;
}

TEST(ViewScreenshot, ALaidOutViewInARealWindow) {
    if (!OnRealDisplay()) {
        GTEST_SKIP() << "no display";
    }
    auto view = OpenFirstView();
    state::ProgramState& p = state::Program();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    p.views.RowCount = 13;
    p.views.RowTop = 265;
    p.acquisition.RecLen = 8192;
    p.cursors.Cursor[0] = {80, 560, 320, 0, 10, 242, 0, 16777216, 13};
    p.views.Zoom[0] = 5;
    p.views.object[0] = 2;
    p.views.CHA[0].fill(1);
    p.colors.Scolor[0] = 0x00404040;   // screen background
    p.colors.Scolor[1] = 0x00FFFF80;   // cursor A
    p.colors.Scolor[2] = 0x00FF80FF;   // cursor B
    p.colors.Scolor[5] = 0x000000FF;   // trigger
    p.colors.Scolor[542] = 0x00000000; // timing background
    for (int i = 0; i < 38; ++i) {
        p.colors.Scolor[static_cast<std::size_t>(6 + i)] = 0x0000FF00;
    }
    for (int i = 0; i < 8; ++i) {
        p.colors.Scolor[static_cast<std::size_t>(423 + i)] = 0x0000FFFFu - 0x20u * i;
    }
    for (int k = 0; k < 8; ++k) {
        p.colors.Scolor[static_cast<std::size_t>(525 + k)] = 0x00FF8080;
    }
    views::ArrangeTimingViews(0);
    view->Move(0, 0, view->Width(), view->Height());
    for (int t = 0; t <= 13; ++t) {
        view->Text1[t].SetText(t < 6 ? "Group " + std::to_string(t) : "D" + std::to_string(t - 6));
    }

    // Lines through the device context land in what the window shows.
    tk::PictureBox& pic = view->Picture1;
    pic.Cls();
    pic.SetForeColor(0x00008000);
    platform::DeviceContext& dc = pic.hDC();
    for (int x = 0; x < 800; x += 50) {
        dc.MoveToEx(x, 0);
        dc.LineTo(x, 250);
    }
    pic.SetForeColor(0x0000FFFF);
    platform::DeviceContext& trace = pic.hDC();
    trace.MoveToEx(0, 200);
    trace.LineTo(700, 40);

    const QImage shot = SaveScreenshot(main.Window(), "timing_view", DSO_ARTEFACT_DIR);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 600);

    const QImage area = pic.Widget()->grab().toImage();
    EXPECT_EQ(area.pixelColor(50, 100), QColor(0, 0x80, 0));
    EXPECT_EQ(area.pixelColor(25, 100), QColor(0, 0, 0));
    p.views.Wins = {};
    view.reset();
}

// A painted view: a ramp on A1, a square wave on logic channel 0 and a bus on channels 1..3 of a
// known slot, with the grid, the cursors and the trigger-level mark over them.
TEST(ViewScreenshot, APaintedViewInARealWindow) {
    if (!OnRealDisplay()) {
        GTEST_SKIP() << "no display";
    }
    auto view = OpenFirstView();
    state::ProgramState& p = state::Program();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    p.acquisition.RecLen = 2048;
    p.acquisition.Depth = 7;
    p.acquisition.CapDone = 1;
    state::CreateDataBuffers(p.data, {1, 12, 1}, p.model.ModelCode);
    std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
    std::uint8_t* logic = state::RowAddress(p.data, state::kRowLogic0, 0);
    for (int i = 0; i < 2048; ++i) {
        a1[i] = static_cast<std::uint8_t>(30 + i % 200);
        logic[i] = static_cast<std::uint8_t>((i / 40) % 2 | ((i / 150) % 8) << 1);
    }
    p.views.RowCount = 1;
    p.views.RowTop = 265;
    p.views.RowCode[0][0] = 30;
    p.views.RowCode[0][1] = 0;
    p.views.RowHeight[0][1] = 2;
    p.views.Ch_D[0][0] = "D0";
    p.views.Ch_D[0][1] = "Bus";
    p.laGroups.ChanEnable[0] = 1;
    p.laGroups.GrpWidth[0] = 2;
    for (int b = 0; b < 3; ++b) {
        p.laGroups.GrpBit[static_cast<std::size_t>(b)] = b + 1;
    }
    p.views.Zoom[0] = 5;
    p.views.PxPerSample[0] = 1;
    p.views.CHA[0].fill(1);
    p.cursors.Cursor[0] = {80, 560, 320, 0, 10, 242, 0, 0, 1};
    p.colors.Trans[32] = 1;
    p.colors.Scolor[541] = 0x00808080; // grid
    p.colors.Scolor[1] = 0x00FFFF80;   // cursor A
    p.colors.Scolor[2] = 0x00FF80FF;   // cursor B
    p.colors.Scolor[5] = 0x000000FF;   // trigger
    p.colors.Scolor[6] = 0x0000FF00;
    p.colors.Scolor[7] = 0x0000FFFF;
    p.colors.Scolor[404] = 0x00FFFF00;
    for (int i = 0; i < 8; ++i) {
        p.colors.Scolor[static_cast<std::size_t>(423 + i)] = 0x00FFFF00;
    }
    p.trigProgram.CurLevel = 0;
    p.trigProgram.trigseq[0] = 1;
    p.trigProgram.WordLevel[0][0] = 128;
    p.channels.VdivText[0] = "1V";
    p.channels.VOffDex[0] = 128;
    views::ArrangeTimingViews(0);
    views::ApplyColorScheme();
    view->Move(0, 0, view->Width(), view->Height());
    view->Check1[0].SetValue(1);
    view->VScroll4.SetMax(10);
    view->VScroll4.SetValue(1);
    p.views.RowCount = 1;
    views::LayoutChannelRows();
    views::RefreshTimingWindow();

    ASSERT_FALSE(SaveScreenshot(main.Window(), "painted_view", DSO_ARTEFACT_DIR).isNull());
    // The ramp's dot at column 10 (sample 10, row 40) is on screen in A1's dot colour.
    const QImage area = view->Picture1.Widget()->grab().toImage();
    EXPECT_EQ(area.pixelColor(10, 40), QColor(0, 0xFF, 0xFF));
    p.views.Wins = {};
    view.reset();
}

} // namespace
