// What each pass of the capture loop leaves behind besides the samples: the data slots the
// views show under automatic routing, the time offset of a capture the logic analyzer
// triggered, the markers that their timers take away, and the smoothing of new samples. Each
// runs the loop through the key "go" against the simulated boards.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/acquisition/capture_rules.h"
#include "app/acquisition/toolbar_ui.h"
#include "app/routines/acquisition/capture_timers.h"
#include "app/views/cursor_readouts.h"
#include "render/api/measure.h"
#include "tests/app/acquisition/capture_fixture.h"

namespace capture_test {
namespace {

using acquisition::kStatusWaiting;

// The level every analog channel of the board's memory holds for pass `pass` (from 1), so that
// a slot's samples tell which pass filled it.
std::uint8_t PassLevel(int pass) {
    return static_cast<std::uint8_t>(40 + 30 * pass);
}

class PassEffects : public CaptureTest {
  protected:
    void LoadPass(int pass) {
        const sim::RecordLayout layout{kRealTimeRate, false, kRecLen};
        for (int k = 0; k < 4; ++k)
            board->LoadRecord(layout, k, std::vector<std::uint8_t>(kRecLen, PassLevel(pass)));
    }
    // Both views open, the slots handed round by "Data1-10 to timing by auto".
    void BothViewsAutoRouted() {
        Main().munTiming[1].SetChecked(true);
        Main().data2timingbyauto.SetChecked(true);
        p.data.AutoSlot = 0;
        p.data.DataSlot = {};
    }
    std::array<std::int32_t, 2> Shown() { return {p.data.DataSlot[0], p.data.DataSlot[1]}; }
    // The pass whose samples slot `slot` holds; 0 for none.
    int FilledBy(int slot, int passes) {
        for (int pass = 1; pass <= passes; ++pass)
            if (Differing(slot, 0, PassLevel(pass)) == 0)
                return pass;
        return 0;
    }
};

// Each pass fills the slot after the last (1, 0, 1, ...); at its redraw the last view shows the
// capture just made and the first view the one before it.
TEST_F(PassEffects, AutoRoutingShowsTheNewestCaptureInTheLastView) {
    AttachInstrument();
    BothViewsAutoRouted();
    p.acquisition.Capture = acquisition::kModeNormal;
    constexpr int kPasses = 4;
    LoadPass(1);
    std::vector<std::array<std::int32_t, 2>> shown;
    std::vector<std::array<int, 2>> passesShown;
    onRedraw = [&](int n) {
        shown.push_back(Shown());
        passesShown.push_back({FilledBy(p.data.DataSlot[0], n), FilledBy(p.data.DataSlot[1], n)});
        if (n == kPasses)
            acquisition::StopKey();
        else
            LoadPass(n + 1);
    };
    Go();
    ASSERT_EQ(redraws, kPasses);
    EXPECT_EQ(shown, (std::vector<std::array<std::int32_t, 2>>{{0, 1}, {1, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(passesShown, (std::vector<std::array<int, 2>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
}

// A single capture rotates the views as it starts its pass: the one view after the other shows
// the new samples without a pass after it.
TEST_F(PassEffects, AutoRoutingInSingleModeShowsTheCaptureAtOnce) {
    AttachInstrument();
    BothViewsAutoRouted();
    LoadPass(1);
    Go();
    ASSERT_EQ(redraws, 1);
    EXPECT_EQ(Shown(), (std::array<std::int32_t, 2>{0, 1}));
    EXPECT_EQ(FilledBy(1, 1), 1);
}

// "stop" during a pass sets the rotation counter back to 0; the rotation after the redraw then
// hands the views their slots from there.
TEST_F(PassEffects, AutoRoutingAfterAStopRotatesFromTheFirstSlot) {
    AttachInstrument();
    BothViewsAutoRouted();
    p.acquisition.Capture = acquisition::kModeNormal;
    LoadPass(1);
    onRedraw = [](int) { acquisition::StopKey(); };
    Go();
    ASSERT_EQ(redraws, 1);
    EXPECT_EQ(p.data.AutoSlot, 0);
    EXPECT_EQ(Shown(), (std::array<std::int32_t, 2>{1, 0}));
}

// The logic analyzer triggers: the slot's time offset is where the analyzer found the
// trigger word, counted from the trigger cursor, so that the traces line up with it.
TEST_F(PassEffects, ALogicTriggeredCaptureTakesTheAnalyzersOffset) {
    AttachInstrument(true);
    LoadLevels();
    p.trigger.trigboardsource = 1;
    p.cursors.Cursor[0][state::kCursorT] = 0;
    state::TriggerProgram& t = p.trigProgram;
    t.trigseq[0] = 1; // level 0 waits for word 0 ...
    t.LvEdge[0] = 0;  // ... entering it
    std::fill(t.TrigBits.begin(), t.TrigBits.end(), 'X');
    constexpr int kLane = 1;
    t.TrigBits[kLane] = '1'; // word 0: LA1 high
    // LA1 rises some way after the trigger cursor, inside the stretch the analyzer searches.
    constexpr std::size_t kRise = 40;
    for (int b = 0; b < sim::LaBoard::kBanks; ++b) {
        sim::Bytes bank(kRecLen, 0);
        std::fill(bank.begin() + kRise, bank.end(), static_cast<std::uint8_t>(1u << kLane));
        la->SetBank(0, b, bank);
    }
    p.data.Adjaddr[0][0] = -1;
    Go();
    ASSERT_EQ(redraws, 1);
    const std::uint8_t* logic0 = state::RowAddress(p.data, state::kRowLogic0, 0);
    const auto high = [&](int i) { return (logic0[i] >> kLane & 1) != 0; };
    int rise = 1;
    while (rise < kRecLen && !(high(rise) && !high(rise - 1)))
        ++rise;
    ASSERT_LT(rise, kRecLen);
    EXPECT_EQ(p.data.Adjaddr[0][0], rise - p.data.TrigPosAdj[0]);
    EXPECT_EQ(p.data.Adjaddr[0][0], p.data.SlotTimeAdj[0]);
}

// With "Filter" checked a capture is smoothed once: a pass that brings no new samples (one
// stopped while it waits for its trigger) leaves the slot as the capture left it.
TEST_F(PassEffects, FilterSmoothsEachNewCaptureOnce) {
    AttachInstrument();
    // A square wave on every channel: smoothing rounds its edges.
    std::vector<std::uint8_t> square(kRecLen);
    for (int i = 0; i < kRecLen; ++i)
        square[static_cast<std::size_t>(i)] = (i / 64) % 2 == 0 ? 60 : 200;
    const sim::RecordLayout layout{kRealTimeRate, false, kRecLen};
    for (int k = 0; k < 4; ++k)
        board->LoadRecord(layout, k, square);
    // The rows as a single capture without "Filter" reads them back, smoothed once here.
    Go();
    ASSERT_EQ(redraws, 1);
    const std::int32_t rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
    std::array<std::vector<std::uint8_t>, 4> once;
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t* row = state::RowAddress(p.data, state::kRowAnalogA1 + k, 0);
        once[static_cast<std::size_t>(k)].assign(row, row + rowLen);
    }
    const std::vector<std::uint8_t> raw = once[0];
    outr5::Filter(once[0].data(), once[1].data(), once[2].data(), once[3].data(), kRecLen, kModel,
                  rowLen);
    ASSERT_NE(once[0], raw);

    FillSlots(kSentinel);
    Main().interpolatefilter.SetChecked(true);
    p.acquisition.Capture = acquisition::kModeNormal;
    std::vector<std::uint8_t> atRedraw;
    onRedraw = [&](int) {
        const std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
        atRedraw.assign(a1, a1 + rowLen);
        board->SetTriggerAfterReads(-1);
    };
    onStatus = [&](const std::string& s) {
        // The next pass waits for a trigger that does not come: "stop".
        if (redraws == 2 && s == kStatusWaiting)
            acquisition::StopKey();
    };
    Go();
    ASSERT_EQ(redraws, 2);
    EXPECT_EQ(atRedraw, once[0]);
    const std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(a1, a1 + rowLen), once[0]);
}

// Dots of row `y` of view 0's trace area that a line drew, right of the level's arrow.
int LineDots(views::form1& view, int y) {
    int n = 0;
    for (int x = 40; x < 240; ++x)
        n += view.Picture1.Point(x, y) != view.Picture1.BackColor() ? 1 : 0;
    return n;
}

// The trigger-level line and the V1 bar's line drawn across the views go when their timers
// tick: the passes after the ticks paint the views without them.
TEST_F(PassEffects, MarkersGoWhenTheirTimersTick) {
    AttachInstrument();
    LoadLevels();
    p.acquisition.Capture = acquisition::kModeNormal;
    RisingTriggerOnA1();
    const std::optional<int> level = views::TriggerLevelRow();
    ASSERT_TRUE(level.has_value());
    constexpr int kBarRow = 120; // clear of the traces and the level
    View(0).VScroll2.SetValue(kBarRow);
    // Both markers shown, their timers about to tick.
    p.trigger.TrigMarkerOn = 1;
    p.views.VbarMarkerOn = 1;
    tk::Timer& levelTimer = Main().Timer1;
    tk::Timer& barTimer = acquisition::Timer2();
    std::optional<std::array<int, 2>> atFirstPass;
    std::optional<std::array<int, 2>> afterTicks;
    onRedraw = [&](int n) {
        const std::array<int, 2> dots{LineDots(View(0), *level), LineDots(View(0), kBarRow)};
        if (n == 1) {
            atFirstPass = dots;
            levelTimer.SetInterval(1);
            levelTimer.SetEnabled(true);
            barTimer.SetInterval(1);
            barTimer.SetEnabled(true);
        } else if (!levelTimer.Enabled() && !barTimer.Enabled()) {
            afterTicks = dots;
            acquisition::StopKey();
        }
    };
    Go();
    ASSERT_TRUE(atFirstPass.has_value());
    ASSERT_TRUE(afterTicks.has_value());
    // A line across the first 200 columns; the bar's is dash-dot-dot.
    EXPECT_EQ((*atFirstPass)[0], 200);
    EXPECT_GT((*atFirstPass)[1], 80);
    EXPECT_EQ(*afterTicks, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(p.trigger.TrigMarkerOn, 0);
    EXPECT_EQ(p.views.VbarMarkerOn, 0);
}

} // namespace
} // namespace capture_test
