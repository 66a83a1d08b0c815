// Math channels: the computation over known rows, and the math window writing a view's math row.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/model/state/program_state.h"
#include "app/routines/mainwindow/windows.h"
#include "app/tools/frm_function.h"
#include "app/tools/math_channels.h"
#include "tests/app/screenshot.h"

namespace {

using tools::ComputeMathRow;
using tools::MathSource;

constexpr std::int32_t kOneVolt = 1000; // item data of "1 v/div"
// Half the item data halves the deflection: 50 rows at 1 v/div become 25 rows at 2 v/div.
constexpr std::int32_t kTwoVolts = 500; // "2 v/div"

struct MathCase {
    const char* name;
    int sample1; // -1: source "None"
    int sample2;
    bool subtract;
    std::int32_t itemData;
    int expected;
};

// Rows count downwards, so a signal above its position has a smaller number. A1 at 78 is 50 rows
// up; at 2 v/div that is 128 - 50 x 500 / 1000 = 103. Two sources at row 0 add up to 256 rows up,
// or row -128, which is held at 0; the lower edge is held at 255.
TEST(MathChannels, RowsAsTable) {
    // Both sources at 1 V/div with their position at row 128.
    const MathCase cases[] = {
        {"both none: flat at the offset", -1, -1, false, kOneVolt, 128},
        {"A1 50 rows up, 1 v/div", 78, -1, false, kOneVolt, 78},
        {"A1 50 rows up, 2 v/div", 78, -1, false, kTwoVolts, 103},
        {"same channel subtracted: the offset", 40, 40, true, kOneVolt, 128},
        {"sum above the picture", 0, 0, false, kOneVolt, 0},
        {"sum below the picture", 255, 255, false, kOneVolt, 255},
        {"half row rounds to even", 77, -1, false, kTwoVolts, 102}, // 128 - 25.5
    };
    for (const MathCase& c : cases) {
        // The -1 of "None" is raised to 0, as the cast would make it 255. The buffer is then
        // unused, because a default MathSource stands for no source.
        std::vector<std::uint8_t> r1(4, static_cast<std::uint8_t>(std::max(c.sample1, 0)));
        std::vector<std::uint8_t> r2(4, static_cast<std::uint8_t>(std::max(c.sample2, 0)));
        const MathSource s1 = c.sample1 < 0 ? MathSource{} : MathSource{r1.data(), 1.0, 128};
        const MathSource s2 = c.sample2 < 0 ? MathSource{} : MathSource{r2.data(), 1.0, 128};
        // Filled with 7 and computed for three of its four samples, so the last one shows a write
        // past the count.
        std::vector<std::uint8_t> out(4, 7);
        ComputeMathRow(out.data(), s1, s2, c.subtract, c.itemData, 128, 3);
        EXPECT_EQ(out[0], c.expected) << c.name;
        EXPECT_EQ(out[2], c.expected) << c.name;
        EXPECT_EQ(out[3], 7) << c.name << ": nothing past the count";
    }
}

class MathWindowTest : public ::testing::Test {
  protected:
    static constexpr std::uint8_t kModel = 40;
    static constexpr int kRecLen = 4096;

