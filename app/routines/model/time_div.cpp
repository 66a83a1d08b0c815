/*
 * Turns a view's zoom choice into samples per division and per pixel, and those into time/div
 * captions. SetZoomFactor handles the current view only, while SetTimeDivCaptions covers every
 * open one and reads the stored SaPerDiv, so it has to run after a zoom or sample-period change.
 */
#include "app/routines/model/time_div.h"

#include "app/mainwindow/open_views.h"
#include "app/model/readouts.h"
#include "app/model/state/program_state.h"
#include "app/model/zoom_steps.h"
#include "app/views/form1.h"

namespace model {

void SetZoomFactor() {
    state::TimingWindowTable& t = state::Program().views;
    const int v = t.WinIdx;
    views::form1* view = ViewWindow(v);
    // The per-view tables have kViewSlots entries, so a view numbered beyond them is left alone.
    if (view == nullptr || v >= state::kViewSlots) {
        return;
    }
    const auto i = static_cast<std::size_t>(v);
    const int index = view->Combo2.ListIndex();
    // Zoom indexes the drawing ladders: only a step of the ladder is stored.
    if (index >= 0 && index <= kLastZoomStep) {
        t.Zoom[i] = static_cast<std::uint8_t>(index);
    }
    t.SaPerDiv[i] = SaPerDivOf(index);
    t.SaPerPixel[i] = t.SaPerDiv[i] / kPixelsPerDiv;
}

void SetTimeDivCaptions() {
    state::ProgramState& p = state::Program();
    ForEachOpenView([&](int v, views::form1& view) {
        const auto i = static_cast<std::size_t>(v);
        // A period of 5000 ps and 100 samples per division give 500000 ps. TimeDiv is one shared
        // field and ends with the last open view's value.
        p.timebase.TimeDiv = p.timebase.PeriodPs * p.views.SaPerDiv[i];
        if (const auto texts = TimeDivTextOf(p.timebase.PeriodPs, p.views.SaPerDiv[i])) {
            view.Label27.SetCaption(texts->label);
            p.views.TimeDivText[i] = texts->perDiv;
        }
    });
}

} // namespace model
