// What the capture keys decide without a window, as tables.

#include <gtest/gtest.h>

#include <string>

#include "app/acquisition/capture_rules.h"
#include "app/model/repeat_save_names.h"
#include "app/routines/acquisition/software_capture.h"

namespace acquisition {
namespace {

// Tables of inputs and expected results pin down the decisions the capture loop and the software
// capture take from plain values: how long to wait, when to force a trigger, how the pass count
// moves on, and what names and captions to write. No fixture, board or window is involved, so a
// row depends on nothing but its own inputs. The values streamed after an expectation identify the
// row that failed; the byte-sized ones are cast to int because a std::uint8_t would print as a
// character.
TEST(CaptureRules, WaitIntervalsBySampleClock) {
    const struct {
        std::uint8_t rateIdx;
        int forceMs, pollMs;
    } cases[] = {{0, 50, 10},   {13, 50, 10},  {14, 400, 20},
                 {22, 400, 20}, {23, 800, 40}, {41, 800, 40}};
    // The rows sit on both sides of the two steps, 13/14 and 22/23, so a bound moved by one index
    // fails here.
    for (const auto& c : cases) {
        EXPECT_EQ(TriggerWaitInterval(c.rateIdx), c.forceMs) << int(c.rateIdx);
        EXPECT_EQ(PollInterval(c.rateIdx), c.pollMs) << int(c.rateIdx);
    }
}

TEST(CaptureRules, ForcingBeforeAWaitingPoll) {
    // capture, timeout, laJ313mode, trigboardsource, lanesAllX, TrigCh, AnalogCount
    const struct {
        // Filled by position: reordering the members of ForceInputs changes what the rows mean.
        // Neighbouring rows mostly differ in one input. TrigCh counts from 0, so with four analog
        // channels 3 is still analog and 4 is the first value that forces.
        ForceInputs in;
        bool force;
    } cases[] = {
        {{kModeAuto, 1, 0, 0, 0, 0, 4}, true},    // Auto after the timer ticked
        {{kModeAuto, 0, 0, 0, 0, 0, 4}, false},   // not before
        {{kModeNormal, 1, 0, 0, 0, 0, 4}, false}, // Normal waits without limit
        {{kModeNormal, 0, 1, 1, 1, 0, 4}, true},  // analyzer board triggers on nothing
        {{kModeNormal, 0, 1, 1, 0, 0, 4}, false}, // ... unless a lane holds a condition
        {{kModeNormal, 0, 1, 0, 1, 0, 4}, false}, // the oscilloscope board triggers
        {{kModeNormal, 0, 0, 0, 1, 4, 4}, true},  // logic side of a four-channel model
        {{kModeNormal, 0, 0, 0, 1, 3, 4}, false}, // an analog channel
        {{kModeNormal, 0, 0, 0, 1, 2, 2}, true},  // logic side of a two-channel model
        {{kModeNormal, 0, 0, 0, 1, 1, 2}, false},
        {{kModeNormal, 0, 0, 0, 1, 8, 8}, false}, // eight channels never force by this rule
        {{kModeNormal, 0, 0, 1, 1, 4, 4}, false}, // second board without the analyzer
    };
    for (const auto& c : cases)
        EXPECT_EQ(ForceBeforeWaitingPoll(c.in), c.force)
            << int(c.in.capture) << int(c.in.triggerTimeout) << c.in.laJ313mode
            << c.in.trigboardsource << int(c.in.trigLanesAllX) << int(c.in.trigCh)
            << int(c.in.analogCount);
}

TEST(CaptureRules, CountAfterPassEndsSingleRuns) {
    const struct {
        // A change holds the count where it is: in Normal mode 1 becomes 2 without one and stays 1
        // with one. Single mode ends at 0 in both cases.
        std::int32_t count;
        bool changed;
        // With clock 1 the status decides whether a single run may end: status 8 takes the count
        // from 1 to 2, status 6 sets it to 0. Auto with the same status 6 just counts on, 3 to 4.
        std::uint8_t clock, mode, status;
        std::int32_t after;
    } cases[] = {
        {1, false, 0, kModeNormal, 0, 2}, {1, true, 0, kModeNormal, 0, 1},
        {1, false, 0, kModeSingle, 0, 0}, {1, true, 0, kModeSingle, 0, 0},
        {1, false, 1, kModeSingle, 8, 2}, // an unfinished equivalent-time record goes on
        {3, false, 1, kModeSingle, 6, 0}, {3, false, 1, kModeAuto, 6, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountAfterPass(c.count, c.changed, c.clock, c.mode, c.status), c.after)
            << c.count << c.changed << int(c.clock) << int(c.mode) << int(c.status);
}

TEST(CaptureRules, RepeatSaveNamesCarryTheNumberAsTheProgramWritesIt) {
    const struct {
        // The number is not padded with zeros, but it keeps a place for its sign: 9 gives
        // "savedata 9" with a blank where -1 has its minus.
        std::int32_t n;
        const char* data;
        const char* cfg;
    } cases[] = {{0, "savedata 0.dso", "savedata 0.cfg"},
                 {9, "savedata 9.dso", "savedata 9.cfg"},
                 {999, "savedata 999.dso", "savedata 999.cfg"},
                 {-1, "savedata-1.dso", "savedata-1.cfg"}};
    for (const auto& c : cases) {
        const model::RepeatSaveNames names = model::RepeatSaveNamesFor(c.n);
        EXPECT_EQ(names.dataFile, c.data);
        EXPECT_EQ(names.cfgFile, c.cfg);
    }
}

TEST(CaptureRules, StampedCaptionKeepsTheViewName) {
    // The gap before the stamp comes out as four blanks whether the caption ended in one blank or
    // already carried a stamp. The milliseconds keep a sign place, hence "= 4711ms" but "=-5ms".
    EXPECT_EQ(StampedCaption("timing view  3 ", "17/12/2026", "10:11:12", 4711),
              "timing view  3    time of last data=17/12/2026  10:11:12  = 4711ms");
    // An earlier stamp is replaced, not appended to.
    EXPECT_EQ(StampedCaption("timing view  3    time of last data=x  y  = 1ms", "d", "t", -5),
              "timing view  3    time of last data=d  t  =-5ms");
}

TEST(SoftwareCaptureRules, StepsBySampleClock) {
    const struct {
        std::uint8_t rateIdx;
        // The three values cannot be worked out from one another: indexes 34 and 35 share the
        // interval 100, yet have 50 points at period 2 and 20 points at period 10.
        std::int32_t points, interval, period;
    } cases[] = {{34, 50, 100, 2},   {35, 20, 100, 10}, {36, 20, 100, 20}, {37, 10, 100, 50},
                 {38, 10, 100, 100}, {39, 5, 200, 200}, {40, 2, 500, 500}, {41, 1, 1000, 1000}};
    for (const auto& c : cases) {
        const auto step = SoftStepFor(c.rateIdx);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(step) << int(c.rateIdx);
        EXPECT_EQ(step->points, c.points);
        EXPECT_EQ(step->interval, c.interval);
        EXPECT_EQ(step->periodMs, c.period);
    }
    // The neighbours just outside 34 to 41 have no step, so a caller must test the result before
    // using it.
    EXPECT_FALSE(SoftStepFor(33));
    EXPECT_FALSE(SoftStepFor(42));
}

TEST(SoftwareCaptureRules, ZoomSamplesPerPixel) {
    EXPECT_DOUBLE_EQ(ZoomSamplesPerPixel(0), 1.0 / 50);
    EXPECT_DOUBLE_EQ(ZoomSamplesPerPixel(4), 0.5);
    EXPECT_DOUBLE_EQ(ZoomSamplesPerPixel(5), 1);
    EXPECT_DOUBLE_EQ(ZoomSamplesPerPixel(15), 2000);
    // Indexes outside 0 to 15 give 0 instead of a scale, which a caller must rule out before
    // dividing by it.
    EXPECT_DOUBLE_EQ(ZoomSamplesPerPixel(-1), 0);
    EXPECT_DOUBLE_EQ(ZoomSamplesPerPixel(16), 0);
}

} // namespace
} // namespace acquisition
