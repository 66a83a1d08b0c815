/*
 * Edits the boards' kinds and threshold levels and applies them in one step. Open copies v_tshd
 * into the working copy PodLevelEdit and sets the kind lists from pPodMode; moving a bar changes
 * the copy, and Command2_Click writes kinds and levels back and passes the first threshold on to
 * the trigger settings. A board's kind is read from its list, so the display follows a choice not
 * yet applied. Open and the handlers set bars and lists under the busy flag, while which the bar
 * and list handlers return.
 */
#include "app/logic/pod_window.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/logic/pattern_window.h"
#include "app/logic/pod_levels.h"
#include "app/logic/window_support.h"
#include "app/mainwindow/dso_q7.h"
#include "app/model/busy_scope.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/logic/logic_windows.h"
#include "app/routines/model/readout_routines.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/form2.h"

namespace logic {

namespace {

constexpr double kWidth = 11640; // twips
constexpr double kHeight = 3540;
constexpr double kRowTop = 420;
constexpr double kRowStep = 330;
constexpr double kColumnLeft = 2900;
constexpr double kColumnStep = 1900;
constexpr double kPanelLeft = 8600;
constexpr std::int32_t kDesignLevel = 98;
constexpr int kLevelBars = kPodBoards * kLevelsPerBoard;
constexpr int kOnce = 0;
// Option1 is loaded at 0 and 2; it has no button 1.
constexpr int kContinuous = 2;
constexpr std::array<const char*, 2> kPodKinds{"Pattern gen.", "Logic analyzer"};
constexpr std::int32_t kSingle = 0; // capture mode "Single"

::state::ProgramState& P() {
    return ::state::Program();
}

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

// Column of channel group k: k = 0 at the right.
double ColumnLeft(int k) {
    // With three groups, group 2 stands at 2900 and group 0 at 2900 + 2 * 1900 = 6700.
    return kColumnLeft + (kLevelsPerBoard - 1 - k) * kColumnStep;
}

} // namespace

mode::mode()
    : tk::Form(tk::FormKind::Tool), Label1(*this, "Channel 16-31"), Label2(*this, "Channel 8-15"),
      Label3(*this, "Channel 0-7"), Command2(*this, "Update"), Label9(*this, "Pattern mode"),
      Command1(*this, "Edit"), Check1(*this, "Pattern view") {
    SetCaption("Mode");
    Move(0, 0, kWidth, kHeight);
    Label1.Move(ColumnLeft(2), 120, 1600, 255);
    Label2.Move(ColumnLeft(1), 120, 1600, 255);
    Label3.Move(ColumnLeft(0), 120, 1600, 255);
    for (int b = 0; b < kPodBoards; ++b) {
        const double top = kRowTop + b * kRowStep;
        Label4.Load(b, *this, "Board" + std::to_string(b + 1)).Move(120, top + 30, 800, 255);
        tk::ComboBox& kind = Combo1.Load(b, *this);
        kind.Move(960, top, 1800, 315);
        for (const char* k : kPodKinds) {
            kind.AddItem(k);
        }
        for (int k = 0; k < kLevelsPerBoard; ++k) {
            // Bars and labels lie board by board: board index 1, group 2 is 3 * 1 + 2 = 5.
            // Dividing by kLevelsPerBoard gives the board back, as VScroll2_Change does.
            const int i = kLevelsPerBoard * b + k;
            tk::ScrollBar& bar = VScroll2.Load(i, *this, Qt::Vertical);
            bar.Move(ColumnLeft(k), top, 255, 315);
            bar.SetMax(kPodLevelMax);
            bar.SetValue(kDesignLevel);
            Label8.Load(i, *this).Move(ColumnLeft(k) + 320, top + 30, 1400, 255);
        }
    }
    Command2.Move(kPanelLeft, 420, 1400, 375);
    Label9.Move(kPanelLeft, 1000, 1400, 255);
    Option1.Load(kOnce, *this, "Once").Move(kPanelLeft, 1300, 1400, 255);
    Option1.Load(kContinuous, *this, "Continuous").Move(kPanelLeft, 1600, 1400, 255);
    Command1.Move(kPanelLeft, 2050, 1400, 375);
    Check1.Move(kPanelLeft, 2600, 1600, 255);

    for (int b = 0; b < kPodBoards; ++b) {
        Combo1[b].Click = [this, b] { Combo1_Click(b); };
    }
    VScroll2.Wire(&tk::ScrollBar::Change, [this](int i) { VScroll2_Change(i); });
    Command2.Click = [this] { Command2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Check1.Click = [this] { Check1_Click(); };
}

bool mode::PatternBoard(int b) const {
    return Combo1[b].ListIndex() == kPodPattern;
}

void mode::ShowPodThreshold(int i) {
    Label8[i].SetCaption(PodThresholdText(VScroll2[i].Value(), PatternBoard(i / kLevelsPerBoard)));
}

// The busy flag must be up: otherwise the first SetValue could run VScroll2_Change, which copies
// the bars into PodLevelEdit before the rest are refilled.
void mode::ShowBoardLevels(int b) {
    const auto& edit = P().pattern.PodLevelEdit;
    for (int k = 0; k < kLevelsPerBoard; ++k) {
        const int i = kLevelsPerBoard * b + k;
        // A pattern board shows its one output level on each bar, an analyzer board three levels
        // of its own. With kOutputLevelFirst at 30, board index 1 reads entry 31, or entries 3, 4
        // and 5.
        const std::int32_t level = PatternBoard(b) ? edit[At(kOutputLevelFirst + b)] : edit[At(i)];
        // A stored level beyond the bars' range is shown at its end.
        VScroll2[i].SetValue(std::clamp(level, 0, kPodLevelMax));
    }
    for (int k = 0; k < kLevelsPerBoard; ++k) {
        ShowPodThreshold(kLevelsPerBoard * b + k);
    }
}

void mode::Open() {
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    ::state::ProgramState& p = P();
    for (int b = 0; b < kPodBoards; ++b) {
        const bool present = p.driver.LaPresent[At(b)] == 1;
        Combo1[b].SetVisible(present);
        Label4[b].SetVisible(present);
        for (int k = 0; k < kLevelsPerBoard; ++k) {
            Label8[kLevelsPerBoard * b + k].SetVisible(present);
            VScroll2[kLevelsPerBoard * b + k].SetVisible(present);
        }
    }
    // Edits not applied before are dropped here. The levels are copied both ways without a length
    // check, so the two arrays must be of equal size.
    std::copy(p.trigger.v_tshd.begin(), p.trigger.v_tshd.end(), p.pattern.PodLevelEdit.begin());
    for (int b = 0; b < kPodBoards; ++b) {
        Combo1[b].SetListIndex(p.driver.pPodMode[At(b)]);
    }
    // This follows the kinds, since they decide which entries the bars show.
    for (int b = 0; b < kPodBoards; ++b) {
        ShowBoardLevels(b);
    }
    Check1.SetValue(0);
    Option1[kOnce].SetValue(true);
    ShowSetupWindow(*this);
}

void mode::Combo1_Click(int b) {
    if (Busy()) {
        return;
    }
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    // Changing the kind picks other entries to show and writes none, so changing back brings the
    // earlier levels.
    ShowBoardLevels(b);
}

void mode::VScroll2_Change(int i) {
    if (Busy()) {
        return;
    }
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    const int board = i / kLevelsPerBoard;
    if (PatternBoard(board)) {
        // A pattern board has one level: its three bars move together.
        for (int k = 0; k < kLevelsPerBoard; ++k) {
            VScroll2[kLevelsPerBoard * board + k].SetValue(VScroll2[i].Value());
        }
    }
    auto& edit = P().pattern.PodLevelEdit;
    // The bars are read after those of a pattern board were made equal, so its first bar stands
    // for the board. Entries of the kind not chosen are left alone.
    for (int b = 0; b < kPodBoards; ++b) {
        const int first = kLevelsPerBoard * b;
        if (PatternBoard(b)) {
            edit[At(kOutputLevelFirst + b)] = VScroll2[first].Value();
        } else {
            for (int k = 0; k < kLevelsPerBoard; ++k) {
                edit[At(first + k)] = VScroll2[first + k].Value();
            }
        }
        for (int k = 0; k < kLevelsPerBoard; ++k) {
            ShowPodThreshold(first + k);
        }
    }
}

void mode::Command2_Click() {
    ::state::ProgramState& p = P();
    for (int b = 0; b < kPodBoards; ++b) {
        const int kind = Combo1[b].ListIndex();
        // With no choice in the list (index -1) the board keeps its mode.
        if (kind == kPodPattern || kind == kPodAnalyzer) {
            p.driver.pPodMode[At(b)] = static_cast<std::uint8_t>(kind);
        }
    }
    std::copy(p.pattern.PodLevelEdit.begin(), p.pattern.PodLevelEdit.end(),
              p.trigger.v_tshd.begin());
    // The Parameters window's logic threshold is board 1's input threshold of channels 0-7,
    // whatever the board plays (a pattern board's output level stays its own, entry 30); as
    // that window's threshold it is never 0.
    auto& threshold = p.trigger.v_tshd[0];
    // Done after the copy, which would otherwise put the 0 back. PodLevelEdit keeps its own 0.
    threshold = threshold == 0 ? 1 : threshold;
    if (setup::SourceIsLogicColumn()) {
        // The threshold is the logic source's trigger level: the Parameters window's bar,
        // LevelPos and the main window's level bar follow it.
        setup::SetTrigLevelRange();
    } else {
        // Shown only: with an analog source the bars' handlers would move the analog level.
        const model::BusyScope busy(model::BusyScope::LowerAtEnd);
        tk::ScrollBar& bar = setup::Form2Window().VScroll2[0];
        // Only the bar is held within its range; v_tshd[0] keeps the level.
        bar.SetValue(std::clamp(threshold, bar.Min(), bar.Max()));
    }
    // Playing the pattern once on board 1 goes with a single capture, so the main window, the
    // Parameters window and the acquisition record are set alike.
    if (p.driver.pPodMode[0] == kPodPattern && Option1[kOnce].Value()) {
        mainwindow::MainWindow().VScroll4.SetValue(kSingle);
        setup::Form2Window().Combo4.SetListIndex(kSingle);
        p.acquisition.Capture = kSingle;
    }
    p.ui.SettingsChanged = 1;
    p.pattern.PodFlags[0] = 1;
    int first = 0;
    model::ShowThresholdVolts(first);
}

void mode::Check1_Click() {
    // The box's state is not stored here; the handler only asks for a redraw.
    views::RefreshAllViews();
}

void mode::Command1_Click() {
    PatternWindow().Open();
}

void pod_Click() {
    PodWindow().Open();
}

} // namespace logic
