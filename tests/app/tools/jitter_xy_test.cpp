// Clock-jitter items, the jitter run over a known clock, its printed statistics, and the XY plot.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/model/rate_lists.h"
#include "app/model/state/program_state.h"
#include "app/routines/tools/clock_jitter.h"
#include "app/routines/mainwindow/windows.h"
#include "app/tools/frm_xy.h"
#include "app/views/form1.h"
#include "render/api/drawing.h"
#include "render/api/measure.h"
#include "tests/app/screenshot.h"
#include "tests/toolkit/scripted_services.h"

namespace {

constexpr int kRecLen = 8192;
// At the fixture's 10000 ps per sample, 40 samples make the 400000 ps that the prompt and the
// printed mean show.
constexpr int kClockPeriod = 40; // samples

// Gives the jitter code a clean square clock on A1 and one registered view. SetUp reads the member
// model, so a derived fixture must set it before calling this SetUp.
class JitterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        auto& p = state::Program();
        p.model.AnalogCount = model;
        p.acquisition.RecLen = kRecLen;
        p.timebase.PeriodPs = 10000; // 100 MHz
        p.views.WinLast = 1;
        // The model code decides the buffer geometry, so it has to go with the channel count: 50
        // for eight channels, 40 for four.
        const std::uint8_t code = model == 8 ? 50 : 40;
        state::CreateDataBuffers(p.data, state::DataBufGeometryFor(code, 1), code);
        std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 0);
        for (int i = 0; i < kRecLen; ++i) {
            // Half a period at 60 and half at 200. The measuring level of 128 set below lies
            // between them, so the clock crosses it once up and once down per period.
            a1[i] = (i % kClockPeriod) < kClockPeriod / 2 ? 60 : 200;
        }
        p.measure.MeasLevel[0] = 128;
        view = std::make_unique<views::form1>(mainwindow::MainWindow());
        p.views.Wins[0] = view.get();
        // The tests read Check2[0] to see whether the view's box follows the jitter items, so this
        // element must be loaded first.
        view->Check2.Load(0, *view);
    }
    void TearDown() override {
        // Wins holds plain pointers. They are cleared before the view they point to is destroyed,
        // and the view goes before the main window it was built on.
        state::Program().views.Wins = {};
        view.reset();
        mainwindow::DestroyWindows();
    }

    std::uint8_t model = 4;
    std::unique_ptr<views::form1> view;
    tk::testing::ScriptedServices services;
    // Declared after services because it refers to it; members are destroyed in reverse order, so
    // the scope ends while services still exists.
    tk::testing::ScopedServices scoped{services};
};

TEST_F(JitterTest, PartnerItemsExcludeEachOther) {
    auto& on = state::Program().measure.JitterOn;
    std::array<bool, 4> checks{true, false, false, false};
    tools::ApplyJitterItem(0, checks);
    EXPECT_EQ(on[0], -1);
    EXPECT_EQ(view->Check2[0].Value(), 1);
    checks[1] = true;
    tools::ApplyJitterItem(1, checks);
    // Checking item 1 clears item 0 in the caller's array as well as in JitterOn, so the array
    // passed in is also an output.
    EXPECT_FALSE(checks[0]);
    EXPECT_EQ(on[0], 0);
    EXPECT_EQ(on[1], -1);
    checks[1] = false;
    tools::ApplyJitterItem(1, checks);
    EXPECT_EQ(on, (std::array<std::int32_t, 4>{}));
    EXPECT_EQ(view->Check2[0].Value(), 0);
}

TEST_F(JitterTest, ReferencePromptProposesTheMeasuredPeriodOnce) {
    auto& m = state::Program().measure;
    // One answer for each of the three calls below, used in order: an empty text stands for a
    // cancelled prompt.
    services.inputAnswers = {"", "250000", "0"};
    std::array<bool, 4> checks{false, false, true, false};
    tools::ApplyJitterItem(2, checks); // cancelled: the measured period stays as the reference
    ASSERT_EQ(services.inputPrompts.size(), 1u);
    EXPECT_EQ(services.inputPrompts[0], "Current period :400000ps ,  Reference period :");
    EXPECT_EQ(m.JitterRef[0], 400000);
    EXPECT_EQ(m.JitterRefScale[2], 4000000);
    tools::ApplyJitterItem(2, checks); // typed
    EXPECT_EQ(m.JitterRef[0], 250000);
    tools::ApplyJitterItem(2, checks); // 0 keeps it
    EXPECT_EQ(m.JitterRef[0], 250000);
}

