// What start-up works out without a window: the views the memory offers, the dialog's texts,
// the demo models, the synthetic picture, the trigger level found in the trigger program, and
// the first defaults of the records.
#include <gtest/gtest.h>

#include <QLocale>

#include <string>

#include "app/mainwindow/mdi_sdi.h"
#include "app/model/state/program_state.h"
#include "app/startup/first_defaults.h"
#include "app/startup/memory_report.h"
#include "app/startup/presets.h"
#include "app/startup/synthetic_capture.h"
#include "app/startup/view_windows.h"

namespace {

// Checks the start-up rules by calling them directly with small tables of inputs and expected
// results, with no window opened. The memory rules take a made-up memory status through FiguresOf
// to the number of views and the dialog's texts. The picture tests create a data buffer, fill it
// and read single samples back, looking just outside the filled range as well. Tests that use the
// shared program state reset it first, so they do not depend on the order in which they run.
constexpr std::uint64_t kMb = 1048576;

// The last field is left at 0, so the available memory the tests expect comes from the total and
// the load: 256 MB at 75 % load leaves 64 MB.
platform::MemoryStatus Memory(std::uint64_t totalMb, std::uint32_t load) {
    return {load, totalMb * kMb, 0};
}

// The result is the index of the last view, one less than the number of views. Totals up to 200 MB
// give 2 views, up to 500 MB give 4, and above that 10. Little free memory then cuts 10 to 4 or 4
// to 2, but not both: 600 MB at 95 % leaves 30 MB and still gives 4. At 1024 MB, 60 % load leaves
// 409.6 MB and keeps 10, while 61 % leaves 399.4 MB and gives 4.
TEST(ViewsOffered, FollowTotalThenTheTwoCutsInOrder) {
    struct Case {
        std::uint64_t totalMb;
        std::uint32_t load;
        std::int32_t winLast;
    };
    const Case cases[] = {
        {150, 0, 1},  {200, 0, 1},   {201, 0, 3},   {256, 50, 3},   {500, 0, 3},
        {501, 0, 9},  {1024, 70, 3}, {600, 95, 3}, // below 64 MB available: 10 cut to 4 only
        {256, 75, 3},                              // exactly 64 MB available keeps 4
        {256, 76, 1}, {1024, 60, 9}, {1024, 61, 3}, {65536, 10, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startup::OfferedLastView(startup::FiguresOf(Memory(c.totalMb, c.load))),
                  c.winLast)
            << c.totalMb << " MB, " << c.load << " %";
    }
}

TEST(DialogTexts, ReportMemoryAndOfferWithTheSystemsSpacing) {
    // The default locale belongs to the whole process. It is set here because the digit grouping
    // in the text depends on it, and put to the C locale at the end so that later tests do not
    // inherit the German separator.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const startup::MemoryFigures m = startup::FiguresOf(Memory(256, 50));
    EXPECT_EQ(startup::MemorySizeText(m), "System memory size is 262,144KB");
    EXPECT_EQ(startup::AvailableMemoryText(m), "Available memory  is 50%");
    // At full load nothing is available, and the number vanishes from the text instead of showing
    // as 0.
    EXPECT_EQ(startup::AvailableMemoryText(startup::FiguresOf(Memory(256, 100))),
              "Available memory  is %");
    EXPECT_EQ(startup::ViewsOfferCaption(3),
              " Open  4 timings when it has enough available memory.");
    EXPECT_EQ(startup::ViewsOfferCaption(9),
              " Open  10 timings when it has enough available memory.");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(startup::MemorySizeText(m), "System memory size is 262.144KB");
    QLocale::setDefault(QLocale::c());
}

// A box's index is its position in the table. Boxes 0 to 7 pair each model with 2 and then 512
// trigger levels; the last three come with 512 alone. Both {} and nullopt in the second table mean
// that the model has no memory code.
TEST(DemoModels, BoxesAndMemoryCodesOfTheOkButton) {
    const std::pair<std::uint8_t, std::int32_t> models[] = {
        {38, 2}, {38, 512}, {34, 2},   {34, 512}, {39, 2},  {39, 512},
        {35, 2}, {35, 512}, {47, 512}, {49, 512}, {50, 512}};
    for (int box = 0; box < mainwindow::kDemoModelBoxes; ++box) {
        const auto demo = mainwindow::DemoModelOfBox(box);
        // The result is empty for an index outside 0 to 10, so it is asserted before the fields
        // are read.
        ASSERT_TRUE(demo) << box;
        EXPECT_EQ(demo->modelCode, models[box].first) << box;
        EXPECT_EQ(demo->triggerLevels, models[box].second) << box;
    }
    EXPECT_FALSE(mainwindow::DemoModelOfBox(-1));
    EXPECT_FALSE(mainwindow::DemoModelOfBox(11));
    const std::pair<std::uint8_t, std::optional<std::uint8_t>> codes[] = {
        {38, 17}, {34, 18}, {35, 18}, {39, 18}, {49, 18},          {44, 21},
        {47, 21}, {50, 21}, {48, {}}, {0, {}},  {42, std::nullopt}};
    for (const auto& [model, code] : codes) {
        EXPECT_EQ(mainwindow::OkMemCode(model), code) << int(model);
    }
}

// The count is the last view's index plus 1, held to 4..10: index 1 asks for 2 windows and gets 4,
// and 42 gets 10.
TEST(ViewWindows, AtLeastFourExist) {
    EXPECT_EQ(startup::ViewWindowCount(1), 4);
    EXPECT_EQ(startup::ViewWindowCount(3), 4);
    EXPECT_EQ(startup::ViewWindowCount(9), 10);
    EXPECT_EQ(startup::ViewWindowCount(42), 10);
}

class SyntheticPicture : public ::testing::Test {
  protected:
    void SetUp() override { state::ResetProgram(); }
    void Create(std::uint8_t model, std::int32_t winLast) {
        ASSERT_TRUE(
            state::CreateDataBuffers(data, state::DataBufGeometryFor(model, winLast), model));
    }
    // `position` is a sample offset inside one row of one data slot, so the tests need not know
    // how the buffer is laid out.
    std::uint8_t At(int row, int position, int slot = 0) {
        return state::RowAddress(data, row, slot)[position];
    }
    state::DataBuffer data;
};

// Row r starts 50 * r samples in, and the value begins at 40 and rises by 1 per period. At offset
// 4096 it is 40 + 4096 / period: 72 for a period of 128 and 104 for 64.
TEST_F(SyntheticPicture, StaircaseStepsOncePerPeriodAndShiftsByRow) {
    struct Case {
        std::uint8_t model;
        int period;
        int lastValue;
    };
    for (const Case c :
         {Case{35, 128, 72}, Case{38, 64, 104}, Case{34, 64, 104}, Case{0, 128, 72}}) {
        Create(c.model, 1);
        startup::FillLogicStaircase(data, c.model);
        EXPECT_EQ(startup::StaircasePeriod(c.model), c.period);
        for (int row = 0; row < 5; ++row) {
            const int shift = 50 * row;
            EXPECT_EQ(At(row, shift), 40) << int(c.model) << " row " << row;
            EXPECT_EQ(At(row, shift + c.period - 1), 40);
            // A pass writes period + 1 samples, and the next one overwrites the last of them with
            // its own value. Nothing follows the final pass, so its extra sample remains at 4096 +
            // period and the row is 0 from the sample after it.
            EXPECT_EQ(At(row, shift + c.period), 41); // the next pass overwrites the overlap
            EXPECT_EQ(At(row, shift + 4096), c.lastValue);
            EXPECT_EQ(At(row, shift + 4096 + c.period), c.lastValue);
            EXPECT_EQ(At(row, shift + 4096 + c.period + 1), 0);
            if (shift > 0) {
                EXPECT_EQ(At(row, shift - 1), 0);
            }
        }
        EXPECT_EQ(At(0, 0, 1), 0) << "only data slot 0";
        EXPECT_EQ(At(5, 0), 0) << "analog rows untouched";
    }
}

// Rows 5 to 8 are filled for two channels as well as for four, and rows 5 to 12 for eight. The
// fill covers samples 0 to 1023 of slot 0 with 128, the middle of a byte's range.
TEST_F(SyntheticPicture, MidScaleOnlyInTheFirstBlockOfTheAnalogRows) {
    for (const auto& [model, analogCount, lastRow] :
         {std::tuple{35, 4, 8}, std::tuple{49, 8, 12}, std::tuple{38, 2, 8}}) {
        Create(static_cast<std::uint8_t>(model), 3);
        startup::FillAnalogMidScale(data, analogCount);
        for (int row = 5; row <= 12; ++row) {
            const int expected = row <= lastRow ? 128 : 0;
            EXPECT_EQ(At(row, 0), expected) << model << " row " << row;
            EXPECT_EQ(At(row, 1023), expected);
            EXPECT_EQ(At(row, 1024), 0);
        }
        EXPECT_EQ(At(4, 0), 0);
        EXPECT_EQ(At(5, 0, 1), 0);
    }
}

// Create is not called here, so the buffer is empty. Both fills must return without writing, and
// must not allocate one either.
TEST_F(SyntheticPicture, NoBufferIsNoWrite) {
    startup::FillAnalogMidScale(data, 8);
    startup::FillLogicStaircase(data, 35);
    EXPECT_TRUE(data.DataBuf.empty());
}

TEST(TriggerProgram, CurrentLevelIsTheLastNonDelayLevelWithAWord) {
    state::ResetProgram();
    state::TriggerProgram& t = state::Program().trigProgram;
    t.trigseq[0] = 1;
    EXPECT_EQ(startup::LastTriggerLevel(t, 512), 0);
    t.trigseq[3] = 4;
    t.trigseq[5] = 2;
    t.trigseq[7] = 3;
    t.LvMode[7] = 1; // Delay
    EXPECT_EQ(startup::LastTriggerLevel(t, 512), 5);
    // With 2 trigger levels the answer is held to the highest one, 1, although this test puts no
    // word on level 1.
    EXPECT_EQ(startup::LastTriggerLevel(t, 2), 1);
    t.CurLevel = 5;
    // trigseq[5] is 2, which means word 1. Both 0 and a number past the table give no value, so a
    // caller never gets an index it cannot use.
    EXPECT_EQ(startup::CurrentLevelWord(t), 1);
    t.trigseq[5] = 0; // a settings file's level without a word
    EXPECT_EQ(startup::CurrentLevelWord(t), std::nullopt);
    t.trigseq[5] = 9999;
    EXPECT_EQ(startup::CurrentLevelWord(t), std::nullopt);
}

// On the two-channel models 34 and 38, sources above 2 are brought down to 2, the logic source
// there; the other models keep the stored number. The analog test works on the stored number and
// the channel count.
TEST(TriggerProgram, SourcesByModelAndAnalogTest) {
    state::ResetProgram();
    state::TriggerProgram& t = state::Program().trigProgram;
    struct Case {
        std::int32_t source;
        std::uint8_t model;
        int analogCount;
        std::int32_t trigsource;
        bool analog;
    };
    const Case cases[] = {
        {4, 38, 2, 2, false}, {5, 34, 2, 2, false}, {1, 38, 2, 1, true}, {4, 35, 4, 4, false},
        {3, 35, 4, 3, true},  {4, 49, 8, 4, false}, // the logic source on eight channels
        {2, 49, 8, 2, true},
    };
    for (const Case& c : cases) {
        t.WordSrc[0] = c.source;
        EXPECT_EQ(startup::TriggerSourceOf(t, 0, c.model), c.trigsource) << c.source;
        EXPECT_EQ(startup::AnalogSource(t, 0, c.analogCount), c.analog) << c.source;
    }
}

TEST(FirstDefaults, RecordsStartKnown) {
    state::ResetProgram();
    state::ProgramState& p = state::Program();
    p.trigProgram.WordLevel[7][3] = 99;
    // A nonzero height is planted so that the 0 expected at the end shows that the defaults write
    // this field themselves and do not lean on the reset before them.
    p.views.RowHeight[4][8] = 5;
    startup::SetFirstDefaults(p);
    EXPECT_EQ(p.ui.DemoModelChoice, 7);
    EXPECT_EQ(p.acquisition.Depth, 7);
    EXPECT_EQ(p.acquisition.MemSel, 12);
    EXPECT_EQ(p.acquisition.RecLen, 8192);
    EXPECT_EQ(p.driver.DsoState[1018], 512);
    EXPECT_EQ(p.counter.PpmIdx, 5);
    EXPECT_EQ(p.counter.CountAvg[0], 1);
    EXPECT_EQ(p.serialTrigger.trigpulseno, 100);
    EXPECT_EQ(p.serialTrigger.trigserialbit[511], 7);
    EXPECT_EQ(p.driver.pPodMode[19], 1);
    EXPECT_EQ(p.driver.pPodMode[20], 0);
    // First, middle and last entry of the 513 in each table; a loop ending one short would miss
    // 512.
    for (int w : {0, 300, 512}) {
        for (int c = 0; c < 21; ++c) {
            EXPECT_EQ(p.trigProgram.WordLevel[c][w], c < 5 ? 110 : 0) << c << " " << w;
        }
        EXPECT_EQ(p.trigProgram.LvCount[w], 1);
        EXPECT_EQ(p.trigProgram.LvUnit[w], 5);
    }
    EXPECT_EQ(p.trigProgram.trigseq[0], 1);
    EXPECT_EQ(p.trigProgram.trigseq[1], 0);
    EXPECT_EQ(p.trigProgram.trigseq[512], 0);
    // 16383 is 512 * 32 - 1, the last lane of the last word.
    EXPECT_EQ(p.trigProgram.trigword[16383], "XXXXXXXX");
    EXPECT_EQ(p.trigger.TrigWordText1, "XXXXXXXX");
    // Views 0 and 9 are the first and last. Row 5 has its own number as code and a height of 2;
    // from row 6 the expected codes are the row plus 24, so 6 gives 30 and 159 gives 183, with
    // height 0 at row 6.
    for (int v : {0, 9}) {
        EXPECT_EQ(p.views.RowCode[v][5], 5);
        EXPECT_EQ(p.views.RowHeight[v][5], 2);
        EXPECT_EQ(p.views.RowCode[v][6], 30);
        EXPECT_EQ(p.views.RowHeight[v][6], 0);
        EXPECT_EQ(p.views.RowCode[v][159], 183);
        EXPECT_EQ(p.views.CHA[v][7], 1);
    }
    EXPECT_EQ(p.views.RowHeight[4][8], 0);
    EXPECT_EQ(p.rateLists.RateListCount[3], 8);
    EXPECT_EQ(p.memLists.MemListCount[9], 3);
    EXPECT_EQ(p.files.StartDir, startup::CurrentDirectory());
    EXPECT_NE(p.files.StartDir.front(), '\0');
}

} // namespace
