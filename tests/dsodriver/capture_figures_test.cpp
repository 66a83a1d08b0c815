// The capture set-up's figures on their own: threshold codes and the completion delay.
#include <gtest/gtest.h>

#include <cstdint>

#include "dsodriver/capture_setup.h"
#include "scopecore/completion_delay.h"

namespace {

using namespace dsow3;

TEST(CaptureFigures, ThresholdCodesAndCompletionDelay) {
    EXPECT_EQ(ThresholdCode(166), 0);
    EXPECT_EQ(ThresholdCode(0), 4096);
    EXPECT_EQ(ThresholdCode(83), 2048);
    EXPECT_EQ(CompletionDelayMs(0, 15, 0), 55);   // 5 + 300 x 100 ns + 50
    EXPECT_EQ(CompletionDelayMs(0, 12, 0), 5);    // 300 x 10 ns rounds to nothing
    EXPECT_EQ(CompletionDelayMs(0, 23, 200), 60); // 5 + 500 x 10 us + 50
    EXPECT_EQ(CompletionDelayMs(1, 12, 0), 605);  // external: 2 ms per sample
    // The slowest rate with a position beyond any record: bounded, and a negative one adds
    // nothing.
    constexpr int32_t kSlowestRate = 41; // 1 s per sample
    EXPECT_EQ(CompletionDelayMs(0, kSlowestRate, int64_t{1} << 40),
              5 + scopecore::kLongestDelayMs + 50);
    EXPECT_EQ(CompletionDelayMs(0, kSlowestRate, -1'000'000), 5 + 50);
}

} // namespace
