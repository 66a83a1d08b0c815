// The trigger window's opening, its upper area's two layouts and the lower frame's refresh.

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "app/mainwindow/tool_placement.h"
#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/routines/setup/serial_trigger_panel.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/control_wiring.h"
#include "app/setup/form2.h"
#include "app/setup/trig.h"
#include "app/setup/trigger_program.h"

namespace setup {

namespace {

constexpr double kWordListLeft = 7440;
// The expansion layout puts lane 0 at 7300, where it would cover a word list left at 7440, so the
// list moves right.
constexpr double kWordListLeftExpansion = 8500;
constexpr double kLaneTop = 240;
// The single lane box shares its place with the level bar and its readout; SetTrigFormMode shows
// either the box or those two.
constexpr double kSingleLaneLeft = 6100;
// These repeat the starting lefts of the lane boxes. The opening moves just the first board's
// lanes, so a change made here alone would put them out of line with the rows of the other boards.
constexpr std::array<double, 4> kExpansionLaneLefts{7300, 6000, 4700, 3400};
constexpr double kLogicCaptionLeft = 7300;
constexpr double kVoltageCaptionLeft = 6120;
constexpr double kLevelBarLeft = 7000;
constexpr double kFrameTop = 5000;
constexpr double kFrameLeft = 580;
constexpr double kOpenHeight = 8655;
constexpr int kOpenX = 100, kOpenY = 120; // screen pixels
// Of the 40 channels in a board's stride, the lanes cover the first 4 * 8 = 32.
constexpr int kChannelsPerBoard = 40;     // ChanEnable stride of one board
constexpr int kChannelsPerLane = 8;
constexpr int kBoards = 8;
constexpr int kLanesPerBoard = 4;
constexpr std::uint8_t kFirstBoardNamedModel = 48; // 48..50 name the second board "Board1"
constexpr std::uint8_t kLastBoardNamedModel = 50;

constexpr const char* kLogicCaption = " Channel  LA7-0";
constexpr const char* kSecondLaneCaption = "Channel  LA15-8";
constexpr const char* kVoltageCaption = "Trigger Voltage";

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

// A channel outside the table counts as disabled, so callers may ask for boards the table does not
// reach.
bool Enabled(int channel) {
    const auto& enable = state::Program().laGroups.ChanEnable;
    return channel >= 0 && At(channel) < enable.size() && enable[At(channel)] == 1;
}

} // namespace

// Brings the stored indexes into range, picks the layout, loads the current word and the eight
// visible levels, and shows the window last. Later steps rely on the range check at the top and
// index the tables without testing again.
void trig::Open() {
    state::ProgramState& p = state::Program();
    state::TriggerProgram& t = p.trigProgram;
    const int analog = p.model.AnalogCount;
    const bool expansion = p.model.laJ313mode == 1;
    {
        // Selections made in this block load stored values and are not choices by the user;
        // Combo3_Click tests Busy() to tell the two apart.
        const model::BusyScope busy(model::BusyScope::Restore);
        // Indexes from a settings file that name no word or row are brought into the tables.
        if (t.CurWord < 0 || t.CurWord >= state::kTrigWords) {
            t.CurWord = 0;
        }
        // A saved top level of 510 becomes 504, so that level v + 7 still exists.
        t.Triglevelcount = std::clamp(t.Triglevelcount, 0, VScroll2.Max());

        Combo14.SetListIndex(p.trigger.trigboardsource);
        if (expansion) {
            Combo1.SetLeft(kWordListLeftExpansion);
            tk::Label* captions[] = {&Label5, &Label4, &Label3, &Label2};
            for (int k = 0; k < kLanesPerBoard; ++k) {
                Text2[k].SetTop(kLaneTop);
                Text2[k].SetLeft(kExpansionLaneLefts[At(k)]);
                captions[k]->SetLeft(kExpansionLaneLefts[At(k)]);
            }
        } else {
            Combo1.SetLeft(kWordListLeft);
            for (tk::Label* l : {&Label4, &Label3, &Label2}) {
                l->SetVisible(false);
            }
            Text2[0].SetTop(kLaneTop);
            Text2[0].SetLeft(kSingleLaneLeft);
        }
        const bool boardChoice = analog == 8 || expansion;
        Label19.SetVisible(boardChoice);
        Combo14.SetVisible(boardChoice);
        // Setting a scroll bar to the value it already has may raise no change, so the row loop
        // further down fills the rows itself.
        VScroll2.SetValue(t.Triglevelcount);
        Combo13.SetListIndex(p.trigger.bnc);

        // Label8(0) is the source's caption; the board captions are 1..7.
        for (int b = 1; b < kBoards; ++b) {
            // A board's caption follows its first channel: for b = 2 that is channel 80.
            Label8[b].SetVisible(Enabled(kChannelsPerBoard * b));
        }
        // All lanes are hidden first, so a lane whose channels have been disabled since the last
        // opening does not stay visible.
        for (int lane = 0; lane < kLanes; ++lane) {
            Text2[lane].SetVisible(false);
        }
        for (int b = 0; b < kBoards; ++b) {
            for (int k = 0; k < kLanesPerBoard; ++k) {
                // For b = 1 and k = 2 this tests channel 40 + 16 = 56 and shows lane 6. The lane's
                // first channel stands for all eight.
                if (Enabled(kChannelsPerBoard * b + kChannelsPerLane * k)) {
                    Text2[kLanesPerBoard * b + k].SetVisible(true);
                }
            }
        }
        // Runs after the lane loop because it overrides the visibility of the first board's lanes
        // to suit the word's source.
        SetTrigFormMode();

        Form2& f2 = Form2Window();
        tk::ComboBox& sources = f2.Combo7[analog == 2 ? 0 : 1];
        // Refilling the lists can lose the selection of the Parameters window, so it is kept and
        // set again.
        const int kept = sources.ListIndex();
        FillTriggerSourceLists();
        sources.SetListIndex(kept);

        const int source = t.WordSrc[At(t.CurWord)];
        SelectOrNone(Combo3, source);
        ShowLanes();
        if (source >= 0 && !IsLogicWordSource(source, analog)) {
            ShowWordLevel(source);
        }
        // Combo1_Click stores the lane boxes into the current word before it switches, so
        // ShowLanes must already have filled them; otherwise old text would overwrite the word.
        Combo1.SetListIndex(t.CurWord);

        const int v = t.Triglevelcount;
        for (int r = 0; r < kRows; ++r) {
            const std::size_t level = At(v + r);
            SelectOrNone(Combo15[r], t.WordNot[level]);
            SelectOrNone(Combo7[r], t.LvElse[level]);
            SelectOrNone(Combo2[r], t.trigseq[level]);
            SelectOrNone(Combo5[r], t.LvMode[level]);
            SelectOrNone(Combo8[r], t.LvEdge[level]);
            // The count follows the else choice because Combo7_Click resets the count of a level
            // that goes back to level 0, and the box has to show what the level then holds.
            ShowCount(r, t.LvCount[level]);
            SelectOrNone(Combo6[r], t.LvUnit[level]);
            ApplyRowCondition(r);
            Combo6[r].SetLeft(Combo2[r].Left() + Combo2[r].Width());
        }
        const std::uint8_t model = p.model.ModelCode;
        Combo14.SetList(1, model >= kFirstBoardNamedModel && model <= kLastBoardNamedModel
                               ? "Board1"
                               : "LA-J816P");
        views::ShowOnTop(*this, kOpenX, kOpenY, true);
        Show();
        SetWindowState(tk::WindowState::Normal);
        // The height is set once the window is back in its normal state; the width from
        // construction stays.
        SetHeight(kOpenHeight);
    }
    // Stands outside the block so that the busy scope has already ended and cannot put an earlier
    // value back over this one.
    p.ui.BusyFlag = 0;
}

// Switches the first board's area between lane boxes for a logic word and a level bar for an
// analog one. Trigger board 1 forces the logic layout whatever the source, and a current word
// outside the table counts as source 0.
void trig::SetTrigFormMode() {
    const state::ProgramState& p = state::Program();
    const state::TriggerProgram& t = p.trigProgram;
    const int w = t.CurWord;
    const int source = w >= 0 && w < state::kTrigWords ? t.WordSrc[At(w)] : 0;
    const bool logic =
        IsLogicWordSource(source, p.model.AnalogCount) || p.trigger.trigboardsource == 1;
    if (logic) {
        Label5.SetLeft(kLogicCaptionLeft);
        Text2[0].SetVisible(true);
        VScroll5.SetVisible(false);
        Label6.SetVisible(false);
        Label4.SetVisible(true);
        // Outside the expansion layout Label4 names lane 0, as it stands at 6000 beside the single
        // box at 6100. With expansion, Label5 takes that caption at 7300 and Label4 goes back to
        // the second lane.
        Label4.SetCaption(kLogicCaption);
        for (tk::Label* l : {&Label3, &Label2, &Label5}) {
            l->SetVisible(false);
        }
        if (p.model.laJ313mode != 1) {
            return;
        }
        Label5.SetCaption(kLogicCaption);
        Label5.SetVisible(true);
        Label4.SetCaption(kSecondLaneCaption);
        Label8[0].SetVisible(false);
        Combo3.SetVisible(false);
        // With onechannel set to 1, only lane 0 remains of the first two lanes.
        const bool second = p.acquisition.onechannel != 1;
        Text2[1].SetVisible(second);
        Label4.SetVisible(second);
        // Without this mode the boxes of lanes 2 and 3 keep the visibility they had, while their
        // captions were hidden above.
        if (p.model.Mode32ch == 1) {
            for (tk::Control* c :
                 std::initializer_list<tk::Control*>{&Text2[2], &Text2[3], &Label3, &Label2}) {
                c->SetVisible(true);
            }
        }
        return;
    }
    Label5.SetCaption(kVoltageCaption);
    Label5.SetLeft(kVoltageCaptionLeft);
    Label5.SetVisible(true);
    Label8[0].SetVisible(true);
    Combo3.SetVisible(true);
    // Only the first board's lanes give way to the level bar; lanes of the other boards are left
    // as the opening set them.
    for (int lane = 0; lane < kLanesPerBoard; ++lane) {
        Text2[lane].SetVisible(false);
    }
    VScroll5.SetTop(kLaneTop);
    VScroll5.SetLeft(kLevelBarLeft);
    VScroll5.SetVisible(true);
    Label6.SetTop(kLaneTop);
    Label6.SetLeft(kVoltageCaptionLeft);
    Label6.SetVisible(true);
    for (tk::Label* l : {&Label4, &Label3, &Label2}) {
        l->SetVisible(false);
    }
}

// Shows the group or the serial editor. With neither button selected, both frames keep their
// state.
void trig::Option5_Click(int Index) {
    (void)Index; // the selected button decides
    state::ProgramState& p = state::Program();
    serialPanel->ShowSettings();
    const bool expansion = p.model.laJ313mode == 1;
    // Starts at 1 because the first group row is offered in both layouts.
    for (int r = 1; r < Combo4.Count(); ++r) {
        Combo4[r].SetVisible(expansion);
        Text1[r].SetVisible(expansion);
    }
    const bool group = Option5[0].Value();
    const bool serial = Option5[1].Value();
    if (group) {
        Frame1.SetVisible(true);
        Frame2.SetVisible(false);
        Frame1.SetTop(kFrameTop);
        Frame1.SetLeft(kFrameLeft);
        Combo4.ForEach([&](int, tk::ComboBox& box) {
            box.Clear();
            for (const std::string& name : p.laGroups.GrpName) {
                box.AddItem(name);
            }
        });
        // Clearing the lists dropped their selections, so the word must be shown again. If the bar
        // already stands at the word, setting it would raise no change; otherwise VScroll1_Change
        // shows the word and selects it in Combo1 too.
        const int v = std::clamp(p.serialTrigger.triggroupword, 0, VScroll1.Max());
        if (VScroll1.Value() == v) {
            ShowGroupWord(v); // the refilled group boxes show the word's groups again
        } else {
            VScroll1.SetValue(v);
        }
    } else if (serial) {
        Frame2.SetVisible(true);
        Frame1.SetVisible(false);
        Frame2.SetTop(kFrameTop);
        Frame2.SetLeft(kFrameLeft);
    }
}

// The lanes of a word lie side by side in one flat table, so lane 2 of word 3 is at 3 * kTrigLanes
// + 2.
void trig::ShowLanes() {
    const state::TriggerProgram& t = state::Program().trigProgram;
    if (t.CurWord < 0 || t.CurWord >= state::kTrigWords) {
        return;
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        Text2[lane].SetText(t.trigword[At(t.CurWord * state::kTrigLanes + lane)]);
    }
}

// Writes back all boxes, hidden ones included. The boxes must therefore hold the lanes of the word
// in CurWord, or lanes that nobody sees would be overwritten with another word's text.
void trig::StoreLanes() {
    state::TriggerProgram& t = state::Program().trigProgram;
    if (t.CurWord < 0 || t.CurWord >= state::kTrigWords) {
        return;
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        t.trigword[At(t.CurWord * state::kTrigLanes + lane)] = Text2[lane].Text();
    }
}

} // namespace setup
