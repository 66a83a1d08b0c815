/*
 * Takes the program from its prepared windows to its running state. Preset values go into the
 * shared ProgramState and the controls first, then the default settings are loaded over them, then
 * the trigger level, source and bar ranges are worked out from the trigger program, then readouts
 * and views are refreshed, and last the timers start and the main window is placed. Each stage
 * builds on what the earlier ones left in the same ProgramState, so the order must be kept. The
 * small functions at the end decode the trigger tables for the trigger stage.
 */
#include "app/startup/presets.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/acquisition/channel_mirror.h"
#include "app/acquisition/instance_block.h"
#include "app/logic/la_groups.h"
#include "app/mainwindow/color_setup.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/tool_placement.h"
#include "app/routines/setup/arrange_parameters.h"
#include "app/routines/acquisition/capture_timers.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/readout_routines.h"
#include "app/routines/model/record_depth.h"
#include "app/routines/files/settings_commands.h"
#include "app/routines/model/time_base.h"
#include "app/routines/model/time_div.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/routines/model/trigger_source.h"
#include "app/setup/form2.h"
#include "app/startup/environment.h"
#include "app/startup/error_policy.h"
#include "app/startup/preset_colors.h"
#include "app/startup/startup_sequence.h"
#include "app/startup/synthetic_capture.h"
#include "app/tools/frm_fft.h"
#include "app/tools/frm_measure.h"
#include "app/views/arrange_views.h"
#include "app/views/color_scheme.h"
#include "app/views/cursor_readouts.h"
#include "app/views/form1.h"
#include "app/views/pair_colors.h"
#include "dsodriver/api/records.h"

