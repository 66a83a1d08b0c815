// The trigger window's word area: word selection, source, analog level, trigger board, BNC
// jack, and the group editor.

#include <algorithm>
#include <string>

#include "app/logic/group_setup_window.h"
#include "app/model/busy_scope.h"
#include "app/model/channel_scale.h"
#include "app/model/model_table.h"
#include "app/model/state/program_state.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/busy_flag.h"
#include "app/setup/control_wiring.h"
#include "app/setup/form2.h"
#include "app/setup/group_to_word.h"
#include "app/setup/trig.h"
#include "app/setup/trigger_level.h"
#include "app/setup/trigger_program.h"
#include "toolkit/text/conversions.h"

namespace setup {

namespace {

constexpr int kGroupLanes = 8; // lanes 0..7 are cleared before a group conversion

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

bool ValidWord(int w) {
    return w >= 0 && w < state::kTrigWords;
}

// The group tables are flat, with all words of one row together: row 2 of word 5 is at 2 *
// kGroupEditWords + 5.
std::size_t GroupCell(int row, int word) {
    return At(row * state::kGroupEditWords + word);
}

// Lanes from 8 up keep their text, so a group conversion does not touch what was entered there.
void ClearGroupLanes(state::TriggerProgram& t, int w) {
    for (int lane = 0; lane < kGroupLanes; ++lane) {
        t.trigword[At(w * state::kTrigLanes + lane)] = kLaneDontCare;
    }
}

} // namespace

void trig::WireWordHandlers() {
    Combo1.Click = [this] { Combo1_Click(); };
    Combo3.Click = [this] { Combo3_Click(); };
    VScroll5.Change = [this] { VScroll5_Change(); };
    Combo14.Click = [this] { Combo14_Click(); };
    Combo13.Click = [this] { Combo13_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Option5.Wire(&tk::OptionButton::Click, [this](int i) { Option5_Click(i); });
    VScroll1.Change = [this] { VScroll1_Change(); };
    WireClicks(Combo4, [this](int i) { Combo4_Click(i); });
    Text1.Wire(&tk::TextBox::Change, [this](int i) { Text1_Change(i); });
    Option1.Wire(&tk::OptionButton::Click, [this](int i) { Option1_Click(i); });
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
}

// Moves the level bar to the current word's stored level. Sources without a level of their own are
// ignored, as they have no row in WordLevel.
void trig::ShowWordLevel(int source) {
    const state::ProgramState& p = state::Program();
    const int w = p.trigProgram.CurWord;
    if (!ValidWord(w) || source < 0 || source >= kAnalogWordSources) {
        return;
    }
    // The offset belongs to a channel that depends on the trigger board as well as the source,
    // while the level is filed under the source alone.
    const int ch = LevelChannel(source, p.trigger.trigboardsource);
    const int pos =
        PositionOfLevel(p.channels.VOffDex[At(ch)], p.trigProgram.WordLevel[At(source)][At(w)]);
    // A level beyond the bar stops at its nearest end. If the bar moves, VScroll5_Change runs and
    // stores the level of the position reached.
    VScroll5.SetValue(std::clamp(pos, VScroll5.Min(), VScroll5.Max()));
}

void trig::Combo1_Click() {
    state::ProgramState& p = state::Program();
    state::TriggerProgram& t = p.trigProgram;
    if (!ValidWord(Combo1.ListIndex())) {
        return;
    }
    {
        const model::BusyScope busy(model::BusyScope::Restore);
        // The boxes still show the word being left, so they are stored before CurWord changes.
        // Going from Word0 to Word1 saves into Word0 and then loads Word1; the other order would
        // copy Word0's lanes into Word1.
        StoreLanes();
        t.CurWord = Combo1.ListIndex();
        ShowLanes();
        const int source = t.WordSrc[At(t.CurWord)];
        SelectOrNone(Combo3, source);
        if (source >= 0 && !IsLogicWordSource(source, p.model.AnalogCount)) {
            ShowWordLevel(source);
        }
        // Called directly because two words can share a bar position. The bar then raises no
        // change, and the readout would still show the voltage of the previous word.
        VScroll5_Change();
        SetTrigFormMode();
    }
    p.ui.BusyFlag = 0;
}

// Stores the source for the word being edited, then sets the trigger source from the current
// level's word, which may be a different one.
void trig::Combo3_Click() {
    state::ProgramState& p = state::Program();
    state::TriggerProgram& t = p.trigProgram;
    const int index = Combo3.ListIndex();
    // Other windows refill and select this list while the window is hidden; only a choice in
    // the shown window sets a source.
    if (Busy() || !Visible() || index < 0 || !ValidWord(t.CurWord)) {
        return;
    }
    t.WordSrc[At(t.CurWord)] = index;
    if (!IsLogicWordSource(index, p.model.AnalogCount)) {
        ShowWordLevel(index);
    }
    VScroll5_Change();
    SetTrigFormMode();

    // A current level without a word is given Word0, so that there is a source to trigger from.
    if (WordOfLevel(t, t.CurLevel) < 0 && t.CurLevel >= 0 && t.CurLevel < state::kTrigWords) {
        t.trigseq[At(t.CurLevel)] = 1;
    }
    const int word = WordOfLevel(t, t.CurLevel);
    // This still happens when CurLevel lies outside the table, since the step above then left it
    // alone. The word keeps its new source and the trigger setup stays as it was.
    if (word < 0) {
        return;
    }
    int source = t.WordSrc[At(word)];
    // On small models both indexes are turned into one logic source for the trigger setup; WordSrc
    // keeps the index that was chosen.
    if (model::IsSmallModel(p.model.ModelCode) && (source == 4 || source == 5)) {
        source = kTwoChannelLogicWordSource;
    }
    // Trigsource takes the source as it is, while TrigCh is limited because it is a byte and
    // indexes the slope table.
    p.trigger.Trigsource = source;
    p.trigger.TrigCh = static_cast<std::uint8_t>(std::clamp(source, 0, state::kSlopeCodes - 1));
    Form2& f2 = Form2Window();
    SelectOrNone(f2.Combo7[p.trigger.Combo7Sel == 0 ? 0 : 1], source);
    SetTrigLevelRanges();
    CalcTrigLevel();
}

// Turns the bar's position into the current word's level and updates the marker and the readout.
// Logic words leave at the source test, so callers may run it for any word.
void trig::VScroll5_Change() {
    state::ProgramState& p = state::Program();
    state::TriggerProgram& t = p.trigProgram;
    if (!ValidWord(t.CurWord)) {
        return;
    }
    const int source = t.WordSrc[At(t.CurWord)];
    if (source < 0 || IsLogicWordSource(source, p.model.AnalogCount) ||
        source >= kAnalogWordSources) {
        return;
    }
    const int ch = LevelChannel(source, p.trigger.trigboardsource);
    const int position = VScroll5.Value();
    // The level is limited before storing, since the channel's offset can carry a position past
    // the range a word level may have.
    t.WordLevel[At(source)][At(t.CurWord)] = std::clamp(
        LevelOfPosition(p.channels.VOffDex[At(ch)], position), kWordLevelMin, kWordLevelMax);
    ShowLevelMarker();
    // The scale of the channel the level belongs to, the second board's while it triggers.
    int scaled = ch;
    model::CalUvPerPixel(scaled);
    Label6.SetCaption(LevelReadout(position, p.channels.UvPerPixel, kSignAbovePlus));
}

// The board is swapped first because the channel and offset behind a word's level depend on it;
// the bar is then moved to suit.
void trig::Combo14_Click() {
    state::ProgramState& p = state::Program();
    const int board = Combo14.ListIndex();
    if (board < 0) {
        return;
    }
    SwapTriggerBoard(board);
    const state::TriggerProgram& t = p.trigProgram;
    // With no valid current word the source is -1, which skips the level and leaves the source
    // list without a selection.
    const int source = ValidWord(t.CurWord) ? t.WordSrc[At(t.CurWord)] : -1;
    if (source >= 0 && !IsLogicWordSource(source, p.model.AnalogCount)) {
        ShowWordLevel(source);
    }
    tk::ComboBox& sources = Form2Window().Combo7[p.model.AnalogCount == 2 ? 0 : 1];
    // The refill affects this window's list and the one in the Parameters window, so both
    // selections are set again afterwards.
    const int kept = sources.ListIndex();
    FillTriggerSourceLists();
    SelectOrNone(Combo3, source);
    sources.SetListIndex(kept);
}

void trig::Combo13_Click() {
    if (Combo13.ListIndex() >= 0) {
        state::Program().trigger.bnc = Combo13.ListIndex();
    }
}

void trig::Command4_Click() {
    logic::munsTATE_Click();
}

void trig::ShowGroupWord(int v) {
    state::ProgramState& p = state::Program();
    if (!ValidWord(v)) {
        return;
    }
    // Set before the boxes are filled, because their handlers store into the cells of this word.
    // Set later, filling the boxes for word 5 would overwrite the groups of the word shown before.
    p.serialTrigger.triggroupword = v;
    Label7.SetCaption("Word" + tk::Str(v));
    const state::TriggerProgram& t = p.trigProgram;
    for (int r = 0; r < Combo4.Count(); ++r) {
        SelectOrNone(Combo4[r], t.GroupEditSel[GroupCell(r, v)]);
        Text1[r].SetText(t.GroupEditText[GroupCell(r, v)]);
    }
    // Any stored radix other than decimal is shown as Hex.
    const int radix = t.GroupEditRadix[At(v)] == kGroupRadixDecimal ? 1 : 0;
    Option1[radix].SetValue(true);
    Command2.SetCaption("Update Word" + tk::Str(v));
}

void trig::VScroll1_Change() {
    const int v = VScroll1.Value();
    // Selecting the word here runs Combo1_Click, so the lane boxes of the previous word are stored
    // and the upper area follows the group editor.
    Combo1.SetListIndex(v);
    ShowGroupWord(v);
}

void trig::Combo4_Click(int Index) {
    state::ProgramState& p = state::Program();
    const int w = p.serialTrigger.triggroupword;
    // The word is tested against the size of the group tables, which has its own constant, and not
    // against the number of trigger words.
    if (Combo4[Index].ListIndex() >= 0 && w >= 0 && w < state::kGroupEditWords) {
        p.trigProgram.GroupEditSel[GroupCell(Index, w)] =
            static_cast<std::uint8_t>(Combo4[Index].ListIndex());
    }
}

void trig::Text1_Change(int Index) {
    state::ProgramState& p = state::Program();
    const int w = p.serialTrigger.triggroupword;
    if (w >= 0 && w < state::kGroupEditWords) {
        p.trigProgram.GroupEditText[GroupCell(Index, w)] = Text1[Index].Text();
    }
}

void trig::Option1_Click(int Index) {
    state::ProgramState& p = state::Program();
    const int w = p.serialTrigger.triggroupword;
    // The button's own value is tested, so a click that leaves it unselected does not store its
    // index.
    if (Option1[Index].Value() && w >= 0 && w < state::kGroupEditWords) {
        p.trigProgram.GroupEditRadix[At(w)] = static_cast<std::uint8_t>(Index);
    }
}

// Both conversions keep what was typed into the lane boxes: the boxes are stored first and
// shown again from the converted lanes.
void trig::Command2_Click() {
    state::ProgramState& p = state::Program();
    const int w = p.serialTrigger.triggroupword;
    if (!ValidWord(w)) {
        return;
    }
    StoreLanes();
    // The lanes are reset first, so channels that no group covers end as don't care and not with
    // bits of an earlier conversion.
    ClearGroupLanes(p.trigProgram, w);
    GroupToWord(p.trigProgram, p.laGroups, w);
    // Shows the word in CurWord, which need not be the word just converted.
    ShowLanes();
}

void trig::Command3_Click() {
    state::ProgramState& p = state::Program();
    // One store is enough, because the boxes hold the lanes of a single word; the loop then
    // converts each word from its own group entries.
    StoreLanes();
    for (int w = 0; w < state::kTrigWords; ++w) {
        ClearGroupLanes(p.trigProgram, w);
        GroupToWord(p.trigProgram, p.laGroups, w);
    }
    ShowLanes();
}

} // namespace setup
