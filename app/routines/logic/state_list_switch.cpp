/*
 * Inverts the state-listing check mark, plans one layout from it and the hardware, and pushes that
 * layout into the existing views. The plan depends on its arguments alone, so the handler does all
 * the reading and writing of shared state. The redraw comes last, once every window has its new
 * height, row count and picture.
 */
#include "app/routines/logic/state_list_switch.h"

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/views/form1.h"

namespace logic {

namespace {

constexpr int kListingWindowHeight = 13000; // twips
constexpr int kTimingWindowHeight = 8000;
constexpr int kListingRows = 8;
constexpr int kExpansionRows = 37;
constexpr int kPlainRows = 13;
constexpr int kPictureBase = 460; // pixels
constexpr int kPicturePerTrack = 10;
constexpr int kPictureListingExtra = 200;
constexpr int kEightAnalogChannels = 8; // these models have no state listing

} // namespace

// With the item checked, 4 analog channels and rowCount 21, the listing is on: 13000 twips, 8 rows
// and a picture of 460 + 10 * 21 + 200 = 870 pixels. With 8 analog channels the same call gives
// 8000 twips and 37 or 13 rows, but still 870 pixels.
StateListLayout PlanStateList(bool checked, int analogCount, bool expansion, int rowCount) {
    StateListLayout l;
    l.listing = checked && analogCount != kEightAnalogChannels;
    l.windowHeight = l.listing ? kListingWindowHeight : kTimingWindowHeight;
    l.rowsShown = l.listing ? kListingRows : (expansion ? kExpansionRows : kPlainRows);
    l.recordRows = !l.listing;
    // The picture grows with the check mark itself, also where the listing stays off.
    l.pictureHeight =
        kPictureBase + kPicturePerTrack * rowCount + (checked ? kPictureListingExtra : 0);
    return l;
}

void munsTATEview_Click() {
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    main.munsTATEview.SetChecked(!main.munsTATEview.Checked());
    state::ProgramState& p = state::Program();
    const StateListLayout l = PlanStateList(main.munsTATEview.Checked(), p.model.AnalogCount,
                                            p.model.laJ313mode == 1, p.views.RowCount);
    // WinLast is an inclusive index; the second test keeps the loop inside the window table.
    for (int i = 0; i <= p.views.WinLast && i < state::kMaxViews; ++i) {
        views::form1* view = p.views.Wins[i];
        if (view == nullptr) {
            continue;
        }
        view->SetWindowState(tk::WindowState::Normal);
        view->ScrollBar1.SetVisible(l.listing);
        view->VScroll4.SetVisible(l.listing);
        view->Command1.SetVisible(l.listing);
        view->Command2.SetVisible(l.listing);
        view->Command3.SetVisible(l.listing);
        // A view that exists but is unchecked in the Timing menu gets the window state and the
        // listing controls, while its height, rows and picture stay as they were.
        if (!main.munTiming[i].Checked()) {
            continue;
        }
        if (l.listing) {
            view->SetHeight(l.windowHeight);
            view->VScroll1.SetValue(0);
        }
        view->VScroll4.SetValue(l.rowsShown);
        if (l.recordRows) {
            p.cursors.Cursor[i][state::kRowsShown] = l.rowsShown;
            view->SetHeight(l.windowHeight);
        }
        view->Picture1.SetHeight(l.pictureHeight);
    }
    views::RefreshAllViews();
}

} // namespace logic
