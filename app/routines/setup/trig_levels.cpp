// The trigger window's sequencer rows and the Update step, which checks the program and hands
// it to the Parameters window and the bit table.

#include <algorithm>
#include <array>
#include <string>

#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/control_wiring.h"
#include "app/setup/form2.h"
#include "app/setup/trig.h"
#include "app/setup/trigger_program.h"
#include "toolkit/services.h"
#include "toolkit/text/conversions.h"

namespace setup {

namespace {

constexpr int kElseToLevel0 = 1;
constexpr int kTwoLevelHardware = 2;
constexpr int kFirstLevelCleared = 2; // two-level hardware keeps levels 0 and 1
// Both pairs have the same meaning by index, so the wording can change while the stored LvEdge
// stays valid.
constexpr std::array<const char*, 2> kEdgeItems{"Enter", "Exit"};
constexpr std::array<const char*, 2> kMatchItems{"Match", "No Match"};
constexpr const char* kTwoLevelsOnly = "Hardware only support 2 trigger levels.";

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

// Only an exact count of two selects the restricted handling; any other reported value leaves the
// levels alone.
bool TwoLevelHardware() {
    return state::Program().driver.DsoState[dsow3::state::kTriggerLevelCount] == kTwoLevelHardware;
}

} // namespace

// Each handler receives its row and adds the value of VScroll2 to find the level: with the bar at
// 10, row 1 edits level 11.
void trig::WireRowHandlers() {
    WireClicks(Combo5, [this](int r) { Combo5_Click(r); });
    WireClicks(Combo8, [this](int r) { Combo8_Click(r); });
    WireClicks(Combo2, [this](int r) { Combo2_Click(r); });
    WireClicks(Combo6, [this](int r) { Combo6_Click(r); });
    // This also runs when the program sets the text, so a displayed count passes through
    // CountOfText and back into its level.
    Text3.Wire(&tk::TextBox::Change, [this](int r) { Text3_Change(r); });
    WireClicks(Combo7, [this](int r) { Combo7_Click(r); });
    WireClicks(Combo15, [this](int r) { Combo15_Click(r); });
    VScroll2.Change = [this] { VScroll2_Change(); };
}

// Event shows edge, word and else but no time unit. Delay waits for time alone, so only the unit
// stays of these four. The two pulse width conditions show edge, word and unit but no else. With
// no condition selected, nothing changes.
void trig::ApplyRowCondition(int r) {
    const int mode = Combo5[r].ListIndex();
    if (mode < 0) {
        return;
    }
    const bool delay = mode == kLvModeDelay;
    Combo8[r].SetVisible(!delay);
    Combo2[r].SetVisible(!delay);
    Combo7[r].SetVisible(mode == kLvModeEvent);
    Combo6[r].SetVisible(mode != kLvModeEvent);
}

// Setting the text can store the count again through Text3_Change, so the row must already stand
// for the level that the count came from.
void trig::ShowCount(int r, std::int32_t count) {
    Text3[r].SetText(tk::Str(count));
}

// Shows eight levels from v on. A request for 600 is limited to 504 and shows levels 504 to 511.
void trig::ShowRows(int v) {
    v = std::clamp(v, 0, VScroll2.Max());
    // The row handlers address the levels from the row scroll's value on.
    if (VScroll2.Value() != v) {
        // The change handler calls ShowRows again with the bar already at v, and that second call
        // fills the rows. Filling them before the bar moves would let the handlers store these
        // values into the levels shown previously.
        VScroll2.SetValue(v); // shows the rows through its handler
        return;
    }
    const state::TriggerProgram& t = state::Program().trigProgram;
    for (int r = 0; r < kRows; ++r) {
        const int level = v + r;
        const std::size_t l = At(level);
        SelectOrNone(Combo15[r], t.WordNot[l]);
        SelectOrNone(Combo2[r], t.trigseq[l]);
        SelectOrNone(Combo8[r], t.LvEdge[l]);
        Label10[r].SetCaption("Level " + tk::Str(level) + "   IF");
        // Combo5_Click clears LvElse for conditions other than Event, so the else choice is
        // selected after the condition and shows the cleared value.
        SelectOrNone(Combo5[r], t.LvMode[l]);
        SelectOrNone(Combo6[r], t.LvUnit[l]);
        SelectOrNone(Combo7[r], t.LvElse[l]);
        ShowCount(r, t.LvCount[l]);
    }
}

void trig::Combo5_Click(int Index) {
    state::TriggerProgram& t = state::Program().trigProgram;
    const int mode = Combo5[Index].ListIndex();
    if (mode < 0) {
        return;
    }
    const std::size_t level = At(VScroll2.Value() + Index);
    t.LvMode[level] = mode;
    ApplyRowCondition(Index);
    // Only Event offers an else branch. The hidden box goes back to "-", so that a branch chosen
    // earlier does not stay in the program unseen; selecting it also brings back the Enter and
    // Exit wording.
    if (mode != kLvModeEvent) {
        Combo7[Index].SetListIndex(0);
        t.LvElse[level] = 0;
    }
}

// An empty selection has index -1, which must not reach the tables; the other list handlers test
// for it in the same way.
void trig::Combo8_Click(int Index) {
    if (Combo8[Index].ListIndex() >= 0) {
        state::Program().trigProgram.LvEdge[At(VScroll2.Value() + Index)] =
            Combo8[Index].ListIndex();
    }
}

void trig::Combo2_Click(int Index) {
    state::TriggerProgram& t = state::Program().trigProgram;
    if (Combo2[Index].ListIndex() < 0) {
        return;
    }
    t.trigseq[At(VScroll2.Value() + Index)] = Combo2[Index].ListIndex();
    // Giving a level a word, or taking it away, can change which level is the last one in use.
    t.CurLevel = LastTriggerLevel(t);
}

void trig::Combo6_Click(int Index) {
    if (Combo6[Index].ListIndex() >= 0) {
        state::Program().trigProgram.LvUnit[At(VScroll2.Value() + Index)] =
            Combo6[Index].ListIndex();
    }
}

// Each edit is stored at once as typed. The limits of the hardware are applied later, in
// Command1_Click, so a half-typed number is not corrected under the user's hands.
void trig::Text3_Change(int Index) {
    state::Program().trigProgram.LvCount[At(VScroll2.Value() + Index)] =
        CountOfText(Text3[Index].Text());
}

void trig::Combo7_Click(int Index) {
    state::TriggerProgram& t = state::Program().trigProgram;
    const int choice = Combo7[Index].ListIndex();
    if (choice < 0) {
        return;
    }
    const std::size_t level = At(VScroll2.Value() + Index);
    t.LvElse[level] = choice;
    const auto& edgeItems = choice == kElseToLevel0 ? kMatchItems : kEdgeItems;
    // A level that falls back to level 0 takes the minimum count, and Command1_Click sets this
    // again for the visible rows in case the count was edited afterwards.
    if (choice == kElseToLevel0) {
        Text3[Index].SetText("1");
        t.LvCount[level] = kCountMin;
    }
    // Item texts are replaced in place, so index 0 reads Enter or Match and index 1 reads Exit or
    // No Match.
    for (int i = 0; i < static_cast<int>(edgeItems.size()); ++i) {
        Combo8[Index].SetList(i, edgeItems[At(i)]);
    }
}

void trig::Combo15_Click(int Index) {
    if (Combo15[Index].ListIndex() >= 0) {
        state::Program().trigProgram.WordNot[At(VScroll2.Value() + Index)] =
            Combo15[Index].ListIndex();
    }
}

void trig::VScroll2_Change() {
    const int v = VScroll2.Value();
    ShowRows(v);
    // The top level is kept in the program so that the next opening starts at the same rows.
    state::Program().trigProgram.Triglevelcount = v;
}

// Collects the visible rows, corrects the counts, stores the lanes, and derives the trigger
// channel and slope from the current level's word. The results then go to the Parameters window
// and the bit table. The order matters, since each step reads what the one before it stored.
void trig::Command1_Click() {
    state::ProgramState& p = state::Program();
    state::TriggerProgram& t = p.trigProgram;
    state::TriggerSetup& trigger = p.trigger;
    Form2& f2 = Form2Window();
    {
        const model::BusyScope busy(model::BusyScope::Restore);
        // The current level: the last level that waits for a word, level 1 at most on
        // two-level hardware.
        t.CurLevel = LastTriggerLevel(t);
        if (TwoLevelHardware() && t.CurLevel > 1) {
            t.CurLevel = 1;
        }

        // Only the eight visible rows are read back; levels scrolled out of view were stored by
        // their handlers when they were edited.
        const int v = VScroll2.Value();
        for (int r = 0; r < kRows; ++r) {
            const std::size_t level = At(v + r);
            if (Combo7[r].ListIndex() == kElseToLevel0) {
                t.LvCount[level] = kCountMin;
            }
            if (Combo2[r].ListIndex() >= 0) {
                t.trigseq[level] = Combo2[r].ListIndex();
            }
            if (Combo15[r].ListIndex() >= 0) {
                t.WordNot[level] = Combo15[r].ListIndex();
            }
            if (Combo5[r].ListIndex() >= 0) {
                t.LvMode[level] = Combo5[r].ListIndex();
            }
        }
        // Every level, shown or not, holds a count the hardware takes; the rows show the counts
        // as corrected, without a word (the box shows what the level took).
        LimitLevelCounts(t, p.model.AnalogCount);
        for (int r = 0; r < kRows; ++r) {
            ShowCount(r, t.LvCount[At(v + r)]);
        }

        p.ui.SettingsChanged = 1;
        if (Combo1.ListIndex() >= 0) {
            // The boxes are stored under the word selected in the list, so CurWord has to be set
            // before StoreLanes.
            t.CurWord = Combo1.ListIndex();
            StoreLanes();
        }
        // Entry 1 is Word0. Without it the word below could be -1 and would index outside WordSrc
        // and trigword.
        if (WordOfLevel(t, t.CurLevel) < 0) {
            t.trigseq[At(t.CurLevel)] = 1;
        }
        // The trigger channel and slope are those of the current level's word, also where the
        // two-level limit made an earlier level current.
        const int word = WordOfLevel(t, t.CurLevel);
        const int source = t.WordSrc[At(word)];
        // The channel is kept in a byte and indexes TrigSlop, so it is limited to the slope table
        // before use.
        trigger.TrigCh = static_cast<std::uint8_t>(std::clamp(source, 0, state::kSlopeCodes - 1));
        // An edge of Exit or No Match, index 1, gives slope 1; Enter or Match gives 0.
        p.channels.TrigSlop[trigger.TrigCh] =
            static_cast<std::uint8_t>(t.LvEdge[At(t.CurLevel)] != 0);
        f2.Combo5.SetListIndex(p.channels.TrigSlop[trigger.TrigCh]);
        const std::string& lane0 = t.trigword[At(word * state::kTrigLanes)];
        f2.Text1.SetText(lane0);
        trigger.TrigWordText0 = lane0;

        if (TwoLevelHardware()) {
            // The message appears only if a level from 2 up held a word or an else branch, so a
            // program that already fits two levels updates silently. It comes once, after all
            // levels are cleared.
            bool cleared = false;
            for (int i = kFirstLevelCleared; i < state::kTrigWords; ++i) {
                if (t.trigseq[At(i)] != 0 || t.LvElse[At(i)] != 0) {
                    t.trigseq[At(i)] = 0;
                    t.LvElse[At(i)] = 0;
                    cleared = true;
                }
            }
            if (cleared) {
                tk::MsgBox(kTwoLevelsOnly, tk::MsgBoxStyle::OkOnly);
            }
        }
        // Shows the rows again because the clearing above and the default word may have changed
        // levels in view.
        ShowRows(VScroll2.Value());

        SelectOrNone(f2.Combo7[trigger.Combo7Sel == 0 ? 0 : 1], trigger.TrigCh);
        // Set before the range and the bit table are worked out, so that both calls find the new
        // source in place.
        trigger.Trigsource = trigger.TrigCh;
        SetTrigLevelRange();
        BuildTriggerBitTable();
        f2.Combo14.SetListIndex(trigger.trigboardsource);
        views::RefreshAllViews();
    }
    p.ui.BusyFlag = 0;
}

} // namespace setup
