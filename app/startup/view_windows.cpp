/*
 * Creates the timing-view windows and gives the first one its texts and starting values.
 * CreateViewWindows stores a pointer to each window in Wins, and DressFirstView reaches view 0
 * through that table, so it has to run second. OneMonitor selects between two layouts, and only
 * the one with free windows reshapes the main window.
 */
#include "app/startup/view_windows.h"

#include <algorithm>
#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/routines/mainwindow/windows.h"
#include "app/views/arrange_views.h"
#include "app/views/form1.h"
#include "toolkit/text/conversions.h"

namespace startup {

namespace {

constexpr int kFewestWindows = 4;
constexpr double kStripWidth = 14000; // twips
constexpr double kStripHeight = 1100;
constexpr double kFreeViewTop = 1000;
constexpr int kTipRows = 38;         // rows 0..37
constexpr int kChannelCodeBase = 30; // RowCode from 30 names channel code - 30
constexpr std::int32_t kFirstViewDelayCursor = 8000;

std::string Numbered(const char* text, int n) {
    return text + tk::Str(n);
}

} // namespace

// WinLast = 1 still gives 4 windows, because the minimum wins over 1 + 1. The clamp stops a
// WinLast that is out of range from raising the count above kMaxViews.
int ViewWindowCount(std::int32_t winLast) {
    return std::max(kFewestWindows, std::clamp(winLast, 0, state::kMaxViews - 1) + 1);
}

void CreateViewWindows(state::ProgramState& p) {
    const bool oneMonitor = p.views.OneMonitor != 0;
    const int count = ViewWindowCount(p.views.WinLast);
    for (int v = 0; v < count; ++v) {
        views::form1& view = mainwindow::AdoptViewWindow(v, views::MakeTimingView(oneMonitor));
        // Wins holds a bare address, which is good only for as long as the adopted window exists.
        p.views.Wins[static_cast<std::size_t>(v)] = &view;
        if (!oneMonitor) {
            view.SetWindowState(tk::WindowState::Normal);
        }
    }
    views::form1& first = *p.views.Wins[0];
    if (oneMonitor) {
        first.SetTop(0);
        first.Show(); // placing a child window opens it
        // Leaving here keeps the main window's size and its arrange commands untouched in the
        // one-monitor layout.
        return;
    }
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    main.SetWindowState(tk::WindowState::Normal);
    main.Move(0, 0, kStripWidth, kStripHeight);
    first.SetTop(kFreeViewTop);
    // These commands arrange child windows, and in this layout the views are not children of the
    // main window.
    for (tk::MenuItem* item : {&main.windowCascade, &main.windowTileHorizontal,
                               &main.windowTileVertical, &main.windowArrangeIcons}) {
        item->SetEnabled(false);
    }
}

void DressFirstView(state::ProgramState& p) {
    views::form1* view = p.views.Wins[0];
    if (view == nullptr) {
        return;
    }
    for (int i = 0; i < kTipRows; ++i) {
        view->LabelV1[i].SetToolTipText(Numbered("Cursor A D", i));
        view->LabelV2[i].SetToolTipText(Numbered("Cursor B D", i));
        view->LabelTrig[i].SetToolTipText(Numbered("Trigger cursor D", i));
        // The track table decides the tip: code 5 names group 5, while code 33 names channel 33 -
        // 30 = 3.
        const int code = p.views.RowCode[0][static_cast<std::size_t>(i)];
        view->Text1[i].SetToolTipText(code < kChannelCodeBase
                                          ? Numbered("Group", code) + " name"
                                          : Numbered("Edit channel D", code - kChannelCodeBase) +
                                                " name");
    }
    for (int i = 0; i < views::kTraceBoxes; ++i) {
        view->Text17[i].SetToolTipText(Numbered("Edit channel A", i + 1));
        view->Text18[i].SetToolTipText(Numbered("Edit channel M", i + 1));
    }
    view->HScroll7.SetVisible(false);
    p.cursors.Cursor[0][state::kTrigDelay] = kFirstViewDelayCursor;
    view->SetCaption(views::ViewCaption(0));
    view->SetTag("0");
    // View 0 starts on slot 0, the same slot that the synthetic start-up picture is written to.
    p.data.DataSlot[0] = 0;
    p.acquisition.WinTick[0] = 0;
}

} // namespace startup
