#include "app/routines/views/view_zoom.h"

#include <array>
#include <string>

#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/time_div.h"
#include "app/views/cursor_readouts.h"
#include "app/views/form1.h"
#include "app/views/view_handler.h"
#include "app/views/view_lists.h"
#include "toolkit/text/conversions.h"

namespace views {

namespace {

constexpr double kItemDataScale = 1000; // zoom item data: pixels per sample x 1000
constexpr double kCursorInset = 300;    // a centred cursor stands this many pixels right

// The objects of the object list that move the screen or the cursors.
constexpr int kObjectScreen = 3;
constexpr int kObjectAllCursors = 4;

// The cursors that "CurA,B,T to screen" moves, with their pixels from the left edge.
struct CursorPlace {
    tk::ScrollBar form1::*bar;
    double offset;
    bool trigger;
};
constexpr std::array<CursorPlace, 3> kCursorPlaces{{
    {&form1::HScroll3, 20, false},
    {&form1::HScroll5, 200, false},
    {&form1::HScroll6, 400, true},
}};

// The list's handlers stay quiet while code selects a step it applies itself; BusyFlag is
// given back as it was.
class QuietList {
  public:
    QuietList() : saved_(state::Program().ui.BusyFlag) {
        state::Program().ui.BusyFlag = state::kBusy;
    }
    ~QuietList() { state::Program().ui.BusyFlag = saved_; }
    QuietList(const QuietList&) = delete;
    QuietList& operator=(const QuietList&) = delete;

  private:
    std::uint8_t saved_;
};

} // namespace

float PixelsPerSampleOf(std::int32_t itemData) {
    const auto px = static_cast<float>(itemData / kItemDataScale);
    return px == 0 ? 1.0F : px;
}

double SamplesPerPixelOf(int index) {
    if (index < 0 || index >= static_cast<int>(kZoomItems.size())) {
        return 0;
    }
    return kItemDataScale / kZoomItems[static_cast<std::size_t>(index)].data;
}

std::int32_t ClampScreenStart(std::int32_t start, std::int32_t max, double width,
                              float pixelsPerSample) {
    const double px = pixelsPerSample == 0 ? 1.0 : pixelsPerSample;
    double s = start;
    const double last = max - width / px;
    if (s > last) {
        s = tk::RoundHalfEven(last);
    }
    return s <= 0 ? 0 : static_cast<std::int32_t>(s);
}

void SelectFirstZoomIfNone(form1& w) {
    if (w.Combo2.ListIndex() <= 0) {
        QuietList quiet;
        w.Combo2.SetListIndex(0);
    }
}

void ApplyTimingZoom() {
    state::ProgramState& p = state::Program();
    const int v = p.views.WinIdx;
    form1* w = v >= 0 && v < state::kMaxViews ? p.views.Wins[static_cast<std::size_t>(v)] : nullptr;
    if (w == nullptr) {
        return;
    }
    const auto vi = static_cast<std::size_t>(v);
    std::int32_t& start = CursorOf(v, state::kScreenStart);

    // The selection is fixed before the zoom factor reads it.
    SelectFirstZoomIfNone(*w);
    model::SetZoomFactor();
    const int index = w->Combo2.ListIndex();
    const float px = PixelsPerSampleOf(w->Combo2.ItemData(index));
    p.views.PxPerSample[vi] = px;
    start = ClampScreenStart(start, w->HScroll1.Max(), p.views.VisW, px);

    ViewLockScope lock(kLockScreen);
    SetBarTo(w->HScroll1, start);
    w->Label12.SetCaption(std::to_string(start));
    model::SetTimeDivCaptions();
    RefreshCursorReadouts();

    const int listed = w->Combo1.ListIndex();
    const int object = listed <= kObjectAllCursors ? listed : kObjectScreen;
    const double s = SamplesPerPixelOf(index);
    if (object >= state::kCursorA && object <= state::kCursorT) {
        start =
            static_cast<std::int32_t>(tk::RoundHalfEven(CursorOf(v, object) - kCursorInset * s));
    } else if (object == kObjectAllCursors) {
        for (const CursorPlace& c : kCursorPlaces) {
            p.views.ViewLock = kLockIdle; // the bars' handlers store the cursors and redraw
            tk::ScrollBar& bar = w->*c.bar;
            const double target = start + c.offset * s;
            if (target <= bar.Max() && (!c.trigger || p.acquisition.tridelay == 0)) {
                SetBarTo(bar, target);
            }
        }
    }
    if (start <= 0) {
        start = 0;
    }
    w->Label12.SetCaption(std::to_string(start));
    SetBarTo(w->HScroll1, start >= w->HScroll1.Max() ? w->HScroll1.Max() : start);
    views::RefreshAllViews();
}

} // namespace views
