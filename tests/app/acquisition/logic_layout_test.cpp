// The 16-channel logic-row layout end to end: a known capture on the simulated logic-analyzer
// board, read back by the analyzer's library into the capture buffer, then read by every routine
// of the drawing library. Channel c is bit c mod 8 of row c \ 8 of the slot: D0-7 in row 0,
// D8-15 in row 1, D32-39 in row 4.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "render/api/drawing.h"
#include "tests/app/acquisition/la_board_fixture.h"
#include "tests/render/raster_fixture.h"

namespace acq_test {
namespace {

using render_test::Surface;

constexpr int kSlot = 1;            // the capture slot; slot 0 stays empty
constexpr std::size_t kBank = 8192; // bank bytes for a record of 8192 samples
constexpr std::size_t kSamples = 2 * kBank;
constexpr std::size_t kFirstValid = 2; // the first sample pair holds the scratch byte
constexpr std::uint8_t kSentinel = 0xA5;
constexpr int kChannels16[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                               12, 13, 14, 15, 32, 33, 34, 35, 36, 37, 38, 39};

// Channel c toggles with a period of its own; D32-39 change only at even samples, as bank 4
// gives both samples of a pair the same byte.
int Bit(int c, std::size_t k) {
    const std::size_t t = c >= 32 ? k / 2 : k;
    return static_cast<int>(((t + c) / (c + 3)) & 1);
}
std::uint8_t RowByte(int row, std::size_t k) {
    std::uint8_t v = 0;
    for (int b = 0; b < 8; ++b) {
        v |= static_cast<std::uint8_t>(Bit(8 * row + b, k) << b);
    }
    return v;
}

class LogicLayout : public LaBoardTest {
  protected:
    void SetUp() override {
        LaBoardTest::SetUp();
        Detect({{0, 3}});
        state::DriverParams& d = p.driver;
        d.LaStatus[laj818::kStaChannelMode] = laj818::kMode16Channels;
        d.LaRecLen.fill(static_cast<std::int32_t>(kBank));
        std::array<sim::Bytes, 5> wanted;
        for (int r = 0; r < 5; ++r) {
            wanted[r] = sim::Bytes(kSamples + 2, 0);
            for (std::size_t k = 0; k < wanted[r].size(); ++k) {
                wanted[r][k] = r == 2 || r == 3 ? 0 : RowByte(r, k);
            }
        }
        const auto banks = sim::LaBanksFromRows(wanted, laj818::kMode16Channels, kClockCode, kBank);
        for (int b = 0; b < 5; ++b) {
            board_->SetBank(0, b, banks[b]);
        }
        // Rows the 16-channel mode does not capture keep what they held.
        for (int r : {2, 3}) {
            std::fill_n(Row(r), kSamples, kSentinel);
        }
        std::array<std::int32_t, 10> timeAdj{};
        std::array<std::int32_t, 512> levelWord{};
        std::vector<std::uint8_t> levelBits(512 * 256, 'X');
        laj818::EndCapture1(d.LaPresent.data(), Row(0), Row(1), Row(2), Row(3), 0, 0, 0,
                            d.LaSettings, d.LaStatus, 0, d.pPodMode.data(), 4, 1, 0, kClockCode, 4,
                            0, d.LaRecLen.data(), levelWord.data(), levelBits.data(), 0, 0, 0, 0,
                            timeAdj.data(), 0);
    }

    std::uint8_t* Row(int r) { return state::RowAddress(p.data, r, kSlot); }
    std::int32_t RowLen() const {
        return static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
    }

    static constexpr std::uint8_t kClockCode = 5;
    outr5::GroupBaseTable base_{};
    outr5::GroupWidthTable width_{};
    outr5::GroupBitTable bits_{};
    outr5::UserBitsTable userBits_{};
    outr5::UserMnemonicTable mnemonics_{};

