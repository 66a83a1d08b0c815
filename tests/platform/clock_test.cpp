#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "tests/sim/fake_clock.h"

namespace {

TEST(Clock, TickReachedComparesAcrossTheWrap) {
    struct Case {
        uint32_t now, deadline;
        bool reached;
    };
    const Case cases[] = {
        {100, 100, true},          {99, 100, false},       {0xFFFFFFF0u, 0x10, false},
        {0x10, 0xFFFFFFF0u, true}, {0x7FFFFFFFu, 0, true}, {0, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::TickReached(c.now, c.deadline), c.reached)
            << c.now << " " << c.deadline;
}

TEST(Clock, FakeClockAdvancesOnEveryReadAndIsRemovedAfterwards) {
    {
        sim::FakeClock clock(0xFFFFFFFEu, 1);
        EXPECT_EQ(platform::GetTickCount(), 0xFFFFFFFEu);
        EXPECT_EQ(platform::GetTickCount(), 0xFFFFFFFFu);
        EXPECT_EQ(platform::GetTickCount(), 0u);
    }
    // The steady clock again: it follows real time, where a fake left in place would have
    // moved by one step per read.
    const uint32_t a = platform::GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint32_t b = platform::GetTickCount();
    EXPECT_GE(b - a, 19u);
    EXPECT_LT(b - a, 1000u);
}

} // namespace
