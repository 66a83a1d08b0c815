/*
 * Keeps the trigger's stored program and the controls that show it in step. The selected source
 * gives a level column, the current sequencer level gives a word, and the two together pick the
 * stored level that is turned into a bar position, a voltage text and a colour. The routines pass
 * results to one another through the shared program state, chiefly LevelPos, CurLevel and
 * UvPerPixel, so their order matters. Bar ranges go in before bar values, and the position must be
 * set before the level is calculated from it.
 */
#include "app/routines/setup/trigger_routines.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "app/acquisition/trigger_levels.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/busy_scope.h"
#include "app/model/channel_scale.h"
#include "app/model/model_table.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/setup/serial_trigger_panel.h"
#include "app/setup/form2.h"
#include "app/setup/serial_trigger_settings.h"
#include "app/setup/trig.h"
#include "app/setup/trigger_level.h"
#include "app/setup/trigger_program.h"
#include "app/views/form1.h"

namespace setup {

namespace {

constexpr int kMarkerMs = 3000;
constexpr int kLevelBarMax = 500;
constexpr int kThresholdMax = 160;
constexpr int kThresholdMin = 1;
constexpr int kThresholdMaxSecondBank = 166;
constexpr int kTwoLevelHardware = 2;
constexpr int kLastAnalogColumn = 3;
constexpr int kLastLogicColumn = 7; // columns 4..7 take the logic name box's colour

constexpr std::array<const char*, 4> kAnalogItems{"A1", "A2", "A3", "A4"};
constexpr std::array<const char*, 4> kSecondBoardItems{"B1A1", "B1A2", "B1A3", "B1A4"};
constexpr const char* kLogicItem = "Logic";
constexpr std::array<const char*, 2> kSlopeTexts{"+", "__"};
constexpr std::array<const char*, 3> kModeTexts{"Single", "Normal", "Auto"};

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

// The source list of the Parameters window in use.
tk::ComboBox& SourceList(Form2& f) {
    // Zero picks the first list and every other value the second, so the index stays within the
    // two lists whatever Combo7Sel holds.
    return f.Combo7[state::Program().trigger.Combo7Sel == 0 ? 0 : 1];
}

// The WordLevel column of the selected source.
int SourceColumn() {
    const state::ProgramState& p = state::Program();
    // The two-channel models list "A1", "A2", "Logic1".
    return LevelColumn(p.trigger.Trigsource, model::IsSmallModel(p.model.ModelCode));
}

// The logic source has a different number on models with two analog channels. On the others it
// stops counting as logic while laJ313mode is 1, so CurrentBarRanges has to recognise that case by
// the column instead.
bool LogicSourceSelected() {
    const state::ProgramState& p = state::Program();
    const int s = p.trigger.Trigsource;
    return p.model.AnalogCount == 2 ? s == kTwoChannelLogicWordSource
                                    : s == kLogicWordSource && p.model.laJ313mode != 1;
}

void SetRange(tk::ScrollBar& bar, int min, int max) {
    bar.SetMin(min);
    bar.SetMax(max);
}

// The two ends are sorted first because std::clamp needs its low bound not above its high one, and
// a bar may have Min above Max.
void SetClamped(tk::ScrollBar& bar, int value) {
    bar.SetValue(std::clamp(value, std::min(bar.Min(), bar.Max()), std::max(bar.Min(), bar.Max())));
}

void ReplaceFirstFour(tk::ComboBox& list) {
    for (int i = 0; i < 4; ++i) {
        list.SetList(i, kSecondBoardItems[At(i)]);
    }
}

LevelBarRanges CurrentBarRanges() {
    const state::ProgramState& p = state::Program();
    const bool expansion = p.model.laJ313mode == 1;
    // With the expansion on a four-channel model the first argument is false even for the logic
    // word. The call then returns a strip range of 0..500 and thresholds of 391, and the step
    // below narrows the strip to 0..391.
    LevelBarRanges r = LevelBarRangesFor(
        LogicSourceSelected(), p.driver.DsoShadow[dsow3::shadow::kSecondBankFlag] == 1, expansion);
    if (expansion && SourceColumn() == kLevelColumnLogic) {
        // The logic word with the expansion holds a threshold in the strip's bar too, as the
        // source choice set it.
        r.stripMax = kThresholdMaxExpansion;
    }
    return r;
}

void SetParameterBarRanges(Form2& f, const LevelBarRanges& r) {
    SetRange(f.VScroll6, 0, r.levelMax);
    for (int i = 0; i < 2; ++i) {
        if (r.thresholdMax[At(i)] > 0) {
            f.VScroll2[i].SetMax(r.thresholdMax[At(i)]);
        }
    }
}

} // namespace

// Starts from the analog case and narrows it. An analog source gets 0..500 for both level bars and
// leaves the threshold bars alone. The logic source gets a strip of 1..160, 1..166 with the second
// bank, or 1..391 with the expansion, which overrides the bank.
LevelBarRanges LevelBarRangesFor(bool logicSource, bool secondBank, bool expansion) {
    LevelBarRanges r{kLevelBarMax, 0, kLevelBarMax, {0, 0}};
    if (logicSource) {
        r.thresholdMax[0] = kThresholdMax;
        r.stripMin = kThresholdMin;
        r.stripMax = kThresholdMax;
    }
    // The strip ends at 160 here only if the logic branch ran, so this test also keeps the second
    // bank from touching an analog source, whose strip ends at 500.
    if (secondBank && r.stripMax == kThresholdMax) {
        r.stripMax = kThresholdMaxSecondBank;
        r.thresholdMax[0] = kThresholdMaxSecondBank;
    }
    if (expansion) {
        // The strip's bar holds the level position 0..500 for an analog source; only a
        // threshold takes the expansion's range.
        if (logicSource) {
            r.stripMax = kThresholdMaxExpansion;
        }
        r.thresholdMax = {kThresholdMaxExpansion, kThresholdMaxExpansion};
    }
    return r;
}

bool SourceIsLogicColumn() {
    return SourceColumn() == kLevelColumnLogic;
}

int CurrentTriggerWord() {
    const state::TriggerProgram& t = state::Program().trigProgram;
    return WordOfLevel(t, t.CurLevel);
}

// The timer is stopped before it gets its interval and started afterwards, so a call made while
// the marker is showing goes through a full stop and start.
void ShowLevelMarker() {
    tk::Timer& timer = mainwindow::MainWindow().Timer1;
    timer.SetEnabled(false);
    timer.SetInterval(kMarkerMs);
    timer.SetEnabled(true);
    state::Program().trigger.TrigMarkerOn = 1;
}

// Both hold the busy flag while they set the Parameters window's bars, so that a value moved
// into a new range or placed does not run their handlers (a threshold above the range would be
// stored clamped), and end with it lowered. The strip's bar comes last: it runs its handler
// whatever the flag, and that handler lowers the flag on its way out.
void SetTrigLevelRanges() {
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    const LevelBarRanges r = CurrentBarRanges();
    SetParameterBarRanges(Form2Window(), r);
    SetRange(mainwindow::MainWindow().VScroll5, r.stripMin, r.stripMax);
}

void SetTrigLevelRange() {
    state::ProgramState& p = state::Program();
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    const LevelBarRanges r = CurrentBarRanges();
    Form2& f = Form2Window();
    SetParameterBarRanges(f, r);
    const int k = SourceColumn();
    const int w = CurrentTriggerWord();
    // Stays empty when the source has neither an analog level nor the logic threshold, or when the
    // current level has no word. The strip's bar then gets its new range but no new value.
    std::optional<int> strip;
    if (k >= 0 && k <= kLastAnalogColumn && w >= 0) {
        const int ch = LevelChannel(k, p.trigger.trigboardsource);
        // The stored level is relative to the channel's offset, so the position is worked out from
        // both and then held to 0..500. A level that lies off the bar is shown at the nearer end.
        const int pos = std::clamp(
            PositionOfLevel(p.channels.VOffDex[At(ch)], p.trigProgram.WordLevel[At(k)][At(w)]), 0,
            kLevelBarMax);
        f.VScroll6.SetValue(pos);
        // LevelPos is written directly because the busy flag keeps the bar's handler from doing
        // it, and CalcTrigLevel below reads it.
        p.trigger.LevelPos = pos;
        strip = pos;
    } else if (k == kLevelColumnLogic) {
        // A threshold above the bars' range (set in the pod window) is shown at the range's end.
        SetClamped(f.VScroll2[0], p.trigger.v_tshd[0]);
        // LevelPos takes the stored threshold itself, not the clamped bar value. A threshold of
        // 200 on a 1..160 range shows both bars at 160 while LevelPos is 200.
        p.trigger.LevelPos = p.trigger.v_tshd[0];
        strip = p.trigger.v_tshd[0];
    }
    tk::ScrollBar& stripBar = mainwindow::MainWindow().VScroll5;
    SetRange(stripBar, r.stripMin, r.stripMax);
    if (strip) {
        SetClamped(stripBar, *strip);
    }
    CalcTrigLevel();
}

// Turns LevelPos into a level for the current word and into the readout text. Outside the analog
// columns 0..3 it returns at once, so a logic threshold is never written into WordLevel from here.
void CalcTrigLevel() {
    state::ProgramState& p = state::Program();
    const int k = SourceColumn();
    if (k < 0 || k > kLastAnalogColumn) {
        return;
    }
    const int ch = LevelChannel(k, p.trigger.trigboardsource);
    const int level = LevelOfPosition(p.channels.VOffDex[At(ch)], p.trigger.LevelPos);
    const int w = CurrentTriggerWord();
    // Without a word, or with a level outside the storable range, the old stored level stays. The
    // readout below is still written from the position.
    if (w >= 0 && level >= kStoredLevelMin && level <= kStoredLevelMax) {
        p.trigProgram.WordLevel[At(k)][At(w)] = level;
    }
    // The scale of the channel the level belongs to, the second board's while it triggers.
    int scaled = ch;
    // Leaves its result in the shared UvPerPixel, which the next line reads. Nothing that changes
    // UvPerPixel may come between the two.
    model::CalUvPerPixel(scaled);
    p.trigger.LevelText = LevelReadout(p.trigger.LevelPos, p.channels.UvPerPixel, kSignAbove);
    Form2Window().Label21.SetCaption(p.trigger.LevelText);
}

// Stores the list's slope for the trigger channel, moves CurLevel to the last trigger level and
// gives that level the slope as its edge. With nothing selected in the list the channel's earlier
// slope is kept and still written as the edge.
void SetTrigSlope() {
    state::ProgramState& p = state::Program();
    const int slope = Form2Window().Combo5.ListIndex();
    // A TrigCh beyond the slope table falls back to the table's last entry.
    const std::size_t ch = std::min<std::size_t>(p.trigger.TrigCh, state::kSlopeCodes - 1);
    if (slope == 0 || slope == 1) {
        p.channels.TrigSlop[ch] = static_cast<std::uint8_t>(slope);
        p.trigger.SlopeText = kSlopeTexts[At(slope)];
    }
    state::TriggerProgram& t = p.trigProgram;
    t.CurLevel = LastTriggerLevel(t);
    // Hardware that reports two levels has only indexes 0 and 1, so a last level of 3, for
    // instance, becomes 1 before it is used as an index.
    if (p.driver.DsoState[dsow3::state::kTriggerLevelCount] == kTwoLevelHardware &&
        t.CurLevel > 1) {
        t.CurLevel = 1;
    }
    t.LvEdge[At(t.CurLevel)] = p.channels.TrigSlop[ch];
}

void SetTrigModeText() {
    state::ProgramState& p = state::Program();
    const int capture = p.acquisition.Capture;
    // Capture values 0, 1 and 2 select the three texts in order. Any other value leaves the
    // previous text standing.
    if (capture >= 0 && capture < static_cast<int>(kModeTexts.size())) {
        p.trigger.ModeText = kModeTexts[At(capture)];
    }
}

void ApplyTrigSourceColor() {
    state::ProgramState& p = state::Program();
    state::TriggerSetup& t = p.trigger;
    const int k = SourceColumn();
    // Without a current view, or when the name box is absent, TrigColor keeps its former value and
    // the controls below are painted with that.
    if (const views::form1* view = model::ViewWindow(p.views.WinIdx)) {
        // On an analog column the box number follows the trigger board as well as the column, so
        // the colour is that of the channel really triggering.
        const int box = LevelChannel(k, t.trigboardsource);
        if (k >= 0 && k <= kLastAnalogColumn && view->Text17.Exists(box)) {
            t.TrigColor = static_cast<std::int32_t>(view->Text17[box].ForeColor());
        } else if (k > kLastAnalogColumn && k <= kLastLogicColumn && view->Text1.Exists(0)) {
            t.TrigColor = static_cast<std::int32_t>(view->Text1[0].ForeColor());
        }
    }
    Form2& f = Form2Window();
    const auto color = static_cast<tk::OleColor>(t.TrigColor);
    for (tk::Control* c : std::initializer_list<tk::Control*>{
             &f.Combo14, &f.Combo4, &f.Combo5, &f.Label21, &f.Label1[0], &f.Label1[1],
             &SourceList(f), &f.Text1, &f.Text2}) {
        c->SetForeColor(color);
    }
    p.ui.SettingsChanged = 1;
    SetTrigLevelRange();
    ShowLevelMarker();
    CalcTrigLevel();
    // The redraw comes last so that the views are drawn with the new colour, level and marker
    // flag.
    views::RefreshAllViews();
}

// Passes the shared trigger program and the logic channel enables to the two-argument function of
// the same name.
void BuildTriggerBitTable() {
    state::ProgramState& p = state::Program();
    setup::BuildTriggerBitTable(p.trigProgram, p.laGroups.ChanEnable);
}

// Serial mode is switched off in both the state and the panel before the record is cleared. The
// window's lanes are shown after the clearing, so they display the reset program.
void ClearTriggerLevels() {
    state::ProgramState& p = state::Program();
    trig& window = TrigWindow();
    p.serialTrigger.trigserialmode = 0;
    window.serialPanel->SelectMode(0);
    ClearTriggerRecord(p.trigProgram);
    window.ShowLanes();
    ClearSerialFields(p.serialTrigger);
    window.Option5_Click(1);
    // Reads the level count after the record was cleared, so the number of rows matches the reset
    // program.
    window.ShowRows(p.trigProgram.Triglevelcount);
    // The cleared lanes reach the bit table before the level tables are derived from it.
    BuildTriggerBitTable();
    acquisition::PrepareTriggerLevels();
}

// Two analog channels give A1, A2, Logic. Four give A1 to A4, plus Logic unless laJ313mode is 1.
// Eight give four names without Logic, and these read B1A1 to B1A4 while the second board
// triggers.
void FillTriggerSourceLists() {
    state::ProgramState& p = state::Program();
    const int analog = p.model.AnalogCount;
    const bool secondBoard = analog == 8 && p.trigger.trigboardsource == 1;
    const bool logicItem = analog == 4 && p.model.laJ313mode != 1;

    tk::ComboBox& words = TrigWindow().Combo3;
    words.Clear();
    words.AddItem(kAnalogItems[0]);
    words.AddItem(kAnalogItems[1]);
    if (analog == 2) {
        words.AddItem(kLogicItem);
        const int w = p.trigProgram.CurWord;
        // Logic is the third entry in this short list, so a current word that still holds the
        // longer list's logic number is converted to the two-channel one. Other words are not
        // touched.
        if (w >= 0 && w < state::kTrigWords && p.trigProgram.WordSrc[At(w)] == kLogicWordSource) {
            p.trigProgram.WordSrc[At(w)] = kTwoChannelLogicWordSource;
        }
    } else {
        words.AddItem(kAnalogItems[2]);
        words.AddItem(kAnalogItems[3]);
        if (logicItem) {
            words.AddItem(kLogicItem);
        }
    }
    // Renames entries 0..3 in place, which needs all four to exist. The flag requires eight
    // channels, so the branch above has added them.
    if (secondBoard) {
        ReplaceFirstFour(words);
    }

    tk::ComboBox& sources = Form2Window().Combo7[1];
    sources.Clear();
    for (const char* item : kAnalogItems) {
        sources.AddItem(item);
    }
    if (logicItem) {
        sources.AddItem(kLogicItem);
    }
    if (secondBoard) {
        ReplaceFirstFour(sources);
    }
}

void SwapTriggerBoard(int board) {
    state::ProgramState& p = state::Program();
    // The swap needs both the old and the new board, so trigboardsource may only be overwritten
    // after it.
    SwapLevelBanks(p.trigProgram, p.trigger.trigboardsource, board);
    p.trigger.trigboardsource = board;
}

} // namespace setup