namespace startup {

namespace {

constexpr int kCursorRows = state::kViewSlots; // Cursor rows 0..10, windows or not
// The order is that of the bars array in PresetFirstView, and PresetCursorRows picks entries 0 to
// 5 by index, so a change of order has to be made in all three places.
constexpr std::array<std::int32_t, 7> kFirstViewBars{80, 560, 320, 0, 10, 242, 0};
constexpr std::int32_t kRowsShownExpansion = 37, kRowsShownPlain = 13;
constexpr std::uint8_t kZoomStart = 5;   // "1(50 Sa/Div)"
constexpr std::uint8_t kObjectStart = 2; // "Object CurT. zoom"
constexpr int kChannelPresets = 11;      // channel codes 0..10
constexpr std::uint8_t kProbeX10 = 1, kDivStart = 3, kScale1V = 7, kCouplingDc = 1;
constexpr std::int32_t kCentreRow = 128;
constexpr std::array<int, 4> kLogicGroupCodes{36, 37, 38, 39};
constexpr std::int32_t kThresholdExpansion = 265, kThresholdUpper = 100;
constexpr int kThresholdGroups = 30; // v_tshd 0..29 take the pods' level
constexpr std::uint8_t kCaptureAuto = 2;
constexpr int kVdivLists = 4;
constexpr int kVdivStart = 3; // "1V" with the x10 probe
constexpr int kParameterX = 200, kParameterY = 420;
constexpr std::uint8_t kRateStart = 8, kRate1chStart = 5;
constexpr const char* kSettingsExtension = ".ini";
constexpr int kLevelDelayMode = 1;  // LvMode of a Delay condition
constexpr int kLogicSource = 4;     // Trigsource of the logic source
constexpr int kTwoChannelLogic = 2; // the logic source in the two-channel source list
constexpr std::array<std::uint8_t, 5> kTwoChannelModels{27, 28, 34, 38, 42};
constexpr std::int32_t kLevelOffset = 250;
constexpr std::int32_t kLevelMaxFull = 500, kLevelMaxLogic = 160, kLevelMaxWide = 166;
constexpr std::int32_t kLevelMaxExpansion = 391;
constexpr std::uint8_t kPersistOn = 255;
constexpr std::int32_t kTwoLevels = 2;
constexpr float kZoomDataScale = 1000;
constexpr double kPlacedTop = 5200; // twips, the main window of a further copy

// An index outside Wins gives nullptr, the same answer as a slot without a window, so callers need
// just one null test.
views::form1* View(const state::ProgramState& p, int v) {
    return v >= 0 && v < static_cast<int>(p.views.Wins.size())
               ? p.views.Wins[static_cast<std::size_t>(v)]
               : nullptr;
}

void PresetChannelsAndFlags(state::ProgramState& p) {
    p.views.WinIdx = 0;
    for (int i = 0; i < state::kMeasItems; ++i) {
        p.measure.CheckA1[static_cast<std::size_t>(i)] = 0;
        p.measure.CheckA2[static_cast<std::size_t>(i)] = 0;
    }
    // The names come from a default-constructed MeasureState, which keeps their start values in
    // one place, the type itself.
    p.measure.MeasName = state::MeasureState{}.MeasName;
    p.acquisition.CapDone = 1;
    state::ChannelSettings& ch = p.channels;
    for (std::size_t k = 0; k < kChannelPresets; ++k) {
        ch.P_attn[k] = kProbeX10;
        ch.VOffDex[k] = kCentreRow;
        ch.Div[k] = kDivStart;
        ch.S_val[k] = kScale1V;
        ch.Cp_val[k] = kCouplingDc;
    }
    for (int code : kLogicGroupCodes) {
        p.colors.Trans[static_cast<std::size_t>(code)] = 1;
    }
    p.views.ViewLock = 0;
}

// With laJ313mode at 1 the table leads: slots 0..29 get 265, the remaining ones 100, and the two
// bars are then set from slots 0 and 1. In other modes the bars lead: slots 0 and 1 take their
// values and the rest of the table is left alone.
void PresetThresholds(state::ProgramState& p) {
    setup::Form2& form2 = setup::Form2Window();
    std::array<std::int32_t, state::kThresholdSlots>& t = p.trigger.v_tshd;
    if (p.model.laJ313mode == 1) {
        std::fill(t.begin(), t.begin() + kThresholdGroups, kThresholdExpansion);
        std::fill(t.begin() + kThresholdGroups, t.end(), kThresholdUpper);
        form2.VScroll2[0].SetValue(t[0]);
        form2.VScroll2[1].SetValue(t[1]);
    } else {
        t[0] = form2.VScroll2[0].Value();
        t[1] = form2.VScroll2[1].Value();
    }
}

void PresetFirstView(views::form1& w) {
    tk::ScrollBar* bars[] = {&w.HScroll3, &w.HScroll5, &w.HScroll6, &w.HScroll1,
                             &w.VScroll2, &w.VScroll3, &w.VScroll1};
    for (std::size_t i = 0; i < kFirstViewBars.size(); ++i) {
        bars[i]->SetValue(kFirstViewBars[i]);
    }
    // The captions are read back from the bars, so they show what each bar holds after the
    // assignment and not the constant.
    w.Label6.SetCaption(std::to_string(w.HScroll3.Value()));
    w.Label7.SetCaption(std::to_string(w.HScroll5.Value()));
    w.Label8.SetCaption(std::to_string(w.HScroll6.Value()));
    w.Label12.SetCaption(std::to_string(w.HScroll1.Value()));
    w.Combo2.SetListIndex(kZoomStart);
    w.Combo1.SetListIndex(kObjectStart);
}

// Every cursor row 0..10; the rows without a window keep their table values only.
void PresetCursorRows(state::ProgramState& p) {
    const std::int32_t rowsShown = p.model.laJ313mode != 0 ? kRowsShownExpansion : kRowsShownPlain;
    for (int v = 0; v < kCursorRows; ++v) {
        auto& c = p.cursors.Cursor[static_cast<std::size_t>(v)];
        c[state::kCursorA] = kFirstViewBars[0];
        c[state::kCursorB] = kFirstViewBars[1];
        c[state::kCursorT] = kFirstViewBars[2];
        c[state::kScreenStart] = kFirstViewBars[3];
        views::form1* w = View(p, v);
        if (w != nullptr) {
            w->VScroll1.SetValue(0);
            // The maximum goes first so that rowsShown lies within the bar's range when it becomes
            // the value. Both are equal, so the bar starts at its end.
            w->VScroll4.SetMax(rowsShown);
            w->VScroll4.SetValue(rowsShown);
        }
        c[state::kRowsShown] = rowsShown;
        c[state::kBarV1] = kFirstViewBars[4];
        c[state::kBarV2] = kFirstViewBars[5];
        c[state::kFirstRowShown] = 0;
        // The trigger delay starts at the maximum of the window's own HScroll7. Without a window
        // there is nothing to read it from, and the entry stays as it was.
        if (w != nullptr) {
            c[state::kTrigDelay] = w->HScroll7.Max();
        }
        p.views.Zoom[static_cast<std::size_t>(v)] = kZoomStart;
        p.views.object[static_cast<std::size_t>(v)] = kObjectStart;
    }
}

// The colour table of a first run; every row's value labels take the cursor colours.
void TakeViewColors(state::ProgramState& p, views::form1* first) {
    SetPresetViewColors(p.colors);
    const auto& s = p.colors.Scolor;
    p.views.WinIdx = 0;
    // The table is complete by now; only the labels below need a window, so a missing first view
    // costs no colours in the table.
    if (first == nullptr) {
        return;
    }
    for (int i = 0; i < state::kColorTracks; ++i) {
        first->LabelV1[i].SetForeColor(s[state::kColorCursorA]);
        first->LabelV2[i].SetForeColor(s[state::kColorCursorA + 1]);
        first->LabelTrig[i].SetForeColor(s[state::kColorTrigBar]);
    }
}

void PresetParameterWindow(state::ProgramState& p) {
    setup::Form2& f = setup::Form2Window();
    f.Combo13.SetListIndex(kCouplingDc);
    f.Combo8.SetListIndex(kCouplingDc);
    f.Combo2.SetListIndex(0);
    f.Combo9.SetListIndex(0);
    f.Combo14.SetListIndex(0);
    p.acquisition.onechannel = 0;
    p.model.Mode32ch = 0;
    f.Combo11.SetListIndex(kProbeX10);
    f.Combo15.SetListIndex(kProbeX10);
    f.Combo3[0].SetListIndex(1); // "16k"
    // The capture mode is kept in three places, this list, the Capture field and the main window's
    // VScroll4, and all three have to be given the same value.
    f.Combo4.SetListIndex(kCaptureAuto);
    p.acquisition.Capture = kCaptureAuto;
    mainwindow::MainWindow().VScroll4.SetValue(kCaptureAuto);
    p.acquisition.tridelay = 0;
    // All existing volts-per-division lists get the same entry and are hidden, then the one list
    // in each set whose index equals the probe choice is shown. With Combo11 and Combo15 at 1,
    // these are Combo10[1] and Combo16[1]. The Exists tests allow for gaps in the control arrays.
    for (int k = 0; k < kVdivLists; ++k) {
        for (tk::ControlArray<tk::ComboBox>* lists : {&f.Combo10, &f.Combo16}) {
            if (lists->Exists(k)) {
                (*lists)[k].SetListIndex(kVdivStart);
                (*lists)[k].SetVisible(false);
            }
        }
    }
    if (f.Combo10.Exists(f.Combo11.ListIndex())) {
        f.Combo10[f.Combo11.ListIndex()].SetVisible(true);
    }
    if (f.Combo16.Exists(f.Combo15.ListIndex())) {
        f.Combo16[f.Combo15.ListIndex()].SetVisible(true);
    }
    f.Combo11.SetListIndex(kProbeX10);
    f.Combo15.SetListIndex(kProbeX10);
}

void PresetWindowsAndRate(state::ProgramState& p) {
    mainwindow::SetDesignColors(p.colors);
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    // The bar follows the tick of its menu entry, so the two agree from the start.
    main.sbStatusBar.SetVisible(main.mnuViewStatusBar.Checked());
    SkipOnFailure([] { views::ShowOnTop(setup::Form2Window(), kParameterX, kParameterY, true); });
    acquisition::RestartVbarTimer();
    p.views.VbarMarkerOn = 1;
    logic::SetLaChannelWidth();
    p.timebase.Rate = kRateStart;
    p.timebase.Rate1ch = kRate1chStart;
    // The list index is the Rate code itself, so the entries of this list must stay in the order
    // of the codes.
    setup::Form2Window().Combo1[0].SetListIndex(p.timebase.Rate);
    model::ArrangeParameterWindow();
    p.channels.SelChan = 0;
}

// Gives the trigger controls the colour of the first analog line. The table must be filled before
// the call, which SetPresets ensures by running TakeViewColors earlier. Of the Combo7 lists, only
// the one chosen by Combo7Sel is coloured.
void ColorTriggerControls(const state::ColorTable& colors) {
    setup::Form2& f = setup::Form2Window();
    const tk::OleColor a1 = colors.Scolor[state::kColorLine0];
    tk::Control* controls[] = {&f.Label21, &f.Label1[0], &f.Label1[1], &f.Combo4,
                               &f.Combo5,  &f.Text1,     &f.Text2};
    for (tk::Control* c : controls) {
        c->SetForeColor(a1);
    }
    const int sel = state::Program().trigger.Combo7Sel;
    if (f.Combo7.Exists(sel)) {
        f.Combo7[sel].SetForeColor(a1);
    }
}

// The model fields must be known by now: laJ313mode selects the threshold and row presets, while
// AnalogCount and ModelCode are passed on to fill the capture buffer. PresetCursorRows follows
// PresetFirstView because it also writes to the first window's bars.
void SetPresets(state::ProgramState& p) {
    PresetChannelsAndFlags(p);
    SkipOnFailure([&] { PresetThresholds(p); });
    views::form1* first = View(p, 0);
    if (first != nullptr) {
        PresetFirstView(*first);
    }
    PresetCursorRows(p);
    TakeViewColors(p, first);
    SkipOnFailure([&] { PresetParameterWindow(p); });
    SkipOnFailure([&] { PresetWindowsAndRate(p); });
    FillAnalogMidScale(p.data, p.model.AnalogCount);
    FillLogicStaircase(p.data, p.model.ModelCode);
    SkipOnFailure([&] { ColorTriggerControls(p.colors); });
}

void LoadSettingsAndLayout(state::ProgramState& p) {
    p.files.DataFileName = std::string(kSettingsBase) + kSettingsExtension;
    SkipOnFailure([] { files::LoadDefaultSettingsAtStart(); });
    // The presets already made this call once; it is repeated because the settings have been
    // loaded since.
    SkipOnFailure([] { logic::SetLaChannelWidth(); });
    SkipOnFailure([] { views::SetParameterCaptions(); });
    SkipOnFailure([] { views::ArrangeTimingViews(0); });
    if (p.model.AnalogCount == state::kAnalogChannels) {
        mainwindow::DsoQ7& main = mainwindow::MainWindow();
        // The tick is cleared first and the click handler is then called directly, so the handler
        // starts from an unticked entry.
        main.munTiming[1].SetChecked(false);
        main.munTiming_Click(1);
    }
}

// The level-range rule: the parts named in `parts` ("R1".."R5" as 1..5), in that order.
void ApplyLevelRanges(const state::ProgramState& p, std::initializer_list<int> parts) {
    setup::Form2& f = setup::Form2Window();
    tk::ScrollBar& level = f.VScroll6;
    tk::ScrollBar& strip = mainwindow::MainWindow().VScroll5;
    const bool expansion = p.model.laJ313mode == 1;
    // Brings the main window's strip to 1..160, raises the lower end of the level bar to 1 and
    // limits the first threshold bar to 160.
    const auto logicRange = [&] {
        f.VScroll2[0].SetMax(kLevelMaxLogic);
        level.SetMin(1);
        strip.SetMax(kLevelMaxLogic);
        strip.SetMin(1);
    };
    // The parts overwrite each other's limits, so their order decides the result. With four analog
    // channels, Trigsource 4, laJ313mode 0 and the second bank flag at 1, the order 1 to 5 takes
    // the strip's maximum to 500, then 160, then 166, where it stays.
    for (int part : parts) {
        switch (part) {
        case 1:
            level.SetMax(kLevelMaxFull);
            strip.SetMax(kLevelMaxFull);
            level.SetMin(0);
            strip.SetMin(0);
            break;
        case 2:
            if ((p.model.AnalogCount == 4 || p.model.AnalogCount == 8) &&
                p.trigger.Trigsource == kLogicSource && !expansion) {
                logicRange();
            }
            break;
        case 3:
            if (p.model.AnalogCount == 2 && p.trigger.Trigsource == kTwoChannelLogic) {
                logicRange();
            }
            break;
        case 4:
            // A logic range is recognised by the strip's maximum of 160, so this part has an
            // effect only after part 2 or 3 has set it.
            if (strip.Max() == kLevelMaxLogic &&
                p.driver.DsoShadow[dsow3::shadow::kSecondBankFlag] == 1) {
                strip.SetMax(kLevelMaxWide);
                f.VScroll2[0].SetMax(kLevelMaxWide);
            }
            break;
        default:
            if (expansion) {
                strip.SetMax(kLevelMaxExpansion);
                f.VScroll2[0].SetMax(kLevelMaxExpansion);
                f.VScroll2[1].SetMax(kLevelMaxExpansion);
            }
            break;
        }
    }
}

void SetUpTrigger(state::ProgramState& p) {
    state::TriggerProgram& t = p.trigProgram;
    // CurLevel has to be set before CurrentLevelWord is asked, as that function looks up the word
    // through it.
    t.CurLevel = LastTriggerLevel(t, p.driver.DsoState[dsow3::state::kTriggerLevelCount]);
    setup::Form2& f = setup::Form2Window();
    // A level without a word leaves source, word box and level as they were.
    if (const std::optional<int> w = CurrentLevelWord(t)) {
        p.trigger.Trigsource = TriggerSourceOf(t, *w, p.model.ModelCode);
        p.trigger.TrigCh = static_cast<std::uint8_t>(p.trigger.Trigsource);
        if (f.Combo7.Exists(p.trigger.Combo7Sel)) {
            f.Combo7[p.trigger.Combo7Sel].SetListIndex(p.trigger.TrigCh);
        }
        ApplyLevelRanges(p, {2, 5, 3});
        // The trigword table is flat with kTrigLanes entries for each word, so this index is the
        // word's first lane.
        f.Text1.SetText(t.trigword[static_cast<std::size_t>(*w * state::kTrigLanes)]);
        // This test also guards the indexing below: it is true only for sources 0..3, so src can
        // select a row of WordLevel and an entry of VOffDex.
        if (AnalogSource(t, *w, p.model.AnalogCount)) {
            const auto src = static_cast<std::size_t>(t.WordSrc[static_cast<std::size_t>(*w)]);
            // The level is stored as a row and shown relative to the channel's position, with 250
            // as the bar value for no distance. A WordLevel of 140 on a channel at 128 gives 140 -
            // 128 + 250 = 262.
            p.trigger.LevelPos = t.WordLevel[src][static_cast<std::size_t>(*w)] -
                                 p.channels.VOffDex[src] + kLevelOffset;
            mainwindow::MainWindow().VScroll5.SetValue(p.trigger.LevelPos);
            f.VScroll6.SetValue(p.trigger.LevelPos);
        }
    }
    views::form1* first = View(p, 0);
    if (first != nullptr) {
        const int item = first->Combo2.ListIndex();
        // ItemData holds thousandths, so 2000 would mean 2 pixels per sample. With no entry
        // selected the scale becomes 0.
        const float px =
            item >= 0 ? static_cast<float>(first->Combo2.ItemData(item)) / kZoomDataScale : 0;
        // The clamp keeps the index inside the view slots whatever WinLast holds, and the first
        // view's scale is written at least once.
        for (int v = 0; v <= std::clamp(p.views.WinLast, 0, state::kMaxViews - 1); ++v) {
            p.views.PxPerSample[static_cast<std::size_t>(v)] = px;
        }
    }
    p.views.WinIdx = 0;
    p.views.Persist = mainwindow::MainWindow().timingpersistence.Checked() ? kPersistOn : 0;
    // Part 1 opens the full range again before the narrower rules are applied, so the final limits
    // do not depend on those set above. This call also covers a level without a word, for which
    // the block above is skipped.
    ApplyLevelRanges(p, {1, 2, 3, 4, 5});
}

// Expects the trigger source, level and ranges from SetUpTrigger. Colours, rate, trigger and zoom
// are brought up to date before RefreshAllViews, so that the redraw works with finished values.
void RunInitialisationChain(state::ProgramState& p) {
    views::ApplyColorScheme();
    model::ApplySampleRate();
    setup::ShowChannelPairNames();
    views::ShowPairColors();
    model::RefreshForm2Readouts();
    model::RefreshPosAndTrigReadouts();
    model::ShowPairPositions();
    model::SetTriggerSource();
    setup::SetTrigLevelRange();
    // A logic group trigger is set by a threshold and so shows the volts of pod 0; other kinds
    // have their trigger level calculated instead.
    if (p.trigger.TrigLogic == state::kTrigLogicGroup) {
        int pod = 0;
        model::ShowThresholdVolts(pod);
    } else {
        setup::CalcTrigLevel();
    }
    setup::SetTrigSlope();
    setup::SetTrigModeText();
    p.views.WinIdx = 0;
    model::SetZoomFactor();
    model::SetTimeDivCaptions();
    if (views::form1* first = View(p, 0)) {
        model::SetPosVoltCaption(first->VScroll2.Value(), first->Label9);
        model::SetPosVoltCaption(first->VScroll3.Value(), first->Label10);
    }
    views::RefreshCursorReadouts();
    model::ShowVbarReadouts();
    // Set to 0 again so that the redraw does not depend on which view the readout calls left
    // current.
    p.views.WinIdx = 0;
    views::RefreshAllViews();
    model::ApplyBufDepth();
}

void Complete(state::ProgramState& p) {
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    // The timers are enabled only here, once presets, settings and the first redraw are done, so
    // that their ticks do not meet half-prepared state.
    main.Timer1.SetEnabled(true);
    acquisition::EnableCaptureTimers();
    SkipOnFailure([] { tools::FftWindow().SetFFtZoom(); });
    p.ui.BusyFlag = 0;
    p.views.WinIdx = 0;
    // Asks for the window only if it is loaded, which avoids creating one merely to unload it.
    if (mainwindow::Color* color = mainwindow::ColorWindowIfLoaded()) {
        color->Unload();
    }
    // The earlier stages used the Parameters window whether or not it was wanted on screen. If
    // neither of its menu entries is ticked it is unloaded here, and BusyFlag is cleared once more
    // after the rate list has been filled.
    if (!main.Parameter_window[0].Checked() && !main.Parameter_window[1].Checked()) {
        setup::Form2Window().Unload();
        SkipOnFailure([] { model::FillRateList(); });
        p.ui.BusyFlag = 0;
    }
    // Either trigger board starts from the levels just loaded.
    p.trigProgram.WordLevelSave.fill(p.trigProgram.WordLevel);
    acquisition::SharedInstanceBlock& block = acquisition::InstanceBlock();
    // A copy that holds no slot (all ten were taken) counts as a further copy: it publishes
    // nothing and stands below the first copy's window.
    if (block.FirstCopy()) {
        main.SetTop(0);
        acquisition::PublishChannelSettings(block, p.channels, p.acquisition);
    } else {
        // The normal state comes before Move so that position and size apply to the window in that
        // state.
        main.SetWindowState(tk::WindowState::Normal);
        main.Move(0, kPlacedTop, main.Width(), main.Height());
    }
}

} // namespace

// The scan runs through all levels, so the last match wins, and 0 is returned if there is none. A
// trigseq of 1, 2, 3 followed by zeros gives 2, or 1 if the third level is a Delay; with two
// hardware levels the 2 is cut to 1.
std::int32_t LastTriggerLevel(const state::TriggerProgram& t, std::int32_t triggerLevels) {
    std::int32_t level = 0;
    for (int L = 0; L < state::kTrigWords; ++L) {
        const auto i = static_cast<std::size_t>(L);
        if (t.trigseq[i] != 0 && t.LvMode[i] != kLevelDelayMode) {
            level = L;
        }
    }
    if (triggerLevels == kTwoLevels && level > 1) {
        level = 1;
    }
    return level;
}

// Entries of trigseq count words from 1, with 0 for no word: 3 gives word 2, while 0 becomes -1
// and returns none. CurLevel is checked before it is used as an index.
std::optional<int> CurrentLevelWord(const state::TriggerProgram& t) {
    if (t.CurLevel < 0 || t.CurLevel >= state::kTrigWords) {
        return std::nullopt;
    }
    const int word = t.trigseq[static_cast<std::size_t>(t.CurLevel)] - 1;
    if (word < 0 || word >= state::kTrigWords) {
        return std::nullopt;
    }
    return word;
}

// The word must be a valid index, such as a result of CurrentLevelWord. For model code 27, sources
// 4 and 5 both become 2; on a model outside the list they are returned unchanged.
std::int32_t TriggerSourceOf(const state::TriggerProgram& t, int word, std::uint8_t modelCode) {
    const std::int32_t source = t.WordSrc[static_cast<std::size_t>(word)];
    const bool twoChannels = std::find(kTwoChannelModels.begin(), kTwoChannelModels.end(),
                                       modelCode) != kTwoChannelModels.end();
    if (twoChannels && (source == kLogicSource || source == kLogicSource + 1)) {
        return kTwoChannelLogic;
    }
    return source;
}

// Takes the source as stored in WordSrc, before TriggerSourceOf maps it. With two analog channels,
// sources 0 and 1 pass and 2 does not.
bool AnalogSource(const state::TriggerProgram& t, int word, int analogCount) {
    const std::int32_t source = t.WordSrc[static_cast<std::size_t>(word)];
    return source >= 0 && source < kLogicSource && source < analogCount;
}

// Complete comes last because it may unload the Parameters window, which the stages before it read
// and write.
void SetPresetsAndInitialise(state::ProgramState& p) {
    SetPresets(p);
    LoadSettingsAndLayout(p);
    SkipOnFailure([&] { SetUpTrigger(p); });
    SkipOnFailure([&] { RunInitialisationChain(p); });
    Complete(p);
}

} // namespace startup