    void SetUp() override {
        state::ResetProgram();
        auto& p = state::Program();
        p.model.ModelCode = kModel;
        p.model.AnalogCount = 4;
        p.acquisition.RecLen = kRecLen;
        p.views.WinLast = 5;
        state::CreateDataBuffers(p.data, state::DataBufGeometryFor(kModel, 5), kModel);
        p.channels.S_val[0] = 7; // A1 at 1 V/div
        p.channels.VOffDex[0] = 128;
        // View and slot numbers differ on purpose of the checks: reading slot 2 or writing math
        // row 5 would show up.
        p.data.DataSlot[2] = 5; // view 2 shows data slot 5
        p.data.Adjaddr[5][0] = 321;
        // One sample more than the record length, as the math row is computed for RecLen + 1
        // samples.
        std::fill_n(state::RowAddress(p.data, state::kRowAnalogA1, 5), kRecLen + 1, 78);
    }
    void TearDown() override { mainwindow::DestroyWindows(); }
};

TEST_F(MathWindowTest, OkWritesTheViewsMathRowFromItsDataSlot) {
    auto& p = state::Program();
    p.math.FuncView = 2;
    p.math.FuncSource = {1, 0, 0, 0, 1, 0}; // M2 = A1 + None
    tools::OpenFunctionWindow();
    tools::frmFunction& w = tools::FunctionWindow();
    EXPECT_TRUE(w.cmbSource[4].Visible());
    EXPECT_FALSE(w.cmbSource[1].Visible());
    // The label counts views from one, so view index 2 reads "3".
    EXPECT_EQ(w.Label8.Caption(), "3");
    EXPECT_EQ(w.cmbSource[3].ListIndex(), 6); // "1 v/div" for M2 of view 2
    // With the math offset on A1's own position and the same 1 V/div, the result must equal the
    // source row, 78.
    w.VScroll1.SetValue(128);
    w.Ok[0].Click();
    EXPECT_EQ(w.Command1.Caption(), "Completed");
    // The source comes from data slot 5, but the result is stored under the view's own number, 2.
    const std::uint8_t* m2 = state::RowAddress(p.data, 10, 2);
    EXPECT_EQ(m2[0], 78);
    EXPECT_EQ(m2[kRecLen], 78); // RecLen + 1 samples
    EXPECT_EQ(m2[kRecLen + 1], 0);
    // The math row takes over the address adjustment of the slot it was computed from.
    EXPECT_EQ(p.data.MAdjaddr[5][0], 321);
    EXPECT_EQ(*state::RowAddress(p.data, 10, 5), 0); // slot 5's own math row untouched
}

TEST_F(MathWindowTest, OneChannelRecordStaysInsideItsRow) {
    auto& p = state::Program();
    // A record length 500 samples longer than a row. The computation has to stop at the row's end:
    // its last sample gets the offset 200 and the next row stays 0.
    p.acquisition.RecLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow()) + 500;
    p.math.FuncSource = {0, 0, 0, 0, 0, 0}; // M1 = None + None: the offset everywhere
    p.math.FuncOffset[0] = 200;
    tools::OpenFunctionWindow();
    tools::FunctionWindow().Ok[0].Click(); // ASan catches a write past the row
    const std::size_t rowLen = p.data.geometry.SamplesPerRow();
    EXPECT_EQ(state::RowAddress(p.data, 9, 0)[rowLen - 1], 200);
    EXPECT_EQ(*state::RowAddress(p.data, 10, 0), 0); // the next row (M2) is untouched
}

TEST_F(MathWindowTest, OffsetReadoutUsesTheMathScaleAndViewsKeepTheirChoices) {
    auto& p = state::Program();
    tools::OpenFunctionWindow();
    tools::frmFunction& w = tools::FunctionWindow();
    w.cmbSource[3].SetListIndex(5); // "500mv/div"
    // A division is 25 rows high, so 500 mV/div gives 500000 uV / 25 = 20000 uV per row.
    EXPECT_DOUBLE_EQ(p.channels.UvPerPixel, 20000);
    // Changing the view reloads the scale list from that view's stored choice, which is why views
    // 0 and 3 can hold 5 and 9 side by side.
    w.VScroll2.SetValue(3);
    EXPECT_EQ(w.cmbSource[3].ListIndex(), 6); // view 3 still at its own "1 v/div"
    w.cmbSource[3].SetListIndex(9);
    w.VScroll2.SetValue(0);
    EXPECT_EQ(w.cmbSource[3].ListIndex(), 5);
    w.VScroll2.SetValue(3);
    w.exit.Click();
    // Leaving through exit keeps both the scale and the chosen view in the program state.
    EXPECT_EQ(p.math.FuncVdiv[0][3], 9);
    EXPECT_EQ(p.math.FuncView, 3);
}

TEST_F(MathWindowTest, Screenshot) {
    DSO_SKIP_WITHOUT_DISPLAY();
    tools::OpenFunctionWindow();
    SaveScreenshot(tools::FunctionWindow().Outer(), "math_window");
}

} // namespace
