// The equivalent-time record's gap fill on its own.
#include <gtest/gtest.h>

#include <vector>

#include "render/legacy/poll.h"

namespace {

TEST(LegacyGapFill, RunsBetweenSamplesAreInterpolated) {
    struct Case {
        std::vector<uint8_t> in, out;
    };
    for (const Case& c :
         {Case{{10, 0, 0, 0, 50}, {10, 20, 30, 40, 50}},
          Case{{50, 0, 0, 0, 10}, {50, 40, 30, 20, 10}}, Case{{0, 0, 30, 0, 0}, {10, 20, 30, 0, 0}},
          Case{{200, 0, 201}, {200, 200, 201}}}) {
        std::vector<uint8_t> row = c.in;
        const outr5::legacy::Row r{row.data(), row.size()};
        // A run at the row's start interpolates from 0; one at its end stays empty.
        outr5::legacy::FillGaps(r, &r, 1, 0, row.size());
        EXPECT_EQ(row, c.out);
    }
}

} // namespace
