// The software-paced capture and the auto set-up against the simulated oscilloscope board.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "app/model/rate_lists.h"
#include "app/routines/acquisition/autoset.h"
#include "app/routines/acquisition/software_capture.h"
#include "app/setup/form2.h"
#include "tests/app/acquisition/capture_fixture.h"
#include "tests/sim/fake_clock.h"

namespace capture_test {
namespace {

constexpr std::int32_t kSoftRecLen = 64;

std::vector<std::uint8_t> Live(int lane) {
    std::vector<std::uint8_t> v(kSoftRecLen);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::uint8_t>(20 + 40 * lane + i);
    return v;
}

class SoftwareCapture : public CaptureTest {
  protected:
    void SetUp() override {
        CaptureTest::SetUp();
        AttachInstrument();
        Main().instantshow.SetChecked(true);
        p.acquisition.RecLen = kSoftRecLen;
        p.views.RowCount = 4; // the library reads four channels
        p.colors.Trans[state::kTransGrid] = 1;
        for (int lane = 0; lane < 4; ++lane)
            board->SetLiveSamples(lane, Live(lane));
        board->SetLiveSamples(4, std::vector<std::uint8_t>(kSoftRecLen, 0x3C));
    }
    // The library paces its points on this clock: every read moves it on by a second, so no
    // point waits.
    sim::FakeClock clock_{0, 1000};
};

TEST_F(SoftwareCapture, FillsTheSlotAndTheViewsAtTwoRates) {
    for (std::uint8_t rate : {std::uint8_t{37}, std::uint8_t{40}}) {
        SCOPED_TRACE(int(rate));
        FillSlots(kSentinel);
        for (int lane = 0; lane < 4; ++lane)
            board->SetLiveSamples(lane, Live(lane));
        board->SetLiveSamples(4, std::vector<std::uint8_t>(kSoftRecLen, 0x3C));
        redraws = 0;
        statuses.clear();
        p.timebase.RateIdx = rate;
        Go();
        const std::int32_t points = acquisition::SoftStepFor(rate)->points;
        EXPECT_EQ(p.acquisition.SoftPoints, (kSoftRecLen + points - 1) / points * points);
        for (int lane = 0; lane < 4; ++lane) {
            const std::uint8_t* row = state::RowAddress(p.data, state::kRowAnalogA1 + lane, 0);
            EXPECT_TRUE(std::equal(row, row + kSoftRecLen, Live(lane).begin())) << lane;
        }
        const std::uint8_t* logic = state::RowAddress(p.data, state::kRowLogic0, 0);
        EXPECT_EQ(std::count(logic, logic + kSoftRecLen, 0x3C), kSoftRecLen);
        // Stages 2 and 3 of each five-step cycle redraw, and the end once more.
        const int steps = p.acquisition.SoftPoints / points;
        EXPECT_EQ(redraws, steps / 5 * 2 + std::clamp(steps % 5 - 2, 0, 2) + 1) << steps;
        EXPECT_EQ(statuses.front(), "Capturing....");
        EXPECT_EQ(Status(), "Completed");
        EXPECT_EQ(Count(), "1");
        EXPECT_EQ(p.acquisition.Depth, 7);
        EXPECT_EQ(p.acquisition.CapDone, 1);
        EXPECT_EQ(p.acquisition.SoftCaptureRunning, 0);
        EXPECT_EQ(p.colors.Trans[state::kTransGrid], 1);
        EXPECT_EQ(OwnStatus(), "NOO");
        EXPECT_GT(PaintedA1(), 0);
    }
}

TEST_F(SoftwareCapture, StopEndsItCleanly) {
    p.timebase.RateIdx = 40;
    onRedraw = [](int n) {
        if (n == 2)
            acquisition::StopKey();
    };
    Go();
    EXPECT_LT(p.acquisition.SoftPoints, kSoftRecLen);
    EXPECT_EQ(Status(), "Completed");
    EXPECT_EQ(p.acquisition.Depth, 7);
    EXPECT_EQ(p.acquisition.CapDone, 1);
    EXPECT_EQ(p.colors.Trans[state::kTransGrid], 1);
    EXPECT_EQ(p.acquisition.SoftCaptureRunning, 0);
    EXPECT_FALSE(acquisition::CaptureLoopRunning());
}

TEST_F(SoftwareCapture, ARateBelowTheSlowRangeEndsIt) {
    p.timebase.RateIdx = 40;
    onRedraw = [this](int) { p.timebase.RateIdx = 30; };
    Go();
    EXPECT_EQ(p.acquisition.StopCapture, 1);
    EXPECT_LT(p.acquisition.SoftPoints, kSoftRecLen);
}

// ---- Auto set-up -------------------------------------------------------------------------

struct Measured {
    double amplitude, period, minimum, maximum;
};

class Autoset : public CaptureTest {
  protected:
    void SetUp() override {
        CaptureTest::SetUp();
        Prepare(kModel);
    }
    // Runs the ladders with trials that report what `measure` gives for the channel's Div and
    // the Rate; returns the number of trials.
    int Ladders(const std::function<Measured(int div, int rate)>& measure) {
        int trials = 0;
        acquisition::RunAutosetLadders(p, 0, [&] {
            ++trials;
            const Measured m = measure(p.channels.Div[0], p.timebase.Rate);
            auto& r = p.measure.MeasResult;
            r[acquisition::kMeasAmplitude] = m.amplitude;
            r[acquisition::kMeasPeriod] = m.period;
            r[acquisition::kMeasMinimum] = m.minimum;
            r[acquisition::kMeasMaximum] = m.maximum;
        });
        return trials;
    }
};

TEST_F(Autoset, LaddersFollowTheMeasurements) {
    const struct {
        const char* name;
        Measured m;
        int trials;
        int div, rate, depth;
        std::int32_t recLen;
    } cases[] = {
        // No period anywhere: the rate rises by 5, 3, 9 (clamped to 20 with the shortest
        // record) and 6 (clamped again).
        {"no period", {100, 0, 78, 178}, 7, 4, 20, 6, 1024},
        // Clipped at the top: one step up, then up to the largest step in refinement; a period
        // of 8000 samples adds 8, then 5 (the shortest record above 17).
        {"clipped", {255, 8000, 0, 255}, 10, 7, 18, 6, 1024},
        // Small and fast: volts/div index 1, then 0; no rate step.
        {"small", {20, 150, 118, 138}, 6, 0, 5, 8, 131072},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.acquisition.Depth = 8;
        p.acquisition.RecLen = 131072;
        p.channels.VOffDex[0] = 128;
        EXPECT_EQ(Ladders([&](int, int) { return c.m; }), c.trials);
        EXPECT_EQ(p.channels.Div[0], c.div);
        EXPECT_EQ(p.timebase.Rate, c.rate);
        EXPECT_EQ(p.timebase.Rate1ch, c.rate);
        EXPECT_EQ(p.acquisition.Depth, c.depth);
        EXPECT_EQ(p.acquisition.RecLen, c.recLen);
    }
}

TEST_F(Autoset, LaddersFitASineOfKnownAmplitudeAndPeriod) {
    // 600 mV peak to peak: 75 rows at the first trials' 200 mV/div, which the rules keep;
    // the period shrinks from 4000 samples as the rate index grows by 1 (a factor of 2.5 per
    // step).
    const double vdivMv[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
    auto measure = [&](int div, int rate) {
        const double rows = 600 / vdivMv[div] * 25;
        const double amplitude = std::min(rows, 255.0);
        const double period = 4000 / std::pow(2.5, rate - 5);
        return Measured{amplitude, period >= 2 ? period : 0, 128 - amplitude / 2,
                        128 + amplitude / 2};
    };
    Ladders(measure);
    EXPECT_EQ(p.channels.Div[0], 4); // 200 mV/div: 75 rows, neither clipped nor below 40
    EXPECT_EQ(p.timebase.Rate, 10);  // +3 for 4000 samples, +2 for 1600
}

TEST_F(Autoset, CentringKeepsTheTraceOnScreen) {
    const struct {
        std::int32_t v;
        double midpoint;
        std::int32_t after;
        double midpointAfter, shift;
    } cases[] = {
        {128, 100, 156, 128, 28},    // up by 28 rows
        {128, 126.5, 130, 128, 1.5}, // 129.5 rounded half to even
        {128, 127.5, 128, 128, 0},   // inside 127..129 the trace stays
        {240, 100, 250, 110, 10},    // clamped at the top, the rest left in the midpoint
        {10, 200, 3, 200, 72},       // clamped at the bottom
    };
    for (const auto& c : cases) {
        p.channels.VOffDex[0] = c.v;
        p.measure.MeasResult[acquisition::kMeasMidpoint] = c.midpoint;
        p.measure.MeasResult[acquisition::kMeasShift] = 0;
        acquisition::CentreTrace(p, 0);
        EXPECT_EQ(p.channels.VOffDex[0], c.after) << c.v << " " << c.midpoint;
        EXPECT_DOUBLE_EQ(p.measure.MeasResult[acquisition::kMeasMidpoint], c.midpointAfter);
        EXPECT_DOUBLE_EQ(p.measure.MeasResult[acquisition::kMeasShift], c.shift);
    }
}

TEST_F(Autoset, ALogicTriggerSourceIsLeftAlone) {
    p.trigger.TrigCh = state::kTrigChLogic;
    EXPECT_FALSE(acquisition::AutosetChannel(p));
    p.trigger.TrigCh = 1;
    EXPECT_EQ(acquisition::AutosetChannel(p), 1);
    p.trigger.trigboardsource = 1; // B1A2 exists on eight-channel models only
    EXPECT_FALSE(acquisition::AutosetChannel(p));
}

// The whole key on the board with no signal: flat traces, no period; the trials end by the
// forced trigger, the rate climbs to its clamp, the volts/div to its smallest step, and a stop
// follows.
TEST_F(CaptureTest, AutosetWithNoSignalEndsAtTheClampsAndStops) {
    AttachInstrument(); // no record loaded: the board answers flat traces
    p.acquisition.StopCapture = 0;
    acquisition::Toolbar1_ButtonClick("Autoset");
    EXPECT_EQ(p.timebase.Rate, 20);
    EXPECT_EQ(p.acquisition.RecLen, 1024);
    EXPECT_EQ(p.channels.Div[0], 0);
    EXPECT_EQ(p.acquisition.Capture, 2);     // Auto
    EXPECT_EQ(p.acquisition.StopCapture, 1); // the stop that follows
    EXPECT_GE(p.channels.VOffDex[0], 3);
    EXPECT_LE(p.channels.VOffDex[0], 250);
    EXPECT_EQ(OwnStatus(), "NOO");
}

// A sine on input A1 of the board: 600 mV peak to peak around +300 mV at 125 kHz. Each capture
// the board arms plays it at the volts/div and sample clock of that capture, above the row of the
// grounded input for the offset loaded; while the driver calibrates, the input is left to the
// calibration's reference.
class AutosetSine : public CaptureTest {
  protected:
    static constexpr double kPeakToPeak = 0.6; // V
    static constexpr double kDc = 0.3;         // V
    static constexpr double kFrequency = 125e3;
    static constexpr double kRowsPerDiv = 25;
    static constexpr std::array<double, 8> kVoltsPerDiv{0.01, 0.02, 0.05, 0.1,
                                                        0.2,  0.4,  1,    2}; // probe x1

    void PlaySine() {
        board->SetOnArm([this](sim::DsoBoard& b) {
            b.ClearRecords();
            if (p.driver.DsoShadow[dsow3::shadow::kRecalDue] == 1)
                return;
            const auto clock = model::FindClockRow(p.timebase.RateIdx, false, false);
            ASSERT_TRUE(clock);
            const double step = clock->periodPs * 1e-12;
            const double rowsPerVolt =
                kRowsPerDiv / kVoltsPerDiv[static_cast<std::size_t>(p.channels.Div[0])];
            const double ground = b.GroundRow(0);
            std::vector<std::uint8_t> row(static_cast<std::size_t>(p.acquisition.RecLen));
            for (std::size_t j = 0; j < row.size(); ++j) {
                const double volts = kDc + kPeakToPeak / 2 *
                                               std::sin(2 * 3.14159265358979 * kFrequency *
                                                        static_cast<double>(j) * step);
                row[j] = static_cast<std::uint8_t>(
                    std::clamp(std::lround(ground + volts * rowsPerVolt), 0L, 255L));
            }
            b.LoadRecord({p.timebase.RateIdx, false, p.acquisition.RecLen}, 0, row);
        });
    }
};

// The ladders on the measured sine: 75 rows at 200 mV/div are kept; a period of 4000 samples at
// the default 2 ns adds 3 (400 samples at 20 ns), which adds 2 (80 samples at 100 ns, "10MSa").
// The trace is moved down by its 37.5 rows of offset, so the last capture sits at the centre.
TEST_F(AutosetSine, ChoosesTheLadderStepsAndCentresTheTrace) {
    AttachInstrument();
    PlaySine();
    p.acquisition.StopCapture = 0;
    acquisition::Toolbar1_ButtonClick("Autoset");
    EXPECT_EQ(p.channels.Div[0], 4);
    EXPECT_EQ(p.timebase.Rate, 10);
    EXPECT_EQ(p.timebase.RateIdx, 15);
    EXPECT_EQ(p.timebase.ClockCode, 0);
    const auto& r = p.measure.MeasResult;
    EXPECT_NEAR(r[acquisition::kMeasAmplitude], 75, 3);
    EXPECT_NEAR(r[acquisition::kMeasPeriod], 80, 1);
    EXPECT_NEAR(p.channels.VOffDex[0], 128 - 37.5, 2);
    // The last trial's samples: centred on row 128.
    const std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
    const auto [lo, hi] = std::minmax_element(a1 + 1000, a1 + 100000);
    EXPECT_NEAR((*lo + *hi) / 2.0, 128, 2);
    EXPECT_EQ(p.acquisition.StopCapture, 1);
    EXPECT_EQ(OwnStatus(), "NOO");
}

} // namespace
} // namespace capture_test
