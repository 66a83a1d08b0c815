// The post-capture converter test on a small slot: which samples each test copies, the access
// code, the other test choices, and the rows and blocks that are never touched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/acquisition/test_mode_swap.h"

namespace {

// Runs the converter test swap on slot 1 of a two-slot buffer and compares the result with a
// snapshot taken before it. The fixture writes a pattern, saves the whole buffer and sets the
// access code; each test picks a mode, and sometimes an offset, code or slot, then checks which
// samples were copied from their neighbour and that the rest stayed put.
constexpr int kSlot = 1;

class TestModeSwap : public ::testing::Test {
  protected:
    void SetUp() override {
        // The smallest buffer: 513 blocks a row, 13 rows, two slots.
        ASSERT_TRUE(state::CreateDataBuffers(data, state::DataBufGeometryFor(0, 1), 0));
        for (int slot = 0; slot <= 1; ++slot) {
            for (int r = 0; r <= 12; ++r) {
                std::uint8_t* row = state::RowAddress(data, r, slot);
                for (std::size_t k = 0; k < 2048; ++k) {
                    // Neighbouring samples differ by 10 modulo 256, so a copied one shows: row 5
                    // starts 15, 25, 35. Both slots get the same pattern.
                    row[k] = static_cast<std::uint8_t>(10 * (k + 1) + r);
                }
            }
        }
        // The snapshot must follow the fill, as all later comparisons rest on it.
        before = std::vector<std::uint8_t>(data.DataBuf.begin(), data.DataBuf.end());
        test.TestCodeText = state::kTestAccessCode;
    }
    void Run() { acquisition::ApplyTestModeSwap(data, test, shadow, kSlot); }
    std::uint8_t At(int row, std::size_t k) { return state::RowAddress(data, row, kSlot)[k]; }
    std::uint8_t Before(int row, std::size_t k) {
        return before[data.geometry.RowOffset(row, kSlot) + k];
    }
    bool Unchanged() { return std::equal(before.begin(), before.end(), data.DataBuf.begin()); }
    // Every byte outside rows 4..7, samples 0..1002 of the slot is as it was.
    void ExpectOnlyTheTestRegionChanged() {
        for (std::size_t at = 0; at < before.size(); ++at) {
            const std::size_t rowLen = data.geometry.SamplesPerRow();
            const std::size_t row = at / rowLen;
            const std::size_t sample = at % rowLen;
            // Rows count on through the slots, 13 to each, so rows 4 to 7 of slot 1 are 17 to 20
            // here.
            const bool region = row >= 13 * kSlot + 4 && row <= 13 * kSlot + 7 && sample <= 1002;
            if (!region && data.DataBuf[at] != before[at]) {
                ADD_FAILURE() << "byte " << at << " changed";
                return;
            }
        }
    }

    state::DataBuffer data;
    state::HardwareTest test;
    dsow3::DsoShadow shadow{};
    std::vector<std::uint8_t> before;
};

TEST_F(TestModeSwap, TestZeroKeepsTheEvenSamples) {
    test.TestMode = acquisition::kTestEvenPhase;
    Run();
    for (int r = 4; r <= 7; ++r) {
        for (std::size_t k = 0; k <= 1001; ++k) {
            // An odd sample takes the even one before it: 7 takes 6, and 1001, the last changed,
            // takes 1000.
            EXPECT_EQ(At(r, k), Before(r, k - k % 2)) << r << " " << k;
        }
        EXPECT_EQ(At(r, 1002), Before(r, 1002));
    }
    // 10, 20, 30, 40 .. becomes 10, 10, 30, 30 ..
    EXPECT_EQ(At(5, 0), 15);
    EXPECT_EQ(At(5, 1), 15);
    EXPECT_EQ(At(5, 2), 35);
    ExpectOnlyTheTestRegionChanged();
}

TEST_F(TestModeSwap, TestOneKeepsTheOddSamples) {
    test.TestMode = acquisition::kTestOddPhase;
    Run();
    for (int r = 4; r <= 7; ++r) {
        EXPECT_EQ(At(r, 0), Before(r, 0));
        for (std::size_t k = 1; k <= 1002; ++k) {
            // Here an even sample takes the odd one before it: 2 takes 1, and 1002 takes 1001.
            // Sample 0 has none before it and stays.
            EXPECT_EQ(At(r, k), Before(r, k - (k + 1) % 2)) << r << " " << k;
        }
        EXPECT_EQ(At(r, 1003), Before(r, 1003));
    }
    ExpectOnlyTheTestRegionChanged();
}

TEST_F(TestModeSwap, SampleOffsetMovesTheTest) {
    // The pairs now start at sample 3, so 4 takes 3 and the last copy is 1004 from 1003. This
    // passes sample 1002, so single samples are checked instead of the fixed region.
    shadow[dsow3::shadow::kTestSampleOffset] = 3;
    test.TestMode = acquisition::kTestEvenPhase;
    Run();
    EXPECT_EQ(At(6, 2), Before(6, 2));
    EXPECT_EQ(At(6, 4), Before(6, 3));
    EXPECT_EQ(At(6, 1004), Before(6, 1003));
    EXPECT_EQ(At(6, 1005), Before(6, 1005));
}

TEST_F(TestModeSwap, WithoutTheCodeOrATestNothingChanges) {
    // Near misses with an added space or a missing last character must fail too, so the code has
    // to match exactly.
    for (const char* code : {"58061947 ", "", "xxxx", " 58061947", "5806194"}) {
        test.TestCodeText = code;
        test.TestMode = 0;
        Run();
        EXPECT_TRUE(Unchanged()) << "'" << code << "'";
    }
    test.TestCodeText = state::kTestAccessCode;
    for (std::uint8_t mode = 2; mode <= 6; ++mode) {
        test.TestMode = mode;
        Run();
        EXPECT_TRUE(Unchanged()) << int(mode);
    }
    // A slot the buffer does not hold.
    test.TestMode = 0;
    // Called directly because Run always uses slot 1; the buffer holds only slots 0 and 1.
    acquisition::ApplyTestModeSwap(data, test, shadow, 2);
    acquisition::ApplyTestModeSwap(data, test, shadow, -1);
    EXPECT_TRUE(Unchanged());
}

} // namespace
