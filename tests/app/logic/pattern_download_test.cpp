// A pattern edited in the capture buffer reaches the simulated logic-analyzer board at the next
// capture start: the bytes the board receives are the edited logic rows of data slot 0.

#include <gtest/gtest.h>

#include "app/acquisition/la_arming.h"
#include "app/logic/pattern_ops.h"
#include "tests/app/acquisition/la_board_fixture.h"

namespace {

class PatternDownload : public acq_test::LaBoardTest {
  protected:
    std::span<std::uint8_t> LogicRow(int r) {
        std::uint8_t* row = state::RowAddress(p.data, r, 0);
        return {row, p.data.geometry.SamplesPerRow()};
    }
};

TEST_F(PatternDownload, TheEditedRowsAreTheBytesTheBoardReceives) {
    Detect({{0, 4}, {1, 4}});
    p.model.Mode32ch = 1;     // 32 channels: slot 0 plays logic rows 0..4
    p.driver.pPodMode[0] = 0; // board 1 plays the pattern, board 2 listens
    for (int r = 0; r < logic::kPatternRows; ++r) {
        std::fill(LogicRow(r).begin(), LogicRow(r).end(), std::uint8_t{0});
    }
    // Channel 3 typed as a bit pattern, row 1 as bytes, then channel 3 copied to channel 33
    // (row 4, bit 1) shifted by 2, and the first 4 bytes of row 1 repeated up to sample 11.
    logic::StorePatternRowText(logic::ChannelLane(LogicRow(0), 3, false), 0, "1101",
                               logic::kBinaryStep, false);
    logic::StorePatternRowText(logic::ChannelLane(LogicRow(1), 8, true), 0, "A1B2C3D4",
                               logic::kHexStep, true);
    logic::CopyPatternChannel(logic::ChannelLane(LogicRow(0), 3, false),
                              logic::ChannelLane(LogicRow(4), 33, false), 2);
    ASSERT_TRUE(logic::CopyPatternBlock(logic::ChannelLane(LogicRow(1), 8, true), 0, 3, 4, 11));
    p.pattern.PodFlags[0] = 1;

    acquisition::StartLaCapture(p);

    EXPECT_EQ(p.pattern.PodFlags[0], 0); // the library took the pattern
    EXPECT_TRUE(board_->PatternWrites(1).empty());
    const std::vector<sim::Bytes>& writes = board_->PatternWrites(0);
    ASSERT_EQ(writes.size(), 2U);
    // Sample u: rows 4, 3, 2, 1, 0. Channel 3 reads 1101 then, binary rows set missing
    // characters, 1s up to sample 15; channel 33 holds it two samples later.
    const auto sample = [&](std::size_t u) {
        return u == 0 ? writes[0]
                      : sim::Bytes(writes[1].begin() + 5 * (u - 1), writes[1].begin() + 5 * u);
    };
    const sim::Bytes row1{0xA1, 0xB2, 0xC3, 0xD4};
    for (std::size_t u = 0; u < 20; ++u) {
        const std::uint8_t ch3 = u < 16 ? (u == 2 ? 0 : 1) : 0;
        const std::uint8_t ch33 = u >= 2 && u < 18 ? (u == 4 ? 0 : 1) : 0;
        const std::uint8_t r1 = u < 12 ? row1[u % 4] : 0;
        EXPECT_EQ(sample(u), (sim::Bytes{static_cast<std::uint8_t>(ch33 << 1), 0, 0, r1,
                                         static_cast<std::uint8_t>(ch3 << 3)}))
            << "sample " << u;
    }
}

TEST_F(PatternDownload, NothingIsSentWhileNoPatternIsWaiting) {
    Detect({{0, 4}});
    p.driver.pPodMode[0] = 0;
    p.pattern.PodFlags[0] = 0;
    acquisition::StartLaCapture(p);
    EXPECT_TRUE(board_->PatternOrder().empty());
}

} // namespace