    // Group g over the given channels, bit 0 first.
    void SetGroup(int g, std::int32_t groupBase, const std::vector<int>& channels) {
        base_[g] = groupBase;
        width_[g] = static_cast<std::int32_t>(channels.size()) - 1;
        std::copy(channels.begin(), channels.end(), bits_.begin() + g * outr5::kGroupBits);
    }
    std::uint32_t GroupValue(const std::vector<int>& channels, std::size_t k) const {
        std::uint32_t v = 0;
        for (std::size_t b = 0; b < channels.size(); ++b) {
            v |= static_cast<std::uint32_t>(Bit(channels[b], k)) << b;
        }
        return v;
    }
    void DrawLa(Surface& s, std::uint8_t code, const std::uint8_t* row, std::uint8_t bit,
                std::int32_t start, std::uint8_t zoom, std::int16_t width) {
        std::array<std::int32_t, outr5::kSlotRecordSize> record{};
        outr5::DrawLa(&s.dc, row, start, bit, zoom, record.data(), 0, render_test::kDot, width,
                      kTop, 0, 0, nullptr, nullptr, userBits_, nullptr, nullptr, base_, width_,
                      bits_, nullptr, nullptr, &code, mnemonics_, Row(0), nullptr, nullptr,
                      RowLen(), p.driver.LaStatus);
    }
    static constexpr std::int16_t kTop = 10; // height code 0: high at 16, low at 28
};

TEST_F(LogicLayout, ReadBackPutsEachChannelInItsRow) {
    for (std::size_t k = kFirstValid; k < kSamples; ++k) {
        for (int r : {0, 1, 4}) {
            ASSERT_EQ(Row(r)[k], RowByte(r, k)) << "row " << r << " sample " << k;
        }
        ASSERT_EQ(Row(2)[k], kSentinel) << k;
        ASSERT_EQ(Row(3)[k], kSentinel) << k;
    }
}

TEST_F(LogicLayout, CursorReadoutsShowTheCapturedBits) {
    std::array<std::uint8_t, outr5::kVbarTracks> codes{};
    for (std::size_t i = 0; i < std::size(kChannels16); ++i) {
        codes[i] = static_cast<std::uint8_t>(outr5::kFirstChannelCode + kChannels16[i]);
    }
    // Channels of rows 2 and 3 are not captured in 16-channel mode: they read 0.
    codes[30] = outr5::kFirstChannelCode + 16;
    codes[31] = outr5::kFirstChannelCode + 31;
    for (std::size_t k :
         {std::size_t{2}, std::size_t{3}, std::size_t{101}, std::size_t{4097}, kSamples - 1}) {
        std::array<std::uint8_t, outr5::kVbarTracks> results{};
        outr5::GetVbarData(codes.data(), RowLen(), p.driver.LaStatus, Row(0), nullptr, nullptr,
                           nullptr, static_cast<std::int32_t>(k), results.data(), 0);
        for (std::size_t i = 0; i < std::size(kChannels16); ++i) {
            EXPECT_EQ(results[i], Bit(kChannels16[i], k)) << "D" << kChannels16[i] << " at " << k;
        }
        EXPECT_EQ(results[30], 0);
        EXPECT_EQ(results[31], 0);
    }
}

TEST_F(LogicLayout, ChannelTracksDrawTheCapturedLevels) {
    constexpr std::int32_t kStart = 1000;
    constexpr int kWidth = 120;
    for (int c : kChannels16) {
        Surface s(kWidth + 10, 40);
        DrawLa(s, static_cast<std::uint8_t>(outr5::kFirstChannelCode + c), Row(c / 8),
               static_cast<std::uint8_t>(c % 8), kStart, outr5::kOneToOneStep, kWidth);
        // One column a sample: where the channel holds its level around x, only that level is lit.
        int checked = 0;
        for (int x = 1; x < kWidth - 1; ++x) {
            const std::size_t k = kStart + x;
            const int level = Bit(c, k);
            if (Bit(c, k - 1) != level || Bit(c, k + 1) != level) {
                continue;
            }
            EXPECT_EQ(s.Column(x), (std::set<int>{level ? 16 : 28})) << "D" << c << " x " << x;
            ++checked;
        }
        EXPECT_GT(checked, 20) << c;
    }
}

TEST_F(LogicLayout, BusLabelsAndStateListingShowTheCapturedValues) {
    // Bus 0: D8-15 and D32-39, the channels whose rows the drawing routines used to disagree on.
    const std::vector<int> crossing = {8,  9,  10, 11, 12, 13, 14, 15,
                                       32, 33, 34, 35, 36, 37, 38, 39};
    const std::vector<int> low16 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    SetGroup(0, outr5::kBaseHex, crossing);
    SetGroup(1, outr5::kBaseHex, low16);
    for (int g = 2; g < outr5::kGroupCount; ++g) {
        width_[g] = -1;
    }

    // At the first zoom step 50 columns a sample, so every segment carries its label.
    constexpr std::int32_t kStart = 3000;
    Surface s(420, 40);
    DrawLa(s, 0, nullptr, 0, kStart, 0, 400);
    ASSERT_GE(s.text.calls.size(), 3u);
    for (const render_test::TextCall& call : s.text.calls) {
        const std::size_t k = kStart + (call.x - 2) / 50;
        char expected[8];
        std::snprintf(expected, sizeof expected, "%04X", GroupValue(crossing, k));
        EXPECT_EQ(call.text, expected) << "x " << call.x;
    }

    auto stateVal = std::make_unique<outr5::StateValTable>();
    auto bitText = std::make_unique<outr5::StateBitTextTable>();
    auto grpMap = std::make_unique<outr5::StateGroupMapTable>();
    constexpr std::int32_t kListStart = 777;
    outr5::statedraw(nullptr, kListStart, nullptr, nullptr, userBits_, *grpMap, nullptr, base_,
                     width_, bits_, *stateVal, *bitText, Row(0), nullptr, nullptr, RowLen(),
                     p.driver.LaStatus);
    for (int r = 0; r < outr5::kStateRows; ++r) {
        for (int g : {0, 1}) {
            const std::uint8_t* v = &(*stateVal)[(r * outr5::kGroupCount + g) * 4];
            const std::uint32_t value = v[0] | v[1] << 8 | v[2] << 16 | std::uint32_t{v[3]} << 24;
            EXPECT_EQ(value, GroupValue(g == 0 ? crossing : low16, kListStart + r))
                << "row " << r << " group " << g;
        }
    }
}

} // namespace
} // namespace acq_test
