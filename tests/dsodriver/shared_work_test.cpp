// The helper threads the read-back shares its rows and record ranges with: every piece of a call
// runs exactly once and its writes are seen when the call returns, call after call (each call's
// job may sit where the last one did) and with calls from several threads at once.
#include <gtest/gtest.h>

#include <cstddef>
#include <thread>
#include <vector>

#include "dsodriver/shared_work.h"

namespace {

using dsow3::RunShared;

// Runs `calls` calls of varied piece counts; true when each piece of each ran exactly once.
bool EveryPieceOnce(std::size_t calls, std::size_t helpers) {
    constexpr std::size_t kCounts[] = {0, 1, 2, 3, 7, 64, 1000};
    for (std::size_t c = 0; c < calls; ++c) {
        const std::size_t count = kCounts[c % std::size(kCounts)];
        // Plain bytes: each piece writes only its own, so the call's return must make the
        // helpers' writes visible.
        std::vector<int> ran(count, 0);
        RunShared(count, helpers, [&](std::size_t i) { ran[i] += 1; });
        for (std::size_t i = 0; i < count; ++i)
            if (ran[i] != 1)
                return false;
    }
    return true;
}

TEST(SharedWork, EveryPieceRunsOnceCallAfterCall) {
    for (std::size_t helpers : {0, 1, 3, 100})
        EXPECT_TRUE(EveryPieceOnce(300, helpers)) << helpers << " helpers";
}

TEST(SharedWork, CallsFromSeveralThreadsAtOnce) {
    std::vector<std::thread> callers;
    std::vector<char> ok(4, 0);
    for (std::size_t t = 0; t < ok.size(); ++t)
        callers.emplace_back([&ok, t] { ok[t] = EveryPieceOnce(200, 3) ? 1 : 0; });
    for (std::thread& caller : callers)
        caller.join();
    for (std::size_t t = 0; t < ok.size(); ++t)
        EXPECT_EQ(ok[t], 1) << "caller " << t;
}

} // namespace
