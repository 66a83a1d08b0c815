#include "toolkit/timer.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/sim/fake_clock.h"

namespace {

// Runs events, waiting for each, until `done`; a guard timer ends the wait after 5 s so that a
// timer that never fires fails the test instead of hanging it.
template <class F> bool RunEventsUntil(F done) {
    bool expired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { expired = true; });
    guard.start(5000);
    while (!done() && !expired)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// Runs events until a 1 ms timer armed now has fired twice: time enough for any timer due as
// soon to fire as well.
bool RunEventsForTwoTicksOfAnotherTimer() {
    tk::Timer reference;
    int ticks = 0;
    reference.Tick = [&] { ++ticks; };
    reference.SetInterval(1);
    return RunEventsUntil([&] { return ticks >= 2; });
}

struct RunCase {
    int interval;
    bool enabled;
    bool running;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << "interval " << c.interval << (c.enabled ? " enabled" : " disabled");
}

class TimerRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(TimerRuns, OnlyWhileEnabledWithAnIntervalAbove0) {
    tk::Timer t;
    t.SetEnabled(GetParam().enabled);
    t.SetInterval(GetParam().interval);
    EXPECT_EQ(t.Running(), GetParam().running);
}

INSTANTIATE_TEST_SUITE_P(Table, TimerRuns,
                         ::testing::Values(RunCase{0, true, false}, RunCase{0, false, false},
                                           RunCase{-5, true, false}, RunCase{3000, false, false},
                                           RunCase{3000, true, true}));

// A timer of interval 0 stays silent while a 1 ms timer beside it fires twice through the same
// event loop.
TEST(Timer, IntervalZeroNeverFires) {
    tk::Timer silent;
    int silentTicks = 0;
    silent.Tick = [&] { ++silentTicks; };
    silent.SetInterval(0);
    silent.SetEnabled(true);
    ASSERT_TRUE(RunEventsForTwoTicksOfAnotherTimer());
    EXPECT_EQ(silentTicks, 0);
}

// A one-shot handler (as the marker timers have) gets one tick: a second timer of the same
// interval armed after it fires twice meanwhile.
TEST(Timer, FiresAndAOneShotHandlerStopsIt) {
    tk::Timer t;
    int ticks = 0;
    t.Tick = [&] {
        ++ticks;
        t.SetInterval(0);
        t.SetEnabled(false);
    };
    t.SetInterval(1);
    ASSERT_TRUE(RunEventsUntil([&] { return ticks > 0; }));
    ASSERT_TRUE(RunEventsForTwoTicksOfAnotherTimer());
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(t.Running());
}

// The countdown runs on the tick counter: a fake clock that only moves when told.
class TimerCountdown : public ::testing::Test {
  protected:
    sim::FakeClock clock_{5000, 0};
};

TEST_F(TimerCountdown, DisableAndEnableRestartsTheCountdown) {
    tk::Timer t;
    t.SetInterval(2000);
    EXPECT_EQ(t.RemainingTime(), 2000);
    clock_.Advance(600);
    EXPECT_EQ(t.RemainingTime(), 1400);
    t.SetEnabled(false);
    EXPECT_EQ(t.RemainingTime(), -1);
    clock_.Advance(100);
    t.SetEnabled(true);
    EXPECT_EQ(t.RemainingTime(), 2000);
    clock_.Advance(2500); // overdue: nothing negative
    EXPECT_EQ(t.RemainingTime(), 0);
}

TEST_F(TimerCountdown, SettingTheIntervalWhileRunningRestartsButEnablingAgainDoesNot) {
    tk::Timer t;
    t.SetInterval(2000);
    clock_.Advance(600);
    t.SetEnabled(true); // already enabled: the countdown goes on
    EXPECT_EQ(t.RemainingTime(), 1400);
    t.SetInterval(2000); // re-armed, the same interval included
    EXPECT_EQ(t.RemainingTime(), 2000);
    clock_.Advance(300);
    t.SetInterval(500); // a new interval counts from now
    EXPECT_EQ(t.RemainingTime(), 500);
}

// The counter wraps after about 49.7 days; a countdown across the wrap still counts down.
TEST(Timer, CountdownAcrossTheTickWrap) {
    sim::FakeClock clock{0xFFFFFF00u, 0};
    tk::Timer t;
    t.SetInterval(1000);
    clock.Advance(0x200); // past the wrap: 512 ms later
    EXPECT_EQ(t.RemainingTime(), 488);
}

} // namespace
