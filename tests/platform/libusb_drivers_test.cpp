// Both drivers end to end over the libusb backend: the simulated boards sit behind the libusb
// stand-in rather than the platform's simulated-device slots, so every request goes through the
// backend's path mapping, shared handle, control transfers and per-transfer claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dsodriver/smoothing.h"
#include "tests/dsodriver/capture_call.h"
#include "tests/dsodriver/dso_fixture.h"
#include "tests/ladriver/la_fixture.h"
#include "tests/libusb_standin/standin_bus.h"

namespace {

using dso_test::CaptureCall;

// A board behind a simulated bridge on the stand-in's bus, after one device of another maker.
int PlugBehindLibusb(const std::shared_ptr<sim::BoardModel>& board, uint16_t vendor,
                     uint16_t product, std::shared_ptr<sim::SimBridge>& bridge) {
    // On an empty bus this takes number 0 and the board gets number 1, while the board's path
    // index is 0. A driver run that works therefore also shows that foreign devices are skipped.
    standin::Plug({0x1234, 0x0001, nullptr});
    bridge = std::make_shared<sim::SimBridge>(vendor, product);
    bridge->SetBoard(board);
    return standin::Plug({vendor, product, bridge});
}

// Call it after the driver's work is done, since it compares totals. The check for more than zero
// transfers keeps the equalities from passing on a run that moved nothing, and the single open
// shows that the whole run shared one libusb handle.
void ExpectEveryBulkTransferClaimed(int bus) {
    const standin::DeviceCounts counts = standin::Counts(bus);
    EXPECT_GT(counts.bulkTransfers, 0);
    EXPECT_EQ(counts.claims, counts.bulkTransfers);
    EXPECT_EQ(counts.releases, counts.bulkTransfers);
    EXPECT_EQ(counts.bulkWithoutClaim, 0);
    EXPECT_EQ(counts.wrongValue, 0);
    EXPECT_EQ(counts.opens, 1);
}

class DsoOverLibusb : public dso_test::DsoTest {
  protected:
    void TearDown() override {
        // The base class finishes first, while the device is still on the bus; after Reset any
        // handle left open would fail.
        DsoTest::TearDown();
        standin::Reset();
    }
    int Plug(uint8_t model) {
        board_ = std::make_shared<sim::DsoBoard>(sim::BoardConfigForModel(model));
        return PlugBehindLibusb(board_, dsow3::kBoardIds[0].vendor, dsow3::kBoardIds[0].product,
                                bridge_);
    }
};

std::vector<uint8_t> Ramp(std::size_t n) {
    std::vector<uint8_t> row(n);
    for (std::size_t i = 0; i < n; ++i)
        row[i] = static_cast<uint8_t>(20 + i * 3 % 200);
    return row;
}

TEST_F(DsoOverLibusb, DetectsAndReadsACaptureBack) {
    const int bus = Plug(35);
    ASSERT_EQ(Detect(), 35);

    CaptureCall call(4096, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    const sim::RecordLayout layout{12, false, 4096};
    const std::vector<uint8_t> wave = Ramp(4096);
    // The records are put on the board between the start of the capture and EndCapture, which
    // reads them back over libusb.
    call.Capture1(st_, sh_);
    for (int k = 0; k < 4; ++k)
        board_->LoadRecord(layout, k, wave);
    call.EndCapture(st_, sh_);

    // The expected row is the smoothed wave, not the raw one. Smoothing works in place, hence the
    // copy.
    std::vector<uint8_t> reference = wave;
    dsow3::SmoothSamples(reference.data(), reference.size(), 0, reference.size(), 12, 2);
    // Only the middle of the row is compared; the first 32 and the last 96 samples are left out.
    for (std::size_t i = 32; i < 4000; ++i)
        ASSERT_EQ(call.rows[0][i], reference[i]) << i;
    ExpectEveryBulkTransferClaimed(bus);
}

TEST_F(DsoOverLibusb, UnpluggedDuringReadBackFailsAndIsSeen) {
    const int bus = Plug(35);
    ASSERT_EQ(Detect(), 35);
    CaptureCall call(4096, 35);
    SkipCalibration(call.sVal, call.rateIdx);
    call.Capture1(st_, sh_);
    // The device goes after the capture has started, so the read back is the first to notice.
    standin::Vanish(bus);
    EXPECT_EQ(call.EndCapture(st_, sh_), 0);
    // The first failed call marks the device as gone, and what EndCapture still asks for is
    // refused without another libusb call.
    EXPECT_EQ(standin::Counts(bus).callsWhileGone, 1);
}

class LaOverLibusb : public la_test::LaTest {
  protected:
    void TearDown() override {
        LaTest::TearDown();
        standin::Reset();
    }
};

TEST_F(LaOverLibusb, DetectsAndReadsTheBanksBack) {
    board_->SetSlot(0, {4, 0, true});
    const int bus = PlugBehindLibusb(board_, laj818::kDetectionIds[0].vendor,
                                     laj818::kDetectionIds[0].product, bridge_);
    EXPECT_EQ(FindBoard(), 0);
    ASSERT_EQ(present_[0], 1);
    EXPECT_EQ(status_[laj818::kStaPortCode], laj818::kPortUsb);

    constexpr std::size_t kCount = 8192;
    std::vector<sim::Bytes> expected(5);
    for (int bank = 0; bank < 5; ++bank) {
        expected[bank] = sim::Bytes(kCount);
        // Reduced modulo 256: bank 4 at k = 10 gives 70 + 200 = 270, stored as 14. Neighbouring
        // banks differ by 50 at each sample, so mixed-up banks would not match.
        for (std::size_t k = 0; k < kCount; ++k)
            expected[bank][k] = static_cast<uint8_t>(k * 7 + bank * 50);
        board_->SetBank(0, bank, sim::LaBankFromRow(expected[bank], kCount));
    }
    la_test::SlotBuffer rows(kCount + 1024);
    EXPECT_EQ(End(rows), 0);
    for (int r = 0; r < 5; ++r) {
        const std::vector<uint8_t> row = rows.RowCopy(r);
        // Sample 0 is left out of the comparison; samples 1 to 8191 must match exactly.
        EXPECT_TRUE(std::equal(row.begin() + 1, row.begin() + kCount, expected[r].begin() + 1))
            << r;
    }
    ExpectEveryBulkTransferClaimed(bus);
}

} // namespace
