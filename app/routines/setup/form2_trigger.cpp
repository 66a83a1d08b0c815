// The trigger half of the Parameters window: source, level, logic threshold, slope, capture
// mode, the trigger bytes, the trigger board and "Clear Trigger".

#include <array>
#include <initializer_list>
#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/readout_routines.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/routines/model/trigger_source.h"
#include "app/setup/busy_flag.h"
#include "app/setup/control_wiring.h"
#include "app/setup/form2.h"
#include "app/setup/trig.h"
#include "app/setup/trigger_level.h"
#include "app/setup/trigger_program.h"

namespace setup {

namespace {

constexpr std::array<const char*, 2> kSlopeItems{"Positive", "Negative"};
constexpr const char* kFirstBoardItem = "Board0";
// The second item until the window is opened by the trigger window or the arrangement.
constexpr const char* kSecondBoardItem = "LA-J816P";

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

// The trigger byte as the box shows it after leaving it: "1" and "0" kept, any other of the
// first eight characters "X".
std::string NormalisedByte(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < kLaneChars; ++i) {
        shown += text[i] == '1' || text[i] == '0' ? text[i] : 'X';
    }
    return shown;
}

void ValidateByte(tk::TextBox& box) {
    if (Busy()) {
        return;
    }
    const model::BusyScope busy(model::BusyScope::Restore);
    box.SetText(NormalisedByte(box.Text()));
}

} // namespace

void Form2::PlaceTriggerDesign() {
    for (const char* item : kSlopeItems) {
        Combo5.AddItem(item);
    }
    Combo14.AddItem(kFirstBoardItem);
    Combo14.AddItem(kSecondBoardItem);
    VScroll6.SetMax(kLevelPositionZero * 2);
    Text1.SetMaxLength(kLaneChars);
    Text1.SetText(kLaneDontCare);
    Text1.SetToolTipText("Trigger word D7-D0(0,1,x)");
    Text2.SetMaxLength(kLaneChars);
    Text2.SetText(kLaneDontCare);
    Text2.SetToolTipText("Trigger word D15-D8(0,1,x)");
    // Kept hidden on every model: the high byte is stored and saved, not offered here.
    Text2.SetVisible(false);
    Label19.SetCaption("Trig ");
    Command1.SetToolTipText("Clear all trigger level to one level.");
}

void Form2::WireTriggerHandlers() {
    WireClicks(Combo7, [this](int i) { Combo7_click(i); });
    VScroll6.Change = [this] { VScroll6_Change(); };
    VScroll2.Wire(&tk::ScrollBar::Change, [this](int i) { VScroll2_Change(i); });
    Combo5.Click = [this] { Combo5_Click(); };
    Combo4.Click = [this] { Combo4_Click(); };
    Text1.Change = [this] { Text1_Change(); };
    Text2.Change = [this] { Text2_Change(); };
    Text1.Validate = [this] { Text1_Validate(); };
    Text2.Validate = [this] { Text2_Validate(); };
    Combo14.Click = [this] { Combo14_Click(); };
    Command1.Click = [this] { Command1_Click(); };
}

void Form2::Combo7_click(int Index) {
    (void)Index;
    if (Busy()) {
        return;
    }
    state::ProgramState& p = state::Program();
    state::TriggerSetup& t = p.trigger;
    tk::ComboBox& list = Combo7[t.Combo7Sel == 0 ? 0 : 1];
    // A list left without a selection (cleared and refilled by code) chose no source.
    if (list.ListIndex() < 0) {
        return;
    }
    const int s = list.ListIndex();
    t.Trigsource = s;
    mainwindow::MainWindow().VScroll7.SetValue(s);
    t.TrigCh = static_cast<std::uint8_t>(s);
    if (const int w = CurrentTriggerWord(); w >= 0) {
        p.trigProgram.WordSrc[At(w)] = t.Trigsource;
    }
    model::SetTriggerSource();
    tk::ScrollBar& strip = mainwindow::MainWindow().VScroll5;
    if (t.TrigLogic == state::kTrigLogicGroup) {
        int first = 0;
        model::ShowThresholdVolts(first);
        t.LevelPos = VScroll2[0].Value();
        strip.SetValue(t.LevelPos);
    } else {
        t.LevelPos = VScroll6.Value();
        strip.SetValue(t.LevelPos);
        CalcTrigLevel();
    }
    views::RefreshAllViews();
}

void Form2::VScroll6_Change() {
    if (Busy()) {
        return;
    }
    state::ProgramState& p = state::Program();
    ShowLevelMarker();
    p.trigger.LevelPos = VScroll6.Value();
    mainwindow::MainWindow().VScroll5.SetValue(p.trigger.LevelPos);
    CalcTrigLevel();
    views::RefreshAllViews();
    p.ui.SettingsChanged = 1;
}

