// The measurements box, the frequency counter and the logic search on known slots.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/mainwindow/windows.h"
#include "app/tools/frequency_counter.h"
#include "app/tools/frm_measure.h"
#include "app/tools/frm_search.h"
#include "app/tools/logic_search.h"
#include "app/tools/measure_items.h"
#include "app/views/form1.h"
#include "tests/app/screenshot.h"

namespace {

constexpr std::uint8_t kModel = 40;
constexpr int kRecLen = 16384;
// At 10 ns per sample a period lasts 1 us, so the expected frequency is 1 MHz.
constexpr int kPeriod = 100; // samples of the square wave on A1

// Two views over a four-channel model; view 1 shows data slot 1. A1 of slot 1 is a square wave
// between rows 28 and 228 around a zero line at 128.
class ToolsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        auto& p = state::Program();
        p.model.ModelCode = kModel;
        p.model.AnalogCount = 4;
        p.acquisition.RecLen = kRecLen;
        p.acquisition.Depth = 7;
        p.timebase.RateIdx = 10;
        p.timebase.SmpPeriod = 10; // ns
        p.views.WinLast = 1;
        p.views.VisW = 800;
        p.views.PxPerSample = {1, 1};
        p.data.DataSlot = {0, 1};
        p.channels.VOffDex = {128, 128};
        p.channels.S_val = {7, 7}; // 1 V/div: 40 mV a row
        // Halfway between the wave's rows 28 and 228, so each period crosses the level.
        p.measure.MeasLevel = {128, 128, 128, 128};
        state::CreateDataBuffers(p.data, state::DataBufGeometryFor(kModel, 1), kModel);
        std::uint8_t* a1 = state::RowAddress(p.data, state::kRowAnalogA1, 1);
        // The wave runs 400 samples past the record. A measurement that read beyond RecLen would
        // still find periods there, so a test near the record's end can tell.
        for (int i = 0; i < kRecLen + 400; ++i) {
            a1[i] = (i % kPeriod) < kPeriod / 2 ? 28 : 228;
        }
        for (int v = 0; v < 2; ++v) {
            views_[v] = std::make_unique<views::form1>(mainwindow::MainWindow());
            p.views.Wins[static_cast<std::size_t>(v)] = views_[v].get();
            // Each view gets its own A1 colour, 0x00FF00 and 0x00FF80, so a test can see which
            // view the box took it from.
            views_[v]->Text17[0].SetForeColor(0x00FF00 + 0x80 * static_cast<std::uint32_t>(v));
            views_[v]->Picture1.SetScaleMode(tk::ScaleMode::Pixels);
        }
    }
    void TearDown() override {
        // The state's plain pointers go first, then the views, then the main window they were
        // built on.
        state::Program().views.Wins = {};
        for (auto& v : views_) {
            v.reset();
        }
        mainwindow::DestroyWindows();
    }

    std::array<std::unique_ptr<views::form1>, 2> views_;
};

TEST(MeasureItems, TextsOfTheResults) {
    std::array<double, 56> r{};
    r[0] = 255 - 28; // highest row on screen 28: 100 rows above the zero line at 128
    // The result counts rows from the bottom: 227 less the zero line's 255 - 128 = 127 leaves 100
    // rows, and 100 x 40000 uV is 4 V.
    EXPECT_EQ(tools::MeasItemText(0, r, 128, 40000), "4. V");
    EXPECT_EQ(r[0], 100); // shifted in place
    r[6] = -1;
    EXPECT_EQ(tools::MeasItemText(6, r, 128, 40000), "Not Found");
    // A period of zero is reported as not found, and so is the frequency, which has no finite
    // value then.
    r[10] = 0;
    EXPECT_EQ(tools::MeasItemText(10, r, 128, 40000), "Not Found");
    EXPECT_EQ(tools::MeasItemText(11, r, 128, 40000), "Not Found");
    EXPECT_EQ(tools::MeasRowsHeight(0), 0);
    // Two items share a row, so five items need three rows of 240 twips.
    EXPECT_EQ(tools::MeasRowsHeight(5), 720);
}

