// The capture buffer as the program creates it: sizes per model class, every record inside its
// row at every depth in both channel modes, refused rows, a failed allocation, re-creation, and
// the start-up values of the acquisition records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "app/acquisition/capture_buffers.h"
#include "app/model/memory_lists.h"
#include "app/model/state/program_state.h"

namespace {

class CaptureBuffers : public ::testing::Test {
  protected:
    void SetUp() override { state::ResetProgram(); }
    void TearDown() override { state::ResetProgram(); }
    state::ProgramState& p = state::Program();
};

struct ModelCase {
    std::uint8_t code;
    std::int32_t depthK;
    std::int32_t lastRow;
    std::int32_t rawLastRow;
};

// One model of each sizing class, and a code the sizing table does not know.
constexpr ModelCase kModels[] = {
    {38, 1024, 12, 12}, {39, 1024, 12, 12}, {35, 2048, 12, 12}, {49, 2048, 16, 20},
    {47, 8192, 12, 12}, {50, 8192, 16, 20}, {48, 2048, 16, 20}, {0, 512, 12, 12},
};

TEST_F(CaptureBuffers, EveryRecordOfEveryDepthFitsItsRowInEverySlot) {
    for (const ModelCase& m : kModels) {
        for (int winLast : {1, 3, 9}) {
            p.model.ModelCode = m.code;
            p.views.WinLast = winLast;
            ASSERT_TRUE(acquisition::CreateCaptureBuffers(p)) << int(m.code);
            const state::DataBufGeometry& g = p.data.geometry;
            EXPECT_EQ(p.model.DepthK, m.depthK) << int(m.code);
            EXPECT_EQ(g.lastRow, m.lastRow) << int(m.code);
            EXPECT_EQ(p.data.RawBufLastRow, m.rawLastRow) << int(m.code);
            EXPECT_EQ(p.data.RawBuf.size(), 1064u * (m.rawLastRow + 1));
            ASSERT_EQ(p.data.DataBuf.size(),
                      1024u * (m.depthK + 1) * (m.lastRow + 1) * (winLast + 1));
            // The last row of the last slot ends exactly at the buffer's end.
            std::uint8_t* last = state::RowAddress(p.data, m.lastRow, winLast);
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last + g.SamplesPerRow(), p.data.DataBuf.end());
            for (int step = 0; step <= 3; ++step) {
                for (bool oneChannel : {false, true}) {
                    const std::int32_t rec = model::DepthParamsFor(step, m.code, oneChannel).RecLen;
                    // Sample RecLen too is read by the views; it lies inside the row.
                    EXPECT_LT(static_cast<std::size_t>(rec), g.SamplesPerRow())
                        << int(m.code) << " step " << step << " one " << oneChannel;
                }
            }
        }
    }
}

TEST_F(CaptureBuffers, RowsOutsideTheBufferAreRefused) {
    p.model.ModelCode = 38;
    p.views.WinLast = 1;
    EXPECT_EQ(state::RowAddress(p.data, 0, 0), nullptr); // nothing created yet
    ASSERT_TRUE(acquisition::CreateCaptureBuffers(p));
    const struct {
        int row;
        int slot;
    } refused[] = {{13, 0}, {-1, 0}, {0, 2}, {0, -1}, {12, 2}, {100000, 0}};
    for (const auto& r : refused) {
        EXPECT_EQ(state::RowAddress(p.data, r.row, r.slot), nullptr) << r.row << " " << r.slot;
    }
    // Row r of slot s at ((s x (R + 1)) + r) x (DepthK + 1) x 1024.
    EXPECT_EQ(state::RowAddress(p.data, 5, 1) - p.data.DataBuf.data(),
              static_cast<std::ptrdiff_t>((13 + 5) * 1025 * 1024));
}

TEST_F(CaptureBuffers, ReCreationGivesZerosAndFollowsTheModel) {
    p.model.ModelCode = 35;
    p.views.WinLast = 1;
    ASSERT_TRUE(acquisition::CreateCaptureBuffers(p));
    std::uint8_t* row = state::RowAddress(p.data, 5, 1);
    std::fill_n(row, 4096, 0x5A);
    p.data.RawBuf[7] = 9;
    p.model.ModelCode = 50;
    p.views.WinLast = 3;
    ASSERT_TRUE(acquisition::CreateCaptureBuffers(p));
    EXPECT_EQ(p.model.DepthK, 8192);
    row = state::RowAddress(p.data, 5, 1);
    EXPECT_TRUE(std::all_of(row, row + 4096, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(p.data.RawBuf[7], 0);
    EXPECT_NE(state::RowAddress(p.data, 16, 3), nullptr);
}

TEST_F(CaptureBuffers, FailedAllocationKeepsTheBuffersAndSaysSo) {
    p.model.ModelCode = 38;
    p.views.WinLast = 1;
    ASSERT_TRUE(acquisition::CreateCaptureBuffers(p));
    const std::uint8_t* before = p.data.DataBuf.data();
    const state::DataBufGeometry old = p.data.geometry;
    // More than the address space holds.
    const state::DataBufGeometry huge{1 << 30, 16, 9};
    EXPECT_FALSE(state::CreateDataBuffers(p.data, huge, 50));
    EXPECT_EQ(p.data.DataBuf.data(), before);
    EXPECT_EQ(p.data.geometry.TotalBytes(), old.TotalBytes());
    EXPECT_NE(state::RowAddress(p.data, 12, 1), nullptr);

    // At start-up there is no old buffer: every row is refused.
    state::DataBuffer fresh;
    EXPECT_FALSE(state::CreateDataBuffers(fresh, huge, 50));
    EXPECT_EQ(state::RowAddress(fresh, 0, 0), nullptr);
}

TEST_F(CaptureBuffers, StartUpValues) {
    acquisition::SetAcquisitionDefaults(p);
    EXPECT_EQ(p.acquisition.Depth, 7);
    EXPECT_EQ(p.acquisition.MemSel, 12);
    EXPECT_EQ(p.acquisition.RecLen, 8192);
    EXPECT_EQ(p.acquisition.BlockLen, 1024);
    EXPECT_EQ(p.acquisition.Capture, 2);
    EXPECT_EQ(p.acquisition.CapDone, 1);
    EXPECT_EQ(p.driver.DsoState[dsow3::state::kTriggerLevelCount], 512);
}

} // namespace
