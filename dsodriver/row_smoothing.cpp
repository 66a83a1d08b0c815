#include "dsodriver/row_smoothing.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

#include "dsodriver/smoothing.h"

namespace dsow3 {

namespace {

inline constexpr std::size_t kMostRows = 8;

// Runs work(i) for every i below `count` on the calling thread and up to `helpers` more, each
// taking the next index left; returns when all are done. A helper that cannot be started leaves
// its share to the others.
template <typename Work> void RunShared(std::size_t count, std::size_t helpers, const Work& work) {
    std::atomic<std::size_t> next{0};
    const auto drain = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            work(i);
    };
    std::array<std::thread, kMostRows> threads;
    std::size_t started = 0;
    for (; started < std::min(helpers, threads.size()); ++started) {
        try {
            threads[started] = std::thread(drain);
        } catch (const std::system_error&) {
            break;
        }
    }
    drain();
    for (std::size_t t = 0; t < started; ++t)
        threads[t].join();
}

} // namespace

bool RowsApart(std::span<const RowSpan> rows) {
    for (std::size_t a = 0; a < rows.size(); ++a) {
        for (std::size_t b = a + 1; b < rows.size(); ++b) {
            if (rows[a].data == nullptr || rows[b].data == nullptr || rows[a].size == 0 ||
                rows[b].size == 0)
                continue;
            const auto a0 = reinterpret_cast<std::uintptr_t>(rows[a].data);
            const auto b0 = reinterpret_cast<std::uintptr_t>(rows[b].data);
            if (a0 < b0 + rows[b].size && b0 < a0 + rows[a].size)
                return false;
        }
    }
    return true;
}

void SmoothRows(std::span<const RowSpan> rows, std::size_t base, std::size_t length, int rateIdx,
                int strength) {
    const auto smooth = [&](std::size_t i) {
        SmoothSamples(rows[i].data, rows[i].size, base, length, rateIdx, strength);
    };
    // Read once: the count comes from a file of the kernel's.
    static const std::size_t cores = std::thread::hardware_concurrency();
    const bool spread = rows.size() > 1 && rows.size() <= kMostRows && cores > 1 &&
                        length >= kSpreadRowsMinLength &&
                        kSmoothingStages.stepTowardMean.Contains(rateIdx) && RowsApart(rows);
    if (!spread) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            smooth(i);
        return;
    }
    RunShared(rows.size(), std::min(rows.size(), cores) - 1, smooth);
}

} // namespace dsow3