TEST_F(ToolsFixture, MeasurementBoxListsTheCheckedItemsOfTheChosenView) {
    auto& p = state::Program();
    auto& m = p.measure;
    m.MeasView = 1;    // while view 0 is current
    m.CheckA1[3] = 1;  // V_p-p.
    m.CheckA1[10] = 1; // Period
    m.CheckA1[11] = 1; // Freq.
    m.CheckA2[0] = 1;
    m.CheckA2[6] = 1;
    tools::OpenMeasureBox(false);
    tools::frmMeasure& w = tools::MeasureWindow();
    EXPECT_EQ(w.LbItem[0].Caption(), "V_p-p.");
    EXPECT_EQ(w.LbTest[0].Caption(), "8. V"); // 200 rows at 40 mV
    EXPECT_EQ(w.LbItem[1].Caption(), "Period");
    // 100 samples x 10 ns = 1 us; the next item is its reciprocal.
    EXPECT_EQ(w.LbTest[1].Caption(), "1.us");
    EXPECT_EQ(w.LbTest[2].Caption(), "1.MHz");
    EXPECT_EQ(w.LbItem[3].Caption(), "V_Max.");    // A2 follows A1
    EXPECT_EQ(w.LbItem[1].ForeColor(), 0x00FF80u); // view 1's A1 colour
    // Three rows show inside the frame; the pairs not filled stay below them.
    EXPECT_NEAR(w.ScaleHeight(), 720, tk::kTwipsPerPixel);
    EXPECT_EQ(w.LbItem[0].Left(), 60);
    // The second item stands in the right-hand column of the first row, hence the large offset.
    EXPECT_EQ(w.LbTest[1].Left(), 2340);
}

TEST_F(ToolsFixture, MeasurementBoxMeasuresOnlyTheSamplesLeftAfterTheScreenStart) {
    auto& p = state::Program();
    p.measure.MeasView = 1;
    p.measure.CheckA1[10] = 1;
    // 30 samples are left and a period takes 100. The wave itself goes on past the record, so "Not
    // Found" shows that the measurement stops at RecLen.
    p.cursors.Cursor[1][3] = kRecLen - 30; // fewer samples than a period
    tools::OpenMeasureBox(false);
    EXPECT_EQ(tools::MeasureWindow().LbTest[0].Caption(), "Not Found");
}

TEST_F(ToolsFixture, ItemWindowStoresTheChoices) {
    auto& m = state::Program().measure;
    // Set before the window opens, to show that opening loads the stored choices into the boxes.
    m.CheckA2[4] = 1;
    tools::OpenMeasureItems();
    tools::frmTestItem& w = tools::TestItemWindow();
    EXPECT_EQ(w.CheckA2[4].Value(), 1);
    w.CheckA1[5].SetValue(1);
    EXPECT_EQ(m.CheckA1[5], 1); // stored at once
    w.VScroll2.SetValue(1);
    EXPECT_EQ(w.Label8.Caption(), "1");
    w.Command1.Click();
    EXPECT_EQ(m.MeasView, 1);
}

TEST_F(ToolsFixture, CounterAveragesRunsAndPrintsTheCorrectedFrequency) {
    auto& p = state::Program();
    // The counter prints into the current view, so the hook below has to sit on view 1.
    p.views.WinIdx = 1;
    // Index 5 applies no correction: the 1 MHz wave prints as exactly 1 MHz.
    p.counter.PpmIdx = 5;
    std::vector<std::pair<int, std::string>> printed;
    // Catches the text and its row as they are drawn, so no pixels need to be read.
    views_[1]->Picture1.TextDrawn = [&](int, int y, const std::string& t) {
        printed.emplace_back(y, t);
    };
    tools::CounterMenu menu;
    menu.channels = {true, false, false, false};
    tools::ChFrequency(menu); // no resolution item: every run completes an average
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].first, 30);
    EXPECT_EQ(printed[0].second, "1.MHz");

    p.counter.CountAvg[0] = 2; // "7 digits": ten runs an average
    menu.anyResolution = true;
    p.counter.PpmIdx = 10; // -50 ppm
    // One run short of the ten an average needs, so the run count stands at 9.
    for (int run = 0; run < 9; ++run) {
        tools::ChFrequency(menu);
    }
    EXPECT_EQ(p.counter.CountAvg[2], 9);
    tools::RestartCounterRuns(); // "stop"
    EXPECT_EQ(p.counter.CountAvg[2], 0);
    // The stop reset the run count, so a full ten runs are needed again before the next line is
    // printed.
    for (int run = 0; run < 10; ++run) {
        tools::ChFrequency(menu);
    }
    // The runs counted before the stop stay in the sums: 19 runs of equal cycle counts.
    EXPECT_EQ(p.counter.CountSums[52], 19 * p.measure.MeasResult[13]);
    // 1000000 Hz x (1 - 50 / 1000000) = 999950 Hz.
    EXPECT_EQ(printed.back().second, "999.95KHz"); // 1 MHz at -50 ppm
}

