// A logic-analyzer board set on a simulated bridge at device path index 0, the records the
// program passes to the library, and helpers that call the exports with the program's argument
// lists.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "ladriver/api/laj818.h"
#include "ladriver/usb_id_table.h"
#include "platform/usb_device.h"
#include "tests/sim/fake_clock.h"
#include "tests/sim/la_board.h"
#include "tests/sim/sim_bridge.h"
#include "usbbridge/transport.h"

namespace la_test {

inline constexpr int kProgramArray = 21; // LaPresent, LaSlotKind, LaRecLen, ...

// The trigger program as the program hands it over: 512 words of 256 characters and 512 levels.
struct TriggerProgram {
    std::vector<uint8_t> bits = std::vector<uint8_t>(512 * 256, 'X');
    std::array<int32_t, 512> word{};
    std::array<int32_t, 512> mode{};
    std::array<int32_t, 512> count{};
    std::array<int32_t, 512> unit{};
    std::array<int32_t, 512> elseFlag{};
    std::array<int32_t, 512> edge{};

    // Sets character `lane` of word `w` (0-based).
    void SetLane(int w, int lane, char c) { bits[static_cast<std::size_t>(w) * 256 + lane] = c; }
};

// The five logic rows of one data slot, with a row length of its own.
struct SlotBuffer {
    explicit SlotBuffer(std::size_t rowLength) : length(rowLength), bytes(rowLength * 5, 0) {}
    uint8_t* Row(int r) { return bytes.data() + r * length; }
    std::vector<uint8_t> RowCopy(int r) const {
        return {bytes.begin() + r * length, bytes.begin() + (r + 1) * length};
    }
    std::size_t length;
    std::vector<uint8_t> bytes;
};

// The library keeps its state while it is loaded, across the cases of one test program: each
// case starts as the program does without a board, from a detection that finds nothing, so that
// no case inherits the device an earlier case opened (and unplugged at its end).
class LaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::usb::DetachSimulatedDevices();
        FindBoard();
        settings_.fill(0);
        status_.fill(0);
        aux_.fill(0);
        probe_ = 0;
        board_ = std::make_shared<sim::LaBoard>();
        present_.fill(0);
        kinds_.fill(0xEE);
        infos_.fill(0xEE);
        podMode_.fill(1);
        levels_.fill(0);
        recLen_.fill(8192);
    }
    void TearDown() override { platform::usb::DetachSimulatedDevices(); }

    void Attach(uint16_t vendor = laj818::kDetectionIds[0].vendor,
                uint16_t product = laj818::kDetectionIds[0].product) {
        bridge_ = sim::AttachBridge(0, vendor, product);
        bridge_->SetBoard(board_);
    }

    uint8_t FindBoard() {
        return laj818::FindBoard1(956, present_.data(), kinds_.data(), infos_.data(), &probe_,
                                  settings_.data(), status_.data(), 0, aux_.data(), 0, 2);
    }

    // Detection with boards in the given slots, then a clean request log.
    void Detect(std::initializer_list<std::pair<int, uint8_t>> boards) {
        for (auto [slot, kind] : boards)
            board_->SetSlot(slot, {kind, 0, true});
        Attach();
        FindBoard();
        bridge_->ClearLog();
    }

    uint8_t Start(SlotBuffer& rows, int32_t trigPos = 0, uint8_t deep = 0, uint8_t clockCode = 5,
                  uint8_t clockSource = 0) {
        return laj818::StartCapture1(
            present_.data(), rows.Row(0), rows.Row(1), rows.Row(2), rows.Row(3), 0, 0,
            settings_.data(), status_.data(), 1, deep, 0, podMode_.data(), 4, podFlags_.data(),
            &byteRef_, trigPos, 0, 0, clockSource, clockCode, 0, 4, recLen_.data(),
            program_.bits.data(), 0, program_.word.data(), 0, 0, &byteRef_, edgeFlag_,
            levels_.data(), 0, program_.mode.data(), program_.count.data(), program_.unit.data(),
            program_.elseFlag.data(), program_.edge.data());
    }

    uint8_t Poll() {
        return laj818::GetTrigStat1(present_.data(), podMode_.data(), 0, settings_.data(),
                                    status_.data());
    }

    int End(SlotBuffer& rows, int32_t trigPos = 0, uint8_t clockCode = 5, uint8_t entries = 4) {
        return laj818::EndCapture1(present_.data(), rows.Row(0), rows.Row(1), rows.Row(2),
                                   rows.Row(3), 0, 0, 0, settings_.data(), status_.data(), 0,
                                   podMode_.data(), entries, 1, 0, clockCode, 4, 0, recLen_.data(),
                                   program_.word.data(), program_.bits.data(), trigPos, 0, 0,
                                   edgeFlag_, timeAdj_.data(), 0);
    }

    std::shared_ptr<sim::LaBoard> board_;
    std::shared_ptr<sim::SimBridge> bridge_;
    sim::FakeClock clock_{0, 1};

    std::array<int16_t, laj818::kLaSettingsCount> settings_{};
    std::array<uint8_t, laj818::kLaStatusCount> status_{};
    std::array<uint8_t, kProgramArray> present_{};
    std::array<uint8_t, kProgramArray> kinds_{};
    std::array<uint8_t, kProgramArray> infos_{};
    std::array<uint8_t, kProgramArray> aux_{};
    std::array<uint8_t, kProgramArray> podMode_{};
    std::array<uint8_t, 4> podFlags_{};
    std::array<int32_t, kProgramArray> recLen_{};
    std::array<int16_t, laj818::kPodLevelCount> levels_{};
    std::array<int32_t, 12> timeAdj_{};
    TriggerProgram program_;
    uint8_t probe_ = 0;
    uint8_t byteRef_ = 0;
    uint8_t edgeFlag_ = 0;
};

} // namespace la_test
