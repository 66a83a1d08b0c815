#include "app/routines/model/trigger_source.h"

#include <array>

#include "app/mainwindow/dso_q7.h"
#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/readout_routines.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/form2.h"

namespace model {

namespace {

constexpr int kLastPair = 3;
constexpr int kLevelColumnsPerBoard = 4; // WordLevel columns 0..3 are the source index
constexpr int kMarkerMs = 3000;

constexpr int kLogicSource = 4;           // effective source of the logic group
constexpr int kTwoChannelLogicSource = 2; // Trigsource of the logic group on two channels
constexpr int kLogicItemTwoChannel = 2;   // "Logic1" in Combo7(0)
constexpr int kLogicItemOther = 4;        // "Logic" in Combo7(1)

constexpr std::array<const char*, 4> kAnalogNames{"A1", "A2", "A3", "A4"};
constexpr const char* kLogicName = "Logic 1";

constexpr int kLevelMin = 0; // the level bar's lower end

void RestartMarkerTimer() {
    tk::Timer& timer = mainwindow::MainWindow().Timer1;
    timer.SetEnabled(false);
    timer.SetInterval(kMarkerMs);
    timer.SetEnabled(true);
}

void SetRange(tk::ScrollBar& bar, int min, int max) {
    bar.SetMin(min);
    bar.SetMax(max);
}

// The board whose levels WordLevel's columns hold: the second board only on the eight-channel
// models while it triggers.
int LevelBoard() {
    const state::ProgramState& p = state::Program();
    return p.model.AnalogCount == 8 && p.trigger.trigboardsource != 0 ? 1 : 0;
}

} // namespace

void ApplyChannelOffset(int& pos, int& side) {
    state::ProgramState& p = state::Program();
    state::ChannelSettings& ch = p.channels;
    if (ch.ChPair >= 0 && ch.ChPair <= kLastPair) {
        const int c = 2 * ch.ChPair + (side != 0 ? 1 : 0);
        ch.SelChan = c;
        // The levels of a source column belong to the channel of that index on the board that
        // triggers; a channel of the other board has no levels there to keep in place.
        if (c / kLevelColumnsPerBoard == LevelBoard()) {
            const std::int32_t shift = pos - ch.VOffDex[static_cast<std::size_t>(c)];
            auto& column =
                p.trigProgram.WordLevel[static_cast<std::size_t>(c % kLevelColumnsPerBoard)];
            for (int word = 0; word < state::kTrigWords; ++word) {
                column[static_cast<std::size_t>(word)] += shift;
            }
        }
    }
    if (ch.SelChan >= 0 && ch.SelChan < state::kChannelCodes) {
        ch.VOffDex[static_cast<std::size_t>(ch.SelChan)] = pos;
    }
    p.ui.SettingsChanged = 1;
    RestartMarkerTimer();
    p.trigger.TrigMarkerOn = 1;
    ShowPairPositions();
    ShowVbarReadouts();
    views::RefreshAllViews();
}

void SetTriggerSource() {
    state::ProgramState& p = state::Program();
    state::TriggerSetup& t = p.trigger;
    setup::Form2& f2 = setup::Form2Window();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    const int analog = p.model.AnalogCount;
    const bool expansion = p.model.laJ313mode == 1;

    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    if (analog == 2 && (t.Trigsource == 4 || t.Trigsource == 5)) {
        t.Trigsource = kTwoChannelLogicSource;
    }
    t.TrigCh = static_cast<std::uint8_t>(t.Trigsource);
    int s = t.Trigsource;
    if ((analog == 2 && s > 1) || (analog == 4 && s > 3) || (analog == 8 && s > 7)) {
        s = kLogicSource;
    }
    if (t.trigboardsource == 0) {
        f2.VScroll6.SetVisible(true);
        f2.Label21.SetVisible(true);
    }
    for (int i = 0; i < 2; ++i) {
        f2.VScroll2[i].SetVisible(false);
        f2.Label1[i].SetVisible(false);
    }
    const bool analogSource = s >= 0 && s <= 3 && (s <= 1 || analog >= 4);
    if (analogSource) {
        t.TrigCh = static_cast<std::uint8_t>(s);
        t.TrigLogic = static_cast<std::uint8_t>(s);
        t.SrcName = kAnalogNames[static_cast<std::size_t>(s)];
    } else if (s == kLogicSource) {
        f2.VScroll6.SetVisible(false);
        f2.Label21.SetVisible(false);
        f2.VScroll2[0].SetVisible(true);
        f2.Label1[0].SetVisible(true);
        t.TrigLogic = state::kTrigLogicGroup;
        t.TrigCh = state::kTrigChLogic;
        setup::BuildTriggerBitTable();
        t.SrcName = kLogicName;
    }

    // The ranges come before the values placed in them, so no value is refused or clamped
    // against a range about to change; the Parameters window's bars and list come before the
    // strip's bar, whose handler runs whatever the flag and lowers it on its way out.
    const bool logicSource = (analog == 2 && t.Trigsource == kTwoChannelLogicSource) ||
                             (analog >= 4 && t.Trigsource == kLogicSource && !expansion);
    setup::LevelBarRanges r = setup::LevelBarRangesFor(
        logicSource, p.driver.DsoShadow[dsow3::shadow::kSecondBankFlag] == 1, expansion);
    if (expansion && s == kLogicSource) {
        // The logic word with the expansion holds a threshold in the strip's bar too.
        r.stripMax = setup::kThresholdMaxExpansion;
    }
    SetRange(f2.VScroll6, kLevelMin, r.levelMax);
    for (int i = 0; i < 2; ++i) {
        if (r.thresholdMax[static_cast<std::size_t>(i)] > 0) {
            f2.VScroll2[i].SetMax(r.thresholdMax[static_cast<std::size_t>(i)]);
        }
    }
    if (s == kLogicSource) {
        f2.VScroll2[0].SetValue(t.v_tshd[0]);
        if (t.Combo7Sel == 0) {
            f2.Combo7[0].SetListIndex(kLogicItemTwoChannel);
        } else {
            f2.Combo7[1].SetListIndex(kLogicItemOther);
        }
    }
    SetRange(main.VScroll5, r.stripMin, r.stripMax);
    if (s == kLogicSource) {
        main.VScroll5.SetValue(t.v_tshd[0]);
    }
    setup::ApplyTrigSourceColor();
    p.ui.SettingsChanged = 1;
    setup::SetTrigSlope();
}

} // namespace model