TEST_F(ToolsFixture, CounterLineOfA2AloneStandsAtItsOwnRow) {
    state::Program().views.WinIdx = 1;
    std::vector<int> rows;
    views_[1]->Picture1.TextDrawn = [&](int, int y, const std::string&) { rows.push_back(y); };
    tools::CounterMenu menu;
    menu.channels = {false, true, false, false};
    tools::ChFrequency(menu);
    ASSERT_EQ(rows.size(), 1u);
    // A1's line stands at 30 and A2's at 45. A2 keeps its row even when A1 is off, so lines do not
    // move as channels are switched.
    EXPECT_EQ(rows[0], 45);
}

struct PatternCase {
    const char* box0;
    const char* box1;
    bool expansion;
    std::uint8_t mode;
    // Without expansion, word 0 is the value and word 1 the don't-care mask less 256. With it,
    // words 0 to 3 are values and 4 to 7 masks, 16 channels each, the lowest channels first.
    std::array<std::int32_t, 8> words;
    const char* rewritten0;
};

TEST(LogicSearch, PatternsBecomeValueAndDontCareWords) {
    // The table keeps pointers into this string, so it must outlive the cases.
    const std::string x32(32, 'x');
    const PatternCase cases[] = {
        {"xxxx1111", "", false, 0, {0x0F, 0xF0 - 256, 0, 0, 0, 0, 0, 0}, "xxxx1111"},
        {"10", "", false, 0, {0x80, -256, 0, 0, 0, 0, 0, 0}, "10"},
        {"1111000011110000xxxxxxxxxxxxxxxx",
         x32.c_str(),
         true,
         0,
         {0, 0xF0F0, 0, 0, 0xFFFF, 0, 0xFFFF, 0xFFFF},
         "1111000011110000xxxxxxxxxxxxxxxx"},
        {"1",
         x32.c_str(),
         true,
         0,
         {0, 0x8000, 0, 0, 0xFFFF, 0x7FFF, 0xFFFF, 0xFFFF},
         "1xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"11111111111111110000000000000000",
         x32.c_str(),
         true,
         2,
         // the boxes lose their upper 16 channels; the words come from the joined text
         {0, 0xFFFF, 0, 0, 0, 0, 0xFFFF, 0xFFFF},
         "xxxxxxxxxxxxxxxx0000000000000000"},
    };
    // The leftmost character is the highest channel. "10" alone is filled up with zeros: value
    // 0x80, mask 0 - 256. With expansion, "1" is filled up with x instead: value 0x8000 in word 1,
    // mask 0x7FFF in word 5.
    for (const PatternCase& c : cases) {
        const auto r = tools::Text2Searchdata(c.box0, c.box1, c.expansion, c.mode);
        EXPECT_EQ(r.words, c.words) << c.box0;
        EXPECT_EQ(r.boxes[0], c.rewritten0) << c.box0;
    }
}

