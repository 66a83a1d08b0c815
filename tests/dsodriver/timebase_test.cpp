// Clock-select codes and clock-path bits per rate index, model group and mode; sample periods.
#include "dsodriver/timebase.h"

#include "tests/dsodriver/dso_fixture.h"

namespace {

using namespace dsow3;
using dso_test::DsoOpsTest;

// One row of the table: four inputs to ClockSettingFor, then the fields it must return. bit6 and
// bit5 count only when setsPath is true; otherwise they are fillers.
struct ClockCase {
    int model;
    bool oneChannel;
    int clockSrc;
    int rateIdx;
    uint8_t clockByte;
    bool setsPath, bit6, bit5;
};

TEST(Timebase, ClockCodesPerRateModelAndMode) {
    // Rows at the same index show what the model changes: at index 15 model 34 gets 0x4E and model
    // 38 gets 0xCE, 0x80 more, while at 19 both get 0xD6. In one-channel mode at index 8 the two
    // differ by 0x40 instead.
    const ClockCase cases[] = {
        // Normal mode, other models and group G.
        {34, false, 0, 0, 0x00, true, false, true},
        {38, false, 0, 0, 0x46, true, true, true},
        {44, false, 0, 8, 0x46, true, true, true},
        {35, false, 0, 9, 0x00, true, false, true},
        {39, false, 0, 9, 0x00, true, false, true},
        {34, false, 0, 10, 0x46, true, true, true},
        {34, false, 0, 12, 0x48, true, true, true},
        {34, false, 0, 15, 0x4E, true, true, true},
        {38, false, 0, 15, 0xCE, true, true, true},
        {48, false, 0, 15, 0x4E, true, true, true}, // 48 is not in group G
        {46, false, 0, 18, 0xD4, true, true, true},
        {34, false, 0, 19, 0xD6, true, true, true},
        {38, false, 0, 19, 0xD6, true, true, true},
        {50, false, 0, 29, 0xE0, true, true, true},
        {50, false, 0, 41, 0xF8, true, true, true},
        // Indexes in no list: code 0 (64 in group G) without 0x40, path left alone.
        {34, false, 0, 20, 0x00, false, false, false},
        {38, false, 0, 28, 0x80, false, false, false},
        {34, false, 0, 200, 0x00, false, false, false},
        // External clocks ignore the index.
        {34, false, 1, 0, 0x7A, true, true, true},
        {38, false, 2, 33, 0x7C, true, true, true},
        {34, true, 6, 5, 0x7E, true, true, false},
        // One-channel mode.
        {34, true, 0, 0, 0x00, true, false, false},
        {38, true, 0, 3, 0x44, true, true, false},
        {34, true, 0, 8, 0x04, true, true, false},
        {38, true, 0, 8, 0x44, true, true, false},
        {34, true, 0, 9, 0x04, true, true, false},
        {34, true, 0, 10, 0x42, true, true, false},
        {34, true, 0, 12, 0x48, true, true, false},
        {34, true, 0, 20, 0x00, true, true, false},
    };
    for (const ClockCase& c : cases) {
        const ClockSetting s = ClockSettingFor(c.model, c.oneChannel, c.clockSrc, c.rateIdx);
        EXPECT_EQ(s.clockByte, c.clockByte) << c.model << " " << c.rateIdx << " " << c.oneChannel;
        EXPECT_EQ(s.setsPath, c.setsPath) << c.model << " " << c.rateIdx;
        // With setsPath false the path is left alone, so the two bits carry no meaning and are not
        // compared.
        if (c.setsPath) {
            EXPECT_EQ(s.bit6, c.bit6) << c.model << " " << c.rateIdx;
            EXPECT_EQ(s.bit5, c.bit5) << c.model << " " << c.rateIdx;
        }
    }
}

// Bits already in the shadows must survive beside the new ones. Model 38 at index 15 has code
// 0xCE, and bit 0 of the clock shadow makes it 0xCF; 0x81 in the trigger control shadow gains 0x40
// and 0x20 and becomes 0xE1.
TEST_F(DsoOpsTest, SetTimebaseWritesClockPathAndControl) {
    Attach(sim::BoardConfigForModel(38));
    DsoContext ctx = OwnContext();
    sh_[shadow::kClock] = 0x01;
    sh_[shadow::kControl] = 0x05;
    sh_[shadow::kTrigControl] = 0x81;
    SetTimebase(ctx, 38, kClockInternal, 15);
    EXPECT_EQ(board_->Register(0xAC), 0xCF);
    EXPECT_EQ(board_->Register(0xAA), 0x01);
    EXPECT_EQ(board_->Register(0xA9), 0xE1);
    // The second call starts from what the first one left, so it shows that old bits are cleared:
    // the code falls back to 0, leaving 0x01, and 0xE1 loses 0x40 to become 0xA1.
    SetTimebase(ctx, 34, kClockInternal, 9);
    EXPECT_EQ(board_->Register(0xAC), 0x01);
    EXPECT_EQ(board_->Register(0xA9), 0xA1);
}

// Periods are compared exactly, which works because they are whole numbers a double holds without
// rounding.
TEST(Timebase, SamplePeriods) {
    struct Case {
        int clockSrc, rateIdx;
        double ns;
    };
    // Indexes without a period of their own give 10 ns: 20, between two listed ones, 42 past the
    // end and -1. Clock sources 1 and 6 give 2e6 at both indexes tried.
    const Case cases[] = {{0, 0, 4},     {0, 10, 4},    {0, 11, 5},   {0, 12, 10},   {0, 15, 100},
                          {0, 18, 1000}, {0, 19, 2000}, {0, 20, 10},  {0, 21, 5000}, {0, 29, 1e5},
                          {0, 30, 2e5},  {0, 35, 1e7},  {0, 41, 1e9}, {0, 42, 10},   {0, -1, 10},
                          {1, 15, 2e6},  {6, 0, 2e6}};
    for (const Case& c : cases)
        EXPECT_EQ(TimebaseRate(c.clockSrc, c.rateIdx), c.ns) << c.rateIdx;
}

} // namespace
