/*
 * Fills the current view's data slot by a software-paced capture, reading points step by step
 * until the record length is reached or a stop is requested. The rate index selects a step that
 * gives the points added per pass, the time between points and the Timer3 interval. Each pass
 * reads, re-arms if the rate has changed, performs one stage of the redraw and then waits for the
 * next due time. Handlers run during the redraw and the wait, so the stop request, the rate and
 * the slot's rows are looked at afresh on each pass. Depth and the grid's Trans entry are replaced
 * for the run and put back at its end.
 */
#include "app/routines/acquisition/software_capture.h"

#include <array>

#include "app/acquisition/driver_calls.h"
#include "app/acquisition/la_arming.h"
#include "app/acquisition/toolbar_ui.h"
#include "app/acquisition/trigger_levels.h"
#include "app/mainwindow/open_views.h"
#include "app/model/state/program_state.h"
#include "app/routines/acquisition/capture_timers.h"
#include "app/routines/views/central_redraw.h"
#include "app/views/form1.h"
#include "dsodriver/api/dsow3.h"
#include "platform/clock.h"
#include "render/api/drawing.h"
#include "toolkit/services.h"

namespace acquisition {

namespace {

struct SoftStepRow {
    std::uint8_t rateIdx;
    SoftStep step;
};
constexpr std::array<SoftStepRow, 8> kSoftSteps{{
    {34, {50, 100, 2}},
    {35, {20, 100, 10}},
    {36, {20, 100, 20}},
    {37, {10, 100, 50}},
    {38, {10, 100, 100}},
    {39, {5, 200, 200}},
    {40, {2, 500, 500}},
    {41, {1, 1000, 1000}},
}};

constexpr std::array<double, 16> kZoomSamplesPerPixel{
    1.0 / 50, 1.0 / 20, 1.0 / 10, 1.0 / 5, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000};

constexpr std::uint8_t kSoftDepth = 6;
constexpr std::int32_t kRateOffset = 5;     // the arming takes the index minus 5
constexpr std::int32_t kSoftSlotOffset = 2; // element 0 of the slot record during the capture
constexpr double kScrollLead = 800;         // pixels read ahead of the screen start ...
constexpr double kScrollStep = 100;         // ... before the view scrolls on by this many

const char kCapturing[] = "Capturing....";
const char kCompleted[] = "Completed";

// Without a step the timer starts with whatever interval it already had.
void ArmTimer3(const std::optional<SoftStep>& step) {
    if (step) {
        Timer3().SetInterval(step->interval);
    }
    Timer3().SetEnabled(true);
}

// Runs at the start and again after a rate change. When there are no raw rows only Capture1 is
// skipped; the logic analyzer is still armed.
void Arm(state::ProgramState& p, int slot, std::int32_t rate) {
    PrepareTriggerLevels();
    if (const auto rows = RawRows(p)) {
        Capture1(p, *rows, slot, rate);
    }
    if (p.model.laJ313mode == 1) {
        StartLaCapture(p);
    }
}

// Waits, letting events run, until the next point is due: one point period after the last point
// the library read, so the points keep their spacing across steps as within one. The wait sleeps
// until the next event or the due time; a stop request ends it.
void WaitForNextPoint(state::ProgramState& p, const SoftStep& step, std::int32_t pointsRead) {
    const auto start =
        static_cast<std::uint32_t>(p.driver.DsoState[dsow3::state::kPacingStartTick]);
    // Unsigned sums wrap with the tick counter, and the signed difference below stays right across
    // the wrap: start 4294967280 plus 100 ms gives due 84, and at tick 4294967290 there are 90 ms
    // left.
    const std::uint32_t due =
        start + static_cast<std::uint32_t>(step.periodMs) * static_cast<std::uint32_t>(pointsRead);
    while (p.acquisition.StopCapture == 0) {
        const auto left = static_cast<std::int32_t>(due - platform::GetTickCount());
        if (left <= 0) {
            return;
        }
        tk::WaitEvents(left);
    }
}

// Performs one stage per call and moves SoftPhase on, so a full redraw is spread over several
// steps of the capture.
void RunStage(state::ProgramState& p, views::form1* view) {
    state::AcquisitionSettings& a = p.acquisition;
    switch (a.SoftPhase) {
    case kStageClear:
        if (view != nullptr) {
            view->Picture1.Cls();
        }
        break;
    case kStageGrid:
        if (view != nullptr) {
            outr5::Grid(&view->Picture1.hDC(), p.colors.Scolor[state::kColorGrid],
                        static_cast<std::int16_t>(p.views.VisW));
        }
        break;
    case kStagePaint:
    case kStageOverlays:
        views::RefreshAllViews();
        break;
    case kStageEvents:
        // The increment after the switch turns -1 into 0, which restarts the cycle. Pumping events
        // here lets a stop request in even when WaitForNextPoint returns at once because the due
        // time has passed.
        a.SoftPhase = -1;
        tk::DoEvents();
        break;
    default:
        break;
    }
    ++a.SoftPhase;
}

} // namespace

// Only indexes 34 to 41 have a step; for others the capture loop does not start, or keeps the step
// it had.
std::optional<SoftStep> SoftStepFor(std::uint8_t rateIdx) {
    for (const SoftStepRow& row : kSoftSteps) {
        if (row.rateIdx == rateIdx) {
            return row.step;
        }
    }
    return std::nullopt;
}

// Index 6 gives 2 samples per pixel; an index outside the table, such as -1 for no selection,
// gives 0.
double ZoomSamplesPerPixel(int zoomIndex) {
    if (zoomIndex < 0 || zoomIndex >= static_cast<int>(kZoomSamplesPerPixel.size())) {
        return 0;
    }
    return kZoomSamplesPerPixel[static_cast<std::size_t>(zoomIndex)];
}

void SoftwareCapture() {
    state::ProgramState& p = state::Program();
    state::AcquisitionSettings& a = p.acquisition;
    const int v = p.views.WinIdx >= 0 && p.views.WinIdx < state::kMaxViews ? p.views.WinIdx : 0;
    views::form1* view = model::ViewWindow(v);
    // The points land in the slot the current view shows, with that slot's position records.
    const int slot = p.data.DataSlot[static_cast<std::size_t>(v)];
    const auto rows = SlotRows(p, slot);
    // Leaves before any setting is changed, so there is nothing to restore.
    if (!rows) {
        return;
    }
    if (view != nullptr) {
        view->HScroll1.SetValue(0);
    }
    // While this is 1, Timer3's handler switches the timer off at its first tick.
    a.SoftCaptureRunning = 1;
    MarkChannelsChanged(p.driver);
    // Read once, so a zoom changed during the run does not alter the scrolling. At 2 the view
    // scrolls by 200 samples once the reading is more than 1600 ahead; at 0 the scroll value stays
    // as it is.
    const double z = view != nullptr ? ZoomSamplesPerPixel(view->Combo2.ListIndex()) : 0;
    a.ClockSrc = 0;
    p.data.TrigPosAdj[static_cast<std::size_t>(slot)] = 0;
    std::int32_t r = p.timebase.RateIdx - kRateOffset;
    ShowCountText("0");
    ShowStatus(kCapturing);
    const std::uint8_t keptDepth = a.Depth;
    a.Depth = kSoftDepth;
    Arm(p, slot, r);
    p.data.Adjaddr[static_cast<std::size_t>(slot)][0] = kSoftSlotOffset;
    a.SoftPoints = 0;
    a.SoftPhase = 0;
    const std::uint8_t keptGrid = p.colors.Trans[state::kTransGrid];
    std::optional<SoftStep> step = SoftStepFor(p.timebase.RateIdx);
    ArmTimer3(step);

    while (a.StopCapture == 0 && a.SoftPoints < a.RecLen && step) {
        if (view != nullptr && a.SoftPoints - view->HScroll1.Value() > kScrollLead * z) {
            view->HScroll1.SetValue(view->HScroll1.Value() +
                                    static_cast<std::int32_t>(kScrollStep * z));
        }
        // Rows of the slot are taken again at every step: a handler run in between may have
        // created the capture buffer anew.
        const auto now = SlotRows(p, slot);
        if (!now) {
            // A break and not a return, so the restores after the loop still run.
            break;
        }
        const DsoRows& w = *now;
        dsow3::softwareget(a.SoftPoints, w[0], w[1], w[2], w[3], w[8], w[9], p.driver.DsoState,
                           p.driver.DsoShadow, p.timebase.RateIdx, a.RecLen, p.views.RowCount);
        if (p.timebase.RateIdx <= kLastTriggeredRateIdx && SoftwareCaptureChecked()) {
            a.StopCapture = 1;
        }
        // r holds the rate last armed, index minus 5: a change from 34 to 35 shows as 29 against
        // 30 and arms again.
        if (p.timebase.RateIdx - kRateOffset != r) {
            r = p.timebase.RateIdx - kRateOffset;
            Arm(p, slot, r);
            if (const auto changed = SoftStepFor(p.timebase.RateIdx)) {
                step = changed;
            }
            ArmTimer3(step);
        }
        a.CapDone = 0;
        p.colors.Trans[state::kTransGrid] = 0;
        RunStage(p, view);
        Timer3().SetEnabled(false);
        a.SoftPoints += step->points;
        if (a.StopCapture == 0 && a.SoftPoints < a.RecLen) {
            WaitForNextPoint(p, *step, step->points);
        }
    }

    // The restores come before the last repaint, which therefore sees the finished state and the
    // kept grid value.
    a.CapDone = 1;
    p.colors.Trans[state::kTransGrid] = keptGrid;
    a.Depth = keptDepth;
    a.SoftCaptureRunning = 0;
    views::RefreshAllViews();
    ShowCountText("1");
    ShowStatus(kCompleted);
}

} // namespace acquisition