TEST(LogicSearch, GroupValuesBecomePatternCharacters) {
    state::LaGroupTable table;
    // The width is stored as the highest bit index, so 7 means eight bits. Each group owns 32
    // entries of GrpBit, which is why group 8 starts at 8 * 32.
    table.GrpWidth[8] = 7;
    for (int b = 0; b < 8; ++b) {
        table.GrpBit[static_cast<std::size_t>(8 * 32 + b)] = b; // D0..D7
    }
    std::array<std::string, 4> text{std::string(32, 'X'), std::string(32, 'X')};
    // Mode 0 reads the value as hexadecimal: A5 is 10100101, with D0 as the last character. Groups
    // given as "XX" change nothing.
    tools::GroupToSearchText(text, {8, 9, 10, 11}, {"A5", "XX", "XX", "XX"}, 0, table);
    EXPECT_EQ(text[0], "XXXXXXXXXXXXXXXXXXXXXXXX10100101");
    EXPECT_EQ(text[1], std::string(32, 'X'));
    // Mode 1 reads the same field as decimal, so "12" is 00001100 and not 00010010.
    tools::GroupToSearchText(text, {8, 9, 10, 11}, {"12", "XX", "XX", "XX"}, 1, table);
    EXPECT_EQ(text[0].substr(24), "00001100");
    tools::GroupToSearchText(text, {8, 9, 10, 11}, {"1z", "XX", "XX", "XX"}, 1, table);
    EXPECT_EQ(text[0].substr(24), "00001100"); // not a number: skipped
    tools::GroupToSearchText(text, {8, 9, 10, 11}, {"1e30", "XX", "XX", "XX"}, 1, table);
    EXPECT_EQ(text[0].substr(24), "00001100"); // no 64-bit pattern: skipped
    // A negative number is taken as its two's complement, so -1 sets all eight bits.
    tools::GroupToSearchText(text, {8, 9, 10, 11}, {"-1", "XX", "XX", "XX"}, 1, table);
    EXPECT_EQ(text[0].substr(24), "11111111");
}

class SearchFixture : public ToolsFixture {
  protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        auto& p = state::Program();
        std::uint8_t* d0 = state::RowAddress(p.data, 0, 0);
        // The pattern xxxx1111 ignores the upper four channels, so both this sample and the 0xFF
        // at 3000 match it.
        d0[1000] = 0x0F; // D3..D0 high
        d0[3000] = 0xFF;
        // Cursor A starts before both matches, so the first forward search must stop at 1000.
        p.cursors.Cursor[0] = {500, 0, 0};
        tools::OpenSearchWindow();
    }
};

TEST_F(SearchFixture, ForwardAndBackwardFromCursorA) {
    auto& p = state::Program();
    tools::frmSearch& w = tools::SearchWindow();
    w.TextSearch[0].SetText("xxxx1111");
    w.cmdSearch_Click(0);
    EXPECT_EQ(p.cursors.Cursor[0][0], 1000);
    EXPECT_EQ(views_[0]->Label6.Caption(), "1000");
    // The search goes on from beyond the cursor; if it tested the cursor's own sample first, it
    // would stay at 1000.
    w.cmdSearch_Click(0);
    EXPECT_EQ(p.cursors.Cursor[0][0], 3000);
    // Argument 1 searches backwards, from 3000 to the match at 1000.
    w.cmdSearch_Click(1);
    EXPECT_EQ(p.cursors.Cursor[0][0], 1000);
}

TEST_F(SearchFixture, NoMatchLeavesTheCursor) {
    auto& p = state::Program();
    tools::frmSearch& w = tools::SearchWindow();
    // No sample holds 0xAA, so the search runs through without a match and must not move cursor A.
    w.TextSearch[0].SetText("10101010");
    w.cmdSearch_Click(0);
    EXPECT_EQ(p.cursors.Cursor[0][0], 500);
}

TEST_F(SearchFixture, Screenshot) {
    DSO_SKIP_WITHOUT_DISPLAY();
    SaveScreenshot(tools::SearchWindow().Outer(), "search_window");
    state::Program().measure.CheckA1 = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1};
    // View 1 shows the slot with the square wave, so the picture has real values in it.
    state::Program().measure.MeasView = 1;
    tools::OpenMeasureBox(false);
    SaveScreenshot(tools::MeasureWindow().Outer(), "measurements_box");
    tools::OpenMeasureItems();
    SaveScreenshot(tools::TestItemWindow().Outer(), "measurement_items");
}

} // namespace
