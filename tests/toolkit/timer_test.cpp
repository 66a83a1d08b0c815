#include "toolkit/timer.h"

#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Runs events until `done` or `ms` have passed.
template <class F> void RunEventsFor(int ms, F done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
}

struct RunCase {
    int interval;
    bool enabled;
    bool running;
};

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

TEST(Timer, IntervalZeroNeverFires) {
    tk::Timer t;
    int ticks = 0;
    t.Tick = [&] { ++ticks; };
    t.SetInterval(0);
    t.SetEnabled(true);
    RunEventsFor(50, [] { return false; });
    EXPECT_EQ(ticks, 0);
}

TEST(Timer, FiresAndAOneShotHandlerStopsIt) {
    tk::Timer t;
    int ticks = 0;
    t.Tick = [&] {
        ++ticks;
        t.SetInterval(0); // as the marker timers do on their tick
        t.SetEnabled(false);
    };
    t.SetInterval(5);
    RunEventsFor(5000, [&] { return ticks > 0; });
    RunEventsFor(30, [] { return false; });
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(t.Running());
}

TEST(Timer, DisableAndEnableRestartsTheCountdown) {
    tk::Timer t;
    t.SetInterval(2000);
    std::this_thread::sleep_for(600ms);
    ASSERT_LE(t.RemainingTime(), 1500);
    t.SetEnabled(false);
    EXPECT_EQ(t.RemainingTime(), -1);
    t.SetInterval(2000);
    t.SetEnabled(true);
    EXPECT_GE(t.RemainingTime(), 1800);
}

TEST(Timer, SettingTheIntervalWhileRunningRestartsButEnablingAgainDoesNot) {
    tk::Timer t;
    t.SetInterval(2000);
    std::this_thread::sleep_for(600ms);
    t.SetEnabled(true); // already enabled: the countdown goes on
    EXPECT_LE(t.RemainingTime(), 1500);
    t.SetInterval(2000); // re-armed, the same interval included
    EXPECT_GE(t.RemainingTime(), 1800);
}

} // namespace
