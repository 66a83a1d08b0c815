/*
 * Guards and helpers for the mouse-drag steps of the views. The two guard types write flags in the
 * program-wide view table when built and reset them when destroyed, so an early return still
 * releases them. The other functions hide an overlay by redrawing it, and supply the cursor
 * controls and zoom a step calculates with.
 */
#include "app/routines/views/drag_support.h"

#include <vector>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/view_overlays.h"

namespace views {

namespace {

constexpr double kZoomDataScale = 1000; // the zoom items' data is pixels per sample x 1000
constexpr int kTallItem = 0;
constexpr int kWideItem = 1;

state::TimingWindowTable& Views() {
    return state::Program().views;
}

} // namespace

TraceDragStep::TraceDragStep() {
    Views().DragBusy = 1;
    ++Views().DragMoves;
}

TraceDragStep::~TraceDragStep() {
    // Plain zeros, not the earlier values: a guard nested in another would release the outer one's
    // lock when it ends.
    Views().ViewLock = 0;
    Views().DragBusy = 0;
    state::Program().ui.BusyFlag = 0;
}

OverviewStepLock::OverviewStepLock() {
    Views().ViewLock = kDragStepLock;
}

OverviewStepLock::~OverviewStepLock() {
    Views().ViewLock = 0;
}

void EraseOverlay(int v, std::initializer_list<tk::Control*> colourSources, void (*draw)(int)) {
    std::vector<tk::OleColor> saved;
    saved.reserve(colourSources.size());
    const tk::OleColor background = state::Program().colors.Scolor[state::kColorTimingBg];
    for (tk::Control* c : colourSources) {
        // Colours are saved and restored in list order, so a control may be listed only once; a
        // second entry would save the background and leave the control in it.
        saved.push_back(c->ForeColor());
        c->SetForeColor(background);
    }
    draw(v);
    auto colour = saved.begin();
    for (tk::Control* c : colourSources) {
        c->SetForeColor(*colour++);
    }
}

// Member pointers let one table serve every form1 window; the row order must match the cursor
// indices.
const std::array<CursorParts, 3> kCursorParts{{
    {&form1::Label1, &form1::HScroll3, &form1::Label6, &form1::Line2, DrawCursorA},
    {&form1::Label2, &form1::HScroll5, &form1::Label7, &form1::Line3, DrawCursorB},
    {&form1::Label3, &form1::HScroll6, &form1::Label8, &form1::Line4, DrawCursorT},
}};

double SelectedZoom(const tk::ComboBox& zoom) {
    const int item = zoom.ListIndex() < 0 ? 0 : zoom.ListIndex();
    // The divisor is a double, so fractions survive: item data 2500 gives 2.5.
    return zoom.ItemData(item) / kZoomDataScale;
}

double StoredPxPerSample(int v) {
    const float px = Views().PxPerSample[static_cast<std::size_t>(v)];
    // Callers divide by this, as MoveScreen does to get the samples that fit the width.
    return px == 0 ? 1 : px;
}

void OpenWideParameters() {
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    // The overview's right press reads this tick and does nothing while it is set.
    main.Parameter_window[kWideItem].SetChecked(true);
    main.Parameter_window[kTallItem].SetChecked(false);
    main.Parameter_window1(kWideItem);
}

} // namespace views
