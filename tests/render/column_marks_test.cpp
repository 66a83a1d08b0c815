// The fast paths under the trace drawing against plain references, pixel for pixel and bit for
// bit: the surface's batched column marks against the SetPixelV, MoveToEx and LineTo calls they
// stand for, and the bit-change scan against a byte loop.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/raster_dc.h"
#include "render/sample_scan.h"

namespace {

using platform::ColorRef;
using platform::ColumnMark;
using platform::RasterDeviceContext;
using platform::Rgb;

constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr ColorRef kPen = Rgb(10, 200, 30);
constexpr ColorRef kDot = Rgb(250, 20, 90);
constexpr ColorRef kAfter = Rgb(1, 2, 3);

// Marks of every kind: dots and strokes both ways, strokes of no length, off the surface on every
// side, and far enough off that the row arithmetic would overflow an int.
std::vector<ColumnMark> GeneratedMarks(uint32_t seed) {
    std::mt19937 gen(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const int far[] = {INT_MIN, INT_MIN + 1, -1000, kHeight + 1000, INT_MAX - 1, INT_MAX};
    std::vector<ColumnMark> marks;
    for (int i = 0; i < 300; ++i) {
        ColumnMark m{pick(-3, kWidth + 2), pick(-4, kHeight + 3), pick(-4, kHeight + 3),
                     pick(0, 2) == 0};
        if (pick(0, 15) == 0) {
            m.y0 = far[pick(0, 5)];
        }
        if (pick(0, 15) == 0) {
            m.y1 = far[pick(0, 5)];
        }
        if (pick(0, 10) == 0) {
            m.y1 = m.y0;
        }
        marks.push_back(m);
    }
    return marks;
}

// The surface's pixels, with one more line from where the pen was left, so that the pen's end
// position is compared too.
std::vector<ColorRef> Finish(RasterDeviceContext& dc) {
    dc.SetPen(kAfter, 1);
    dc.LineTo(kWidth / 2, kHeight / 2);
    std::vector<ColorRef> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels.push_back(dc.Pixel(x, y));
        }
    }
    return pixels;
}

TEST(ColumnMarks, MatchTheCallsTheyStandFor) {
    for (int penWidth : {1, 2, 3}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            const std::vector<ColumnMark> marks = GeneratedMarks(seed);
            RasterDeviceContext batched(kWidth, kHeight);
            RasterDeviceContext calls(kWidth, kHeight);
            for (RasterDeviceContext* dc : {&batched, &calls}) {
                dc->SetPen(kPen, penWidth);
                dc->MoveToEx(3, 4);
            }
            batched.DrawColumnMarks(marks.data(), marks.size(), kDot);
            for (const ColumnMark& m : marks) {
                if (m.dot) {
                    calls.SetPixelV(m.x, m.y0, kDot);
                } else {
                    calls.MoveToEx(m.x, m.y0);
                    calls.LineTo(m.x, m.y1);
                }
            }
            ASSERT_EQ(Finish(batched), Finish(calls)) << "pen " << penWidth << " seed " << seed;
        }
    }
}

TEST(ColumnMarks, DotsOnlyLeaveThePenWhereItWas) {
    const ColumnMark dots[] = {{5, 5, 5, true}, {6, 7, 7, true}};
    RasterDeviceContext batched(kWidth, kHeight);
    RasterDeviceContext calls(kWidth, kHeight);
    for (RasterDeviceContext* dc : {&batched, &calls}) {
        dc->SetPen(kPen, 1);
        dc->MoveToEx(30, 2);
    }
    batched.DrawColumnMarks(dots, 2, kDot);
    calls.SetPixelV(5, 5, kDot);
    calls.SetPixelV(6, 7, kDot);
    EXPECT_EQ(Finish(batched), Finish(calls));
}

bool ReferenceDiffers(const std::vector<uint8_t>& row, int64_t first, int64_t count, uint8_t mask) {
    const auto at = [&](int64_t i) { return row[static_cast<size_t>(std::max<int64_t>(i, 0))]; };
    for (int64_t i = first; i < first + count; ++i) {
        if (((at(i) ^ at(first)) & mask) != 0) {
            return true;
        }
    }
    return false;
}

TEST(BitChangeScan, MatchesAByteLoopAtEveryShortLengthAndPlace) {
    std::mt19937 gen(11);
    std::vector<uint8_t> row(200);
    for (auto& b : row) {
        // Mostly steady bits, so that both answers occur.
        b = static_cast<uint8_t>(gen() % 8 == 0 ? gen() : 0x5A);
    }
    const outr5::SampleRow samples(row.data(), static_cast<int64_t>(row.size()));
    for (int64_t count = 1; count <= 40; ++count) {
        for (int64_t first = -3; first + count <= static_cast<int64_t>(row.size()); ++first) {
            for (int bit = 0; bit < 8; ++bit) {
                const uint8_t mask = static_cast<uint8_t>(1u << bit);
                ASSERT_EQ(outr5::DiffersInBits(samples, first, count, mask),
                          ReferenceDiffers(row, first, count, mask))
                    << "first " << first << " count " << count << " bit " << bit;
            }
        }
    }
}

} // namespace
