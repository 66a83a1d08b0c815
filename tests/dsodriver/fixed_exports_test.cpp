// The entries of the older interface with a fixed result, and the byte-buffer helpers.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dsodriver/api/dsow3.h"

namespace {

using namespace dsow3;

// Calls exports that need neither a board nor a context and compares the outcome with literal
// values. The first test runs a table of named lambdas, so that calls with different signatures
// share one loop and a failure shows the export's name. The other two pass small byte arrays with
// positive, zero and negative counts to show where reading and writing stop.
TEST(FixedExports, ReturnTheirFixedResultsWhateverTheArguments) {
    struct Case {
        std::string name;
        std::function<int()> call;
        int result;
    };
    // Zeroed so that the checks after the loop can tell whether DsoDetect wrote to the first
    // element of either buffer.
    int32_t values[4] = {};
    uint8_t bytes[4] = {};
    const std::vector<Case> cases{
        {"DsoDetect", [&] { return DsoDetect(7, values, bytes); }, 1},
        {"PrtDetect", [] { return PrtDetect(1, 2, 3); }, 0},
        {"offset_cal4", [] { return offset_cal4(); }, 1},
        {"chip_stat", [] { return chip_stat(5); }, 1},
        {"cal_dac", [] { return cal_dac(1, 2); }, 0},
        {"calc_timer_2", [] { return calc_timer_2(9); }, 1000},
        {"cal_time", [] { return cal_time(); }, 1000},
        {"AdcABTest", [] { return AdcABTest(1); }, 0},
        {"AdcCDTest", [] { return AdcCDTest(1); }, 0},
        {"TrigMemTest", [] { return TrigMemTest(1); }, 0},
        {"TrigMemTest2", [] { return TrigMemTest2(1); }, 0},
        {"MemTest", [] { return MemTest(1); }, 0},
        {"TrigCntTest", [] { return TrigCntTest(1); }, 0},
        {"TimerTest", [] { return TimerTest(1); }, 0},
        {"EndCaptureRepetive",
         [] {
             // The call has to supply all 62 arguments that the arity test requires.
             return EndCaptureRepetive(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0);
         },
         1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.result) << c.name;
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(bytes[0], 0);
}

TEST(FixedExports, HardwareNeedsConfiguringLooksAtTheFirstCountBytes) {
    const uint8_t some[] = {0, 0, 5};
    const uint8_t none[] = {0, 0, 0};
    // The only nonzero byte is at index 2: a count of 3 reaches it, a count of 2 stops just before
    // it.
    EXPECT_EQ(HardwareNeedsConfiguring(some, 3), 1);
    EXPECT_EQ(HardwareNeedsConfiguring(some, 2), 0);
    EXPECT_EQ(HardwareNeedsConfiguring(none, 3), 0);
    EXPECT_EQ(HardwareNeedsConfiguring(some, 0), 0);
    EXPECT_EQ(HardwareNeedsConfiguring(some, -4), 0);
}

TEST(FixedExports, ChangeStatFillAndOr) {
    std::array<uint8_t, 3> b{0x01, 0x7F, 0x33};
    // 0x01 | 0x80 is 0x81 and 0x7F | 0x80 is 0xFF; 0x33 lies past the count and must survive.
    SetAllchange_statOR(b.data(), 0x80, 2);
    EXPECT_EQ(b, (std::array<uint8_t, 3>{0x81, 0xFF, 0x33}));
    SetAllchange_statOR(b.data(), 0x80, 0);
    SetAllchange_statOR(b.data(), 0x80, -1);
    EXPECT_EQ(b, (std::array<uint8_t, 3>{0x81, 0xFF, 0x33}));
    // Unlike the OR form, this one overwrites: OR with 0 would have left 0x81 and 0xFF.
    SetAllchange_stat(b.data(), 0, 2);
    EXPECT_EQ(b, (std::array<uint8_t, 3>{0, 0, 0x33}));
    SetAllchange_stat(b.data(), 9, -2);
    EXPECT_EQ(b, (std::array<uint8_t, 3>{0, 0, 0x33}));
}

} // namespace