// The prompt's period at every sample clock: picoseconds pass 32 bits at the slow rates.
TEST_F(JitterTest, ReferencePromptShowsThePeriodAtEveryRate) {
    auto& m = state::Program().measure;
    auto& timebase = state::Program().timebase;
    for (int idx = 0; idx <= model::kLastClockIdx; ++idx) {
        for (const bool oneChannel : {false, true}) {
            const auto row = model::FindClockRow(idx, oneChannel, true);
            // Not every index has a row for both channel settings; those without one are skipped.
            if (!row) {
                continue;
            }
            SCOPED_TRACE(std::string(row->caption));
            timebase.PeriodPs = row->periodPs;
            // A value no row can produce, so the last check of the loop shows that this call
            // stored the reference and not an earlier one.
            m.JitterRef[0] = 1;
            // Prompts pile up in the service, and the check below expects exactly one for this
            // row.
            services.inputPrompts.clear();
            services.inputAnswers = {""};
            std::array<bool, 4> checks{false, false, true, false};
            tools::ApplyJitterItem(2, checks);
            // Guards the division below: with no counted period the test stops here.
            ASSERT_GT(m.MeasResult[outr5::meas::kPeriodCount], 0);
            const double measured = row->periodPs * m.MeasResult[outr5::meas::kPeriodSpan] /
                                    m.MeasResult[outr5::meas::kPeriodCount];
            // The expected value is rounded down to whole picoseconds. With 40 samples a period, a
            // signed 32-bit number would overflow once a sample lasts longer than about 53.7 us.
            const auto expected = static_cast<std::int64_t>(std::floor(measured));
            ASSERT_GT(expected, 0);
            EXPECT_EQ(m.JitterPeriodPs, expected);
            ASSERT_EQ(services.inputPrompts.size(), 1u);
            EXPECT_EQ(services.inputPrompts[0],
                      "Current period :" + std::to_string(expected) + "ps ,  Reference period :");
            EXPECT_EQ(m.JitterRef[0], static_cast<double>(expected));
        }
    }
    // The slowest clock of the table, 1 Sa/s: 40 periods of 10^12 ps.
    EXPECT_EQ(m.JitterPeriodPs, 40'000'000'000'000);
}

TEST_F(JitterTest, PeriodJitterOfAnEvenClockWritesMathRowsAndPrintsItsMean) {
    auto& p = state::Program();
    p.measure.JitterOn[0] = -1;
    tools::jittertest();
    const auto& b = p.measure.JitterBuf;
    // The mean is kept in thousandths of a sample (40000) and the longest period in tenths (400).
    // JitterLines turns the mean into 40000 / 1000 x 10000 = 400000 ps.
    EXPECT_EQ(b[outr5::meas::kMeanPeriod], kClockPeriod * 1000);
    EXPECT_EQ(b[outr5::meas::kLongestPeriod], kClockPeriod * 10);
    const auto lines = tools::JitterLines(b, 0, p.timebase.PeriodPs);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].y, 45);
    EXPECT_EQ(lines[0].text, "mean : 400000 pS");
    // rfind at position 0 tests for a prefix. The position is left open, since in an even clock
    // the periods are equally long.
    EXPECT_EQ(lines[1].text.rfind("max   : 400000 pS, Position: ", 0), 0u);
}

TEST_F(JitterTest, StatisticsLinesForTheIntervalModeAndForNoResult) {
    std::array<double, 51> b{};
    // An all-zero buffer means no result, which prints as dashes.
    EXPECT_EQ(tools::JitterLines(b, 2, 1000).front().text, "- - - - -");
    // Tenths of a sample: at 1000 ps per sample, 105 prints as 10500 pS and 95 as 9500 pS. The
    // time error counts whole samples, so -2.5 becomes -2500 pS.
    b[outr5::meas::kLongestPeriod] = 105;
    b[outr5::meas::kShortestPeriod] = 95;
    b[outr5::meas::kMeanPeriod] = 10000;
    b[48] = 10500;
    b[outr5::meas::kTimeError] = -2.5;
    b[outr5::meas::kFirstEdge] = 3;
    b[outr5::meas::kLastEdge] = 900;
    const auto lines = tools::JitterLines(b, 2, 1000);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "interval : 10500 pS");
    EXPECT_EQ(lines[3].text, "min    : 9500 pS, Position: 0 ");
    EXPECT_EQ(lines[4].text, "long term jitter:  -2500 pS, Position: 3 to 900 ");
}

class EightChannelJitterTest : public JitterTest {
  protected:
    void SetUp() override {
        // Must come first, because the base SetUp sizes the buffers from model.
        model = 8;
        JitterTest::SetUp();
    }
};

