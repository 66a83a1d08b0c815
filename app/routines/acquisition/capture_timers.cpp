#include "app/routines/acquisition/capture_timers.h"

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"

namespace acquisition {

namespace {

constexpr int kVbarShownMs = 10000;

// A timer that waits to be armed, with its tick handler.
tk::Timer& DisarmedTimer(tk::Timer& timer, void (*tick)()) {
    timer.SetInterval(0);
    timer.SetEnabled(false);
    timer.Tick = tick;
    return timer;
}

// A one-shot marker timer's end: the timer stops and the views are painted without the marker.
void EndMarker(tk::Timer& timer) {
    timer.SetInterval(0);
    timer.SetEnabled(false);
}

} // namespace

tk::Timer& Timer2() {
    static tk::Timer timer;
    static tk::Timer& armed = DisarmedTimer(timer, Timer2_Timer);
    return armed;
}

tk::Timer& Timer3() {
    static tk::Timer timer;
    static tk::Timer& armed = DisarmedTimer(timer, Timer3_Timer);
    return armed;
}

void RestartVbarTimer() {
    tk::Timer& timer = Timer2();
    timer.SetEnabled(false);
    timer.SetInterval(kVbarShownMs);
    timer.SetEnabled(true);
}

void EnableCaptureTimers() {
    Timer2().SetEnabled(true);
    Timer3().SetEnabled(true);
}

void Timer1_Timer() {
    state::Program().trigger.TrigMarkerOn = 0;
    EndMarker(mainwindow::MainWindow().Timer1);
    views::RefreshAllViews();
}

void Timer2_Timer() {
    state::Program().views.VbarMarkerOn = 0;
    views::RefreshAllViews();
    EndMarker(Timer2());
}

void Timer3_Timer() {
    state::AcquisitionSettings& a = state::Program().acquisition;
    a.TriggerTimeout = 1;
    if (a.SoftCaptureRunning == 1) {
        Timer3().SetEnabled(false);
    }
}

} // namespace acquisition
