// The toolbar's parameter strip: boxes that open the Parameters window and bars that change
// the pair's volts/div and positions, the trigger level, source and slope, the sample rate and
// the capture mode, each mirrored into the Parameters window.
#include <algorithm>
#include <array>
#include <cstdint>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/form_font.h"
#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/readout_routines.h"
#include "app/routines/model/time_base.h"
#include "app/routines/model/time_div.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/routines/model/trigger_source.h"
#include "app/setup/form2.h"
#include "app/views/cursor_readouts.h"

namespace mainwindow {

namespace {

constexpr double kBarTop = 0, kBarHeight = 375;
// Every box has one height. The slope box was designed taller (375): Qt centres a box's caption,
// so it showed its caption lower than its neighbours'.
constexpr double kBoxTop = 10, kBoxHeight = 288;
constexpr double kStripHeight = 390;
constexpr int kMarkerMs = 3000;
constexpr int kWideItem = 1;
constexpr int kAnalogSourcesLast = 3;       // sources 0..3 are analog on the larger models
constexpr int kLogicSource = 4;             // Trigsource of the logic group, larger models
constexpr int kTwoChannelLogicSource = 2;   // Trigsource of the logic group, two channels
constexpr int kTwoChannelSourceMax = 2;     // VScroll7's maximum on two-channel models
constexpr std::int32_t kLastListItem = 255; // rate items are bytes

// The pointer to member lets a constant table name a control of a window that does not exist yet;
// BuildStrip resolves it against its own window. A null toolTip also means that the box gets no
// click handler.
struct BoxDesign {
    tk::TextBox DsoQ7::*box;
    double left, width;
    const char* toolTip;
};

struct BarDesign {
    tk::ScrollBar DsoQ7::*bar;
    double left, width;
    std::int32_t min, max, value;
};

constexpr std::array<BoxDesign, 9> kBoxes{{
    {&DsoQ7::Text21, 2300, 1600, nullptr},
    {&DsoQ7::Text22, 3950, 700, nullptr},
    {&DsoQ7::Text1, 4700, 570, "Voltage scale"},
    {&DsoQ7::Text2, 5940, 492, "Position"},
    {&DsoQ7::Text3, 7040, 450, "Trigger level"},
    {&DsoQ7::Text4, 7880, 372, "Trigger source"},
    {&DsoQ7::Text5, 8720, 372, "Clock rate"},
    {&DsoQ7::Text6, 9560, 500, "Capture mode"},
    {&DsoQ7::Text7, 10440, 400, "Trigger slop"},
}};

constexpr std::int32_t kBarDefaultMax = 32767;
constexpr std::array<BarDesign, 7> kBars{{
    {&DsoQ7::VScroll1, 5300, 255, 0, 8, 3},
    {&DsoQ7::VScroll2, 5550, 255, 0, 8, 3},
    {&DsoQ7::VScroll5, 7500, 250, 0, 500, 128},
    {&DsoQ7::VScroll7, 8190, 375, 0, 2, 0},
    {&DsoQ7::VScroll8, 9050, 375, 0, kBarDefaultMax, 0},
    {&DsoQ7::VScroll4, 10050, 255, 0, 2, 0},
    {&DsoQ7::VScroll6, 10850, 255, 0, 1, 0},
}};
constexpr std::array<double, 2> kPositionBarLeft{6400, 6650};
constexpr double kPositionBarWidth = 255;
// The centre is the exact middle of the range: (3 + 253) / 2 = 128.
constexpr std::int32_t kPositionMin = 3, kPositionMax = 253, kPositionCentre = 128;

// The limits go in before the value, so that the value is set against the new range and not
// against the one the bar had before.
void SetRange(tk::ScrollBar& bar, std::int32_t min, std::int32_t max, std::int32_t value) {
    bar.SetMin(min);
    bar.SetMax(max);
    bar.SetValue(value);
}

// Switching the timer off and on starts the full interval again. A second call 2 seconds after the
// first moves the tick to 5 seconds from the start instead of 3, so the marker stays on while the
// level keeps changing.
void RestartMarker(tk::Timer& timer) {
    timer.SetEnabled(false);
    timer.SetInterval(kMarkerMs);
    timer.SetEnabled(true);
    state::Program().trigger.TrigMarkerOn = 1;
}

// Selects `index` in a list of the Parameters window; its own click handling runs.
void SelectIn(tk::ComboBox& list, std::int32_t index) {
    list.SetListIndex(index);
}

} // namespace

// Applies the design tables to the strip and wires it. Every box is locked, so values are changed
// through the bars or the Parameters window and not by typing.
void DsoQ7::BuildStrip() {
    Toolbar1.SetHeight(kStripHeight);
    UseFormFont(*Toolbar1.Surface());
    for (const BoxDesign& d : kBoxes) {
        tk::TextBox& box = this->*d.box;
        box.Move(d.left, kBoxTop, d.width, kBoxHeight);
        box.SetLocked(true);
        box.SetBackColor(tk::kSysMenuBar);
        if (d.toolTip != nullptr) {
            box.SetToolTipText(d.toolTip);
            box.Click = [this] { StripBox_Click(); };
        }
    }
    for (const BarDesign& d : kBars) {
        tk::ScrollBar& bar = this->*d.bar;
        bar.Move(d.left, kBarTop, d.width, kBarHeight);
        SetRange(bar, d.min, d.max, d.value);
    }
    // The two position bars form a control array whose index is passed on as the channel. They are
    // loaded here and so must exist before Wire is called on the array below.
    for (int i = 0; i < 2; ++i) {
        tk::ScrollBar& bar = VScroll3.Load(i, Toolbar1, Qt::Vertical);
        bar.Move(kPositionBarLeft[static_cast<std::size_t>(i)], kBarTop, kPositionBarWidth,
                 kBarHeight);
        SetRange(bar, kPositionMin, kPositionMax, kPositionCentre);
    }
    // Wired after the ranges are set; otherwise the starting values would run these handlers and
    // reach into the Parameters window during construction.
    VScroll1.Change = [this] { VScroll1_Change(); };
    VScroll2.Change = [this] { VScroll2_Change(); };
    VScroll3.Wire(&tk::ScrollBar::Change, [this](int i) { VScroll3_Change(i); });
    VScroll4.Change = [this] { VScroll4_Change(); };
    VScroll5.Change = [this] { VScroll5_Change(); };
    VScroll6.Change = [this] { VScroll6_Change(); };
    VScroll7.Change = [this] { VScroll7_Change(); };
    VScroll8.Change = [this] { VScroll8_Change(); };
}

void DsoQ7::VScroll1_Change() {
    {
        const model::BusyScope busy(model::BusyScope::LowerAtEnd);
        setup::Form2Window().setdisdiv(VScroll1.Value());
    }
    views::RefreshAllViews();
}

void DsoQ7::VScroll2_Change() {
    {
        const model::BusyScope busy(model::BusyScope::LowerAtEnd);
        setup::Form2Window().setdisdiv1(VScroll2.Value());
    }
    views::RefreshAllViews();
}

// Calls no redraw itself and leaves all effects of the new position to ApplyChannelOffset.
void DsoQ7::VScroll3_Change(int index) {
    int pos = VScroll3[index].Value();
    model::ApplyChannelOffset(pos, index);
}

void DsoQ7::VScroll4_Change() {
    state::ProgramState& p = state::Program();
    SelectIn(setup::Form2Window().Combo4, VScroll4.Value());
    // Written after the list's own click handling has run, so the bar's value is the one that
    // stands. The bar runs from 0 to 2, which fits the byte.
    p.acquisition.Capture = static_cast<std::uint8_t>(VScroll4.Value());
    setup::SetTrigModeText();
    views::RefreshAllViews();
}

// One bar serves two purposes: the trigger level for an analog source, and threshold 0 for the
// logic group. LevelPos is stored first because both helpers below read it.
void DsoQ7::VScroll5_Change() {
    state::ProgramState& p = state::Program();
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    setup::Form2& f = setup::Form2Window();
    p.trigger.LevelPos = VScroll5.Value();
    const auto setThreshold = [&] {
        f.VScroll2[0].SetValue(p.trigger.LevelPos);
        p.trigger.v_tshd[0] = p.trigger.LevelPos;
        int first = 0;
        model::ShowThresholdVolts(first);
    };
    // CalcTrigLevel takes no arguments, so the level and the Parameters window's bar have to be up
    // to date before it is called.
    const auto setLevel = [&] {
        f.VScroll6.SetValue(p.trigger.LevelPos);
        setup::CalcTrigLevel();
    };
    // The source bar's maximum tells the models apart. With a maximum above 2, sources 0 to 3 set
    // the level and source 4 sets the threshold; a higher source changes LevelPos alone. With a
    // maximum of 2, source 2 sets the threshold, while 0 and 1 set the level and also restart the
    // marker.
    if (VScroll7.Max() > kTwoChannelSourceMax) {
        if (VScroll7.Value() <= kAnalogSourcesLast) {
            setLevel();
        } else if (p.trigger.Trigsource == kLogicSource) {
            setThreshold();
        }
    } else if (p.trigger.Trigsource == kTwoChannelLogicSource) {
        setThreshold();
    } else {
        RestartMarker(Timer1);
        setLevel();
    }
    views::RefreshAllViews();
    p.ui.SettingsChanged = 1;
}

void DsoQ7::VScroll6_Change() {
    state::Program().ui.SettingsChanged = 1;
    SelectIn(setup::Form2Window().Combo5, VScroll6.Value());
    setup::SetTrigSlope();
    views::RefreshAllViews();
}

void DsoQ7::VScroll7_Change() {
    state::ProgramState& p = state::Program();
    p.ui.SettingsChanged = 1;
    // Stored before the list is selected and before SetTriggerSource, which takes no argument and
    // so cannot be told the new source by this call.
    p.trigger.Trigsource = VScroll7.Value();
    setup::Form2& f = setup::Form2Window();
    // Combo7Sel may name a list that is not loaded. The selection is then skipped, but the source
    // still takes effect.
    if (f.Combo7.Exists(p.trigger.Combo7Sel)) {
        SelectIn(f.Combo7[p.trigger.Combo7Sel], VScroll7.Value());
    }
    model::SetTriggerSource();
    views::RefreshAllViews();
}

void DsoQ7::VScroll8_Change() {
    state::ProgramState& p = state::Program();
    // The handler sets its own bar further down, which can call it again. With the busy flag
    // raised by the scope below, that nested call ends here.
    if (p.ui.BusyFlag == state::kBusy) {
        return;
    }
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    p.ui.SettingsChanged = 1;
    // The value is limited before it is narrowed to a byte: 300 becomes 255 and -1 becomes 0.
    // Without the limit, 256 would wrap round to 0 and select the first rate.
    const auto item = static_cast<std::uint8_t>(
        std::clamp<std::int32_t>(std::min(VScroll8.Value(), VScroll8.Max()), 0, kLastListItem));
    // One-channel operation keeps its rate in a separate entry, so switching modes does not
    // overwrite the other mode's choice.
    if (p.acquisition.onechannel != 0) {
        p.timebase.Rate1ch = item;
    } else {
        p.timebase.Rate = item;
    }
    // Puts the limited value back in the bar, and the list is then selected from the bar, so the
    // bar, the list and the stored rate agree.
    VScroll8.SetValue(item);
    SelectIn(setup::Form2Window().Combo1[0], VScroll8.Value());
    model::ApplySampleRate();
    model::SetTimeDivCaptions();
    views::RefreshCursorReadouts();
    views::RefreshAllViews();
}

// Does nothing while either layout of the Parameters window is checked. Otherwise it sets the mark
// itself and calls Parameter_window1 directly, because the click handler would invert the mark
// again and hide the window.
void DsoQ7::StripBox_Click() {
    if (!Parameter_window[0].Checked() && !Parameter_window[1].Checked()) {
        Parameter_window[kWideItem].SetChecked(true);
        Parameter_window1(kWideItem);
    }
}

} // namespace mainwindow
