// The pod window's "Update" in the running program with the 32-channel expansion: board 1's
// first threshold becomes the Parameters window's logic threshold, and with the logic trigger
// source the trigger level and the main window's level bar follow it.

#include <QPushButton>
#include <QScrollBar>

#include "app/logic/pod_window.h"
#include "app/routines/logic/logic_windows.h"
#include "app/setup/form2.h"
#include "tests/app/program/program_fixture.h"

namespace program_test {
namespace {

constexpr int kLogicSource = 4; // the strip's source bar on a four-channel model
constexpr int kAnalogSource = 1;

class PodUpdate : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartWithTheSimulatedBoards();
    }

    // A bar moved to `value` as a person drags it.
    static void Drag(tk::ScrollBar& bar, int value) {
        bar.Bar()->setValue(value - bar.Min());
        ASSERT_EQ(bar.Value(), value);
    }

    void ChooseSource(int source) {
        Drag(Main().VScroll7, source);
        ASSERT_EQ(p.trigger.Trigsource, source);
    }

    // Board 1's threshold of channels 0-7 set in the pod window, then "Update".
    void UpdateWithThreshold(int value) {
        Main().pod.Action()->trigger();
        logic::mode& w = logic::PodWindow();
        ASSERT_TRUE(w.Visible());
        Drag(w.VScroll2[0], value);
        static_cast<QPushButton*>(w.Command2.Widget())->click();
    }

    tk::ScrollBar& Strip() { return Main().VScroll5; }
};

TEST_F(PodUpdate, WithTheLogicSourceTheLevelAndTheStripFollowTheThreshold) {
    ChooseSource(kLogicSource);
    UpdateWithThreshold(200);
    EXPECT_EQ(p.trigger.v_tshd[0], 200);
    EXPECT_EQ(p.trigger.LevelPos, 200);
    EXPECT_EQ(Strip().Value(), 200);
    EXPECT_EQ(setup::Form2Window().VScroll2[0].Value(), 200);

    // One step on the strip moves on from the pod's threshold.
    Strip().Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Strip().Value(), 201);
    EXPECT_EQ(p.trigger.LevelPos, 201);
    EXPECT_EQ(p.trigger.v_tshd[0], 201);
}

TEST_F(PodUpdate, WithAnAnalogSourceTheLevelStays) {
    ChooseSource(kAnalogSource);
    const int levelPos = p.trigger.LevelPos;
    const int strip = Strip().Value();
    const auto wordLevel = p.trigProgram.WordLevel;
    UpdateWithThreshold(150);
    EXPECT_EQ(p.trigger.v_tshd[0], 150);
    EXPECT_EQ(setup::Form2Window().VScroll2[0].Value(), 150);
    EXPECT_EQ(p.trigger.LevelPos, levelPos);
    EXPECT_EQ(Strip().Value(), strip);
    EXPECT_EQ(p.trigProgram.WordLevel, wordLevel);
}

// The Parameters window's threshold is never 0, whichever source triggers.
TEST_F(PodUpdate, AThresholdOfZeroReachesTheParametersWindowAsOne) {
    for (const int source : {kLogicSource, kAnalogSource}) {
        SCOPED_TRACE(source);
        ChooseSource(source);
        UpdateWithThreshold(50);
        UpdateWithThreshold(0);
        EXPECT_EQ(p.trigger.v_tshd[0], 1);
        EXPECT_EQ(setup::Form2Window().VScroll2[0].Value(), 1);
        if (source == kLogicSource) {
            EXPECT_EQ(p.trigger.LevelPos, 1);
            EXPECT_EQ(Strip().Value(), 1);
        }
    }
}

} // namespace
} // namespace program_test
