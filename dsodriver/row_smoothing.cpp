/*
 * Smooths a set of rows either in turn or shared out over threads, with the same per-row call in
 * both cases. Sharing needs several rows and cores, a long enough record, a rate with the serial
 * stage, and rows that don't overlap.
 */
#include "dsodriver/row_smoothing.h"

#include <algorithm>
#include <cstdint>

#include "dsodriver/shared_work.h"
#include "dsodriver/smoothing.h"

namespace dsow3 {

bool RowsApart(std::span<const RowSpan> rows) {
    for (std::size_t a = 0; a < rows.size(); ++a) {
        for (std::size_t b = a + 1; b < rows.size(); ++b) {
            if (rows[a].data == nullptr || rows[b].data == nullptr || rows[a].size == 0 ||
                rows[b].size == 0)
                continue;
            const auto a0 = reinterpret_cast<std::uintptr_t>(rows[a].data);
            const auto b0 = reinterpret_cast<std::uintptr_t>(rows[b].data);
            // Half-open ranges: 50 bytes at 100 and a row starting at 150 only touch, since 150 <
            // 150 fails, so they count as apart.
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
    const std::size_t cores = Cores();
    const bool spread = rows.size() > 1 && cores > 1 && length >= kSpreadRowsMinLength &&
                        kSmoothingStages.stepTowardMean.Contains(rateIdx) && RowsApart(rows);
    if (!spread) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            smooth(i);
        return;
    }
    // Both counts exceed 1 here, so the subtraction can't wrap; 4 rows on 8 cores give 3.
    RunShared(rows.size(), std::min(rows.size(), cores) - 1, smooth);
}

} // namespace dsow3
