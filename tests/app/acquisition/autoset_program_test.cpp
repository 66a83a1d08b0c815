// The toolbar's "Autoset" key in the running program against the simulated boards: its trials
// arm the board with the trigger position the auto set-up sets, in the data slot they capture
// into, also when automatic routing has moved view 0 to another slot.

#include <cstdint>
#include <ostream>
#include <vector>

#include "app/acquisition/capture_rules.h"
#include "app/mainwindow/open_views.h"
#include "app/setup/form2.h"
#include "app/views/form1.h"
#include "tests/app/program/program_fixture.h"

namespace program_test {
namespace {

constexpr std::int32_t kAutosetTrigPos = 10;

// What the board was armed with: the trigger-delay word and the capture settings it depends on.
struct Arm {
    std::uint32_t delay;
    std::uint8_t depth;
    std::uint8_t rate;
    bool operator==(const Arm&) const = default;
};

void PrintTo(const Arm& a, std::ostream* os) {
    *os << "delay " << a.delay << " depth " << int(a.depth) << " rate " << int(a.rate);
}

class AutosetKey : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartWithTheSimulatedBoards();
        scope_->SetOnArm([this](sim::DsoBoard& b) {
            arms_.push_back({b.TriggerDelay(), p.acquisition.Depth, p.timebase.RateIdx});
        });
    }

    // One pass in Single mode through "go".
    void CaptureOnce() {
        setup::Form2Window().Combo4.SetListIndex(acquisition::kModeSingle);
        ASSERT_EQ(p.acquisition.Capture, acquisition::kModeSingle);
        Main().Text22.SetText("");
        PressKey(acquisition::kKeyGo);
        RunEventsUntil([this] { return PassesShown() >= 1 && !CaptureRunning(); });
    }

    // View 0's trigger cursor moved as a person moves its bar.
    void TriggerCursorOfView0(std::int32_t position) {
        views::form1* view = model::ViewWindow(0);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->HScroll6.SetValue(position));
        ASSERT_EQ(p.cursors.Cursor[0][state::kCursorT], position);
    }

    std::vector<Arm> arms_;
};

// Under automatic routing a pass moves view 0 to another slot than 0. The auto set-up's trials
// arm the board as a capture at their depth and rate with the trigger cursor at 10 does, not as
// one at view 0's own cursor.
TEST_F(AutosetKey, TrialsArmWithTheAutosetTriggerPositionInTheSlotTheyCaptureInto) {
    Main().data2timingbyauto.Action()->trigger();
    ASSERT_TRUE(Main().data2timingbyauto.Checked());
    CaptureOnce();
    ASSERT_NE(p.data.DataSlot[0], 0) << "view 0 must show a slot other than 0";
    const std::int32_t ownCursor = p.cursors.Cursor[0][state::kCursorT];
    ASSERT_NE(ownCursor, kAutosetTrigPos);

    arms_.clear();
    const auto slot = static_cast<std::size_t>(p.data.DataSlot[0]);
    PressKey(acquisition::kKeyAutoset);
    ASSERT_GE(arms_.size(), 2u);
    const Arm lastTrial = arms_.back();
    EXPECT_EQ(p.data.TrigPosAdj[slot], kAutosetTrigPos);

    // The same depth and rate through the capture loop, with view 0's trigger cursor at 10 and
    // at its own place: the board tells the two apart, and the trials armed as the first.
    arms_.clear();
    TriggerCursorOfView0(kAutosetTrigPos);
    CaptureOnce();
    ASSERT_EQ(arms_.size(), 1u);
    const Arm atTen = arms_.back();
    arms_.clear();
    TriggerCursorOfView0(ownCursor);
    CaptureOnce();
    ASSERT_EQ(arms_.size(), 1u);
    const Arm atOwn = arms_.back();
    ASSERT_NE(atTen.delay, atOwn.delay) << "the positions must give different delay words";
    EXPECT_EQ(lastTrial, atTen);
}

} // namespace
} // namespace program_test