TEST_F(EightChannelJitterTest, TracesGoToTheEightChannelMathRows) {
    auto& p = state::Program();
    // A marker in row 9, which is a math row on the four-channel model but an analog row here. The
    // jitter run must leave it alone and write its trace to row 13.
    std::fill_n(state::RowAddress(p.data, 9, 0), 16, 77); // B1A1
    p.measure.JitterOn[0] = -1;
    tools::jittertest();
    EXPECT_EQ(*state::RowAddress(p.data, 9, 0), 77);
    const std::uint8_t* m1 = state::RowAddress(p.data, 13, 0);
    EXPECT_TRUE(std::any_of(m1, m1 + kRecLen, [](std::uint8_t b) { return b != 0; }));
}

class XyPlotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        auto& p = state::Program();
        // Four different colours, so that a pixel read back tells the axis from the dots.
        p.colors.Scolor[542] = 0x000000;
        p.colors.Scolor[541] = 0x404040;
        p.colors.Scolor[423] = 0x00FF00;
        p.colors.Scolor[404] = 0x0000FF;
    }
    void TearDown() override { mainwindow::DestroyWindows(); }
};

TEST_F(XyPlotTest, SameChannelOnBothAxesLiesOnTheDiagonal) {
    auto& p = state::Program();
    p.model.ModelCode = 40;
    p.channels.VOffDex[0] = 128;
    for (int i = 0; i < outr5::kSliceBytes; ++i) {
        // A ramp from 40 to 189, repeated, so the plot has many distinct dots to check.
        p.data.DrawWork[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(40 + i % 150);
    }
    tools::ApplyXyPlotItem(true);
    tools::frmXY& w = tools::XyWindow();
    EXPECT_EQ(w.cmbXYsrc[0].ListCount(), 4);
    w.XYplot();
    int dots = 0;
    for (int x = 0; x < 250; ++x) {
        for (int y = 0; y < 250; ++y) {
            const auto c = w.PicXY.Point(x, y);
            if (c == p.colors.Scolor[404] || c == p.colors.Scolor[423]) {
                ++dots;
                // Columns grow to the right and rows grow downwards, so equal values fall on a
                // falling sum: a dot in column 100 must be in row 156.
                EXPECT_EQ(x + y, 256) << x << "," << y;
            }
        }
    }
    // Without this an empty plot would pass, because the loop above checks only the dots it finds.
    EXPECT_GT(dots, 50);
    // Row 10 is clear of the diagonal, which crosses column 128 at row 128, so no dot can cover
    // the axis here.
    EXPECT_EQ(w.PicXY.Point(128, 10), p.colors.Scolor[541]); // the vertical axis
}

TEST_F(XyPlotTest, SmallModelsOfferTwoSourcesAndUncheckingCloses) {
    state::Program().model.ModelCode = 34;
    tools::ApplyXyPlotItem(true);
    EXPECT_EQ(tools::XyWindow().cmbXYsrc[1].ListCount(), 2);
    tools::XyWindow().cmbXYsrc[1].SetListIndex(1);
    EXPECT_EQ(state::Program().math.XySource[1], 1);
    tools::ApplyXyPlotItem(false);
    // Both outcomes count as closed: the window is gone, or it is still loaded but hidden. The
    // pointer is tested before it is used.
    EXPECT_FALSE(tools::XyWindowIfLoaded() != nullptr && tools::XyWindowIfLoaded()->Visible());
}

TEST_F(XyPlotTest, Screenshot) {
    DSO_SKIP_WITHOUT_DISPLAY();
    auto& p = state::Program();
    p.model.ModelCode = 40;
    p.channels.VOffDex = {128, 128};
    // 0.0491 is about 2 pi / 128, so 512 samples go round the circle four times, between about 48
    // and 208.
    for (int i = 0; i < 512; ++i) { // a circle from two sines a quarter period apart
        p.data.DrawWork[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(128 + 80 * std::sin(i * 0.0491));
        // The second channel's samples start one slice after the first's; XySource {0, 1} below
        // puts the two on different axes.
        p.data.DrawWork[static_cast<std::size_t>(outr5::kSliceBytes + i)] =
            static_cast<std::uint8_t>(128 + 80 * std::cos(i * 0.0491));
    }
    p.math.XySource = {0, 1};
    tools::ApplyXyPlotItem(true);
    tools::XyWindow().XYplot();
    SaveScreenshot(tools::XyWindow().Outer(), "xy_plot");
}

} // namespace