void Form2::VScroll2_Change(int Index) {
    if (Busy()) {
        return;
    }
    state::ProgramState& p = state::Program();
    p.ui.SettingsChanged = 1;
    const int value = VScroll2[0].Value();
    p.trigger.v_tshd[0] = value == 0 ? 1 : value;
    p.trigger.LevelPos = p.trigger.v_tshd[0];
    mainwindow::MainWindow().VScroll5.SetValue(p.trigger.LevelPos);
    int moved = Index;
    model::ShowThresholdVolts(moved);
    views::RefreshAllViews();
}

void Form2::Combo5_Click() {
    if (Busy()) {
        return;
    }
    state::Program().ui.SettingsChanged = 1;
    mainwindow::MainWindow().VScroll6.SetValue(Combo5.ListIndex());
    SetTrigSlope();
}

void Form2::Combo4_Click() {
    if (Busy()) {
        return;
    }
    mainwindow::MainWindow().VScroll4.SetValue(Combo4.ListIndex());
    state::Program().acquisition.Capture = static_cast<std::uint8_t>(Combo4.ListIndex());
    SetTrigModeText();
}

void Form2::Text1_Change() {
    if (Busy()) {
        return;
    }
    state::ProgramState& p = state::Program();
    p.trigger.TrigWordText0 = Text1.Text();
    if (const int w = CurrentTriggerWord(); w >= 0) {
        p.trigProgram.trigword[At(w * state::kTrigLanes)] = Text1.Text();
        // The trigger window's lane box of that word shows the edit too, so that the window's
        // next store does not put the old text back.
        trig* window = TrigWindowIfLoaded();
        if (window != nullptr && p.trigProgram.CurWord == w) {
            window->Text2[0].SetText(Text1.Text());
        }
    }
    BuildTriggerBitTable();
    p.ui.SettingsChanged = 1;
}

// Like the D7-D0 box, it returns while the flag is up, so that code filling it (the settings
// reader) does not mark the settings as changed.
void Form2::Text2_Change() {
    if (Busy()) {
        return;
    }
    state::ProgramState& p = state::Program();
    p.trigger.TrigWordText1 = Text2.Text();
    BuildTriggerBitTable();
    p.ui.SettingsChanged = 1;
}

void Form2::Text1_Validate() {
    ValidateByte(Text1);
}

void Form2::Text2_Validate() {
    ValidateByte(Text2);
}

void Form2::Combo14_Click() {
    Combo14_Change();
}

// Returns while the flag is up: the settings reader shows the stored board in the list, which
// must not swap the level banks or apply the source again.
void Form2::Combo14_Change() {
    state::ProgramState& p = state::Program();
    const int board = Combo14.ListIndex();
    if (Busy() || board < 0) {
        return;
    }
    p.ui.SettingsChanged = 1;
    SwapTriggerBoard(board);
    tk::ComboBox& sources = Combo7[p.trigger.Combo7Sel == 0 ? 0 : 1];
    const bool laBoard = p.model.AnalogCount < 8 && board != 0;
    for (tk::Control* c : std::initializer_list<tk::Control*>{&Label31, &sources, &Label32}) {
        c->SetVisible(!laBoard);
    }
    if (laBoard) {
        for (tk::Control* c : std::initializer_list<tk::Control*>{
                 &Label21, &Label1[0], &Label1[1], &VScroll2[0], &VScroll2[1], &VScroll6}) {
            c->SetVisible(false);
        }
    } else {
        model::SetTriggerSource();
    }
    const state::TriggerProgram& t = p.trigProgram;
    const int w = t.CurWord;
    if (w >= 0 && w < state::kTrigWords) {
        const int s = t.WordSrc[At(w)];
        if (s >= 0 && !IsLogicWordSource(s, p.model.AnalogCount)) {
            const int ch = LevelChannel(s, p.trigger.trigboardsource);
            trig& window = TrigWindow();
            const int pos = PositionOfLevel(p.channels.VOffDex[At(ch)], t.WordLevel[At(s)][At(w)]);
            window.VScroll5.SetValue(std::clamp(pos, window.VScroll5.Min(), window.VScroll5.Max()));
        }
    }
    ApplyTrigSourceColor();
    const int kept = sources.ListIndex();
    FillTriggerSourceLists();
    sources.SetListIndex(kept);
    if (w >= 0 && w < state::kTrigWords) {
        TrigWindow().Combo3.SetListIndex(t.WordSrc[At(w)]);
    }
}

void Form2::Command1_Click() {
    ClearTriggerLevels();
}

} // namespace setup
