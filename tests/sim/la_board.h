// A simulated logic-analyzer board set behind the simulated bridge: eight board slots with their
// kinds and sub-information, the expansion board, and decoders for everything the library
// programs (threshold DAC frames, trigger memory, trigger address, serial control byte, pattern
// memory), so that tests read what was programmed rather than raw packets. Status reads answer the
// slot probe until the boards are armed, then the scripted poll states; bulk reads serve the
// bank memory a test filled, bank by bank, as the read-back selects it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "tests/sim/sim_bridge.h"

namespace sim {

struct LaSlotBoard {
    uint8_t kind = 0; // 0 none, else 2, 3, 4 or 5
    uint8_t info = 0; // sub-information 0..3
    bool probeBit7 = false;
};

// One threshold DAC frame as the DAC received it.
struct LaDacWrite {
    uint8_t slotMask; // board select at the time of the download
    Bytes bytes;      // the bytes between start and stop: command, device, sub-address, data..
    bool operator==(const LaDacWrite&) const = default;
};

// One trigger-memory word (4 bytes, register-0 order) per strobe and slot.
using LaWord = std::array<uint8_t, 4>;
struct LaTriggerMemory {
    std::vector<LaWord> value;
    std::vector<LaWord> care;
    std::vector<LaWord> steps; // slot 0 only
};

struct LaRegisterWrite {
    uint8_t slotMask;
    uint8_t reg;
    uint8_t value;
};

class LaBoard : public BoardModel {
  public:
    static constexpr int kSlots = 8;
    static constexpr int kBanks = 5;

    // --- the hardware ---
    void SetSlot(int slot, LaSlotBoard board) { slots_[slot] = board; }
    void SetExpansion(std::optional<LaSlotBoard> board) { expansion_ = board; }
    // Bit 3 of the link byte set: a USB 1.1 link.
    void SetLinkByte(uint8_t value) { linkByte_ = value; }
    // Status bytes answered, in order, once the boards have been armed; the last one repeats.
    void SetPollStatuses(std::vector<uint8_t> statuses);
    // The memory of one bank of one board, served from its first byte at each upload.
    void SetBank(int slot, int bank, Bytes bytes) { banks_[slot][bank] = std::move(bytes); }

    // --- what was programmed ---
    const std::vector<LaRegisterWrite>& Writes() const { return writes_; }
    // Values written to `reg`, in order.
    std::vector<uint8_t> WritesTo(uint8_t reg) const;
    const std::vector<LaDacWrite>& DacWrites() const { return dacWrites_; }
    const LaTriggerMemory& TriggerMemory(int slot) const { return trigger_[slot]; }
    // Address bits shifted into register 4 (one per strobe without trigger data), split into
    // addresses of `width` bits, most significant first.
    std::vector<uint32_t> ShiftedAddresses(int width) const;
    // Serial control bytes latched into register 8.
    const std::vector<uint8_t>& ControlBytes() const { return controlBytes_; }
    // Register 8 as last written while `slot` alone was selected.
    uint8_t PodRegister(int slot) const { return podRegister_[slot]; }
    // Pattern downloads per slot, in order (a 5-byte header, then the data block).
    const std::vector<Bytes>& PatternWrites(int slot) const { return patternWrites_[slot]; }
    // Every pattern download as (slot select mask, length), in the order received.
    const std::vector<std::pair<uint8_t, std::size_t>>& PatternOrder() const {
        return patternOrder_;
    }
    // Uploads per slot: the bank selected at each bank read.
    const std::vector<int>& BankReads(int slot) const { return bankReads_[slot]; }
    bool Armed() const { return armed_; }

    // --- BoardModel ---
    void WriteRegister(uint8_t reg, uint8_t value) override;
    void Command(uint8_t command) override;
    std::optional<uint8_t> ReadStatus() override;
    std::optional<uint8_t> ReadByte(uint8_t request) override;
    bool BulkRead(std::span<uint8_t> data) override;
    void BulkWrite(std::span<const uint8_t> data) override;

  private:
    const LaSlotBoard* Selected() const;
    void OnStrobe();
    void OnRegister8(uint8_t value);
    int SelectedBank() const;

    std::array<LaSlotBoard, kSlots> slots_{};
    std::optional<LaSlotBoard> expansion_;
    uint8_t linkByte_ = 0;
    std::deque<uint8_t> pollStatuses_;
    std::array<std::array<Bytes, kBanks>, kSlots> banks_{};

    uint8_t select_ = 0;
    std::array<uint8_t, 256> regs_{};
    uint8_t command_ = 0;
    bool downloadOpen_ = false;
    bool armed_ = false;
    std::size_t readOffset_ = 0;
    int readSlot_ = -1;
    int readBank_ = 0;

    std::vector<LaRegisterWrite> writes_;
    std::vector<LaDacWrite> dacWrites_;
    std::array<LaTriggerMemory, kSlots> trigger_{};
    std::array<std::vector<uint8_t>, kSlots> pendingWord_{};
    std::vector<uint8_t> addressBits_;
    uint8_t shift_ = 0;
    std::vector<uint8_t> controlBytes_;
    std::array<uint8_t, kSlots> podRegister_{};
    std::array<std::vector<Bytes>, kSlots> patternWrites_{};
    std::vector<std::pair<uint8_t, std::size_t>> patternOrder_;
    std::array<std::vector<int>, kSlots> bankReads_{};
};

// The inverse of the read-back's distribution for 32 channels: bank b of a board is logic row b
// one sample early, since the read-back puts bank byte k at sample k + 1.
Bytes LaBankFromRow(const Bytes& row, std::size_t count);

// The five banks (of `count` bytes) a board holds for the logic rows 0..4 it captured, as its
// memory interleaves them by channel mode: 16 channels put two samples of rows 0 and 1 into two
// banks each, phases by clock codes 0 and 1; 8 channels four
// samples of row 0 into banks 0..3, phases by clock code 0; row 4 goes to bank 4. Each bank is
// one sample early, as for LaBankFromRow.
std::array<Bytes, 5> LaBanksFromRows(const std::array<Bytes, 5>& rows, uint8_t channelMode,
                                     uint8_t clockCode, std::size_t count);

} // namespace sim
