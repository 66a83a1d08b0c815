// A simulated board of the older oscilloscope generation behind the simulated bridge. It keeps a
// register file fed by the queued (register, value) writes, answers the detection handshake,
// the link byte and the status byte of each bank (identity bits 0..3, the channel-pair probe on
// bit 5, waiting on bit 6 and complete on bit 7), records the bits clocked into its serial
// devices, and answers each channel pair's memory read with the samples a test gave it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "tests/sim/sim_bridge.h"

namespace sim {

struct LegacyBoardConfig {
    uint8_t identity = 0;        // status bits 0..3
    int pairsPresent = 1;        // channel pairs whose status bit 5 follows control bit 6
    bool handshakeEchoes = true; // request 0x86 returns the last 0x88 byte; else 0
    bool usb11 = false;          // link byte bit 3
};

class LegacyBoard : public BoardModel {
  public:
    enum class Acquisition : uint8_t { Idle, Waiting, Filling, Complete };

    explicit LegacyBoard(LegacyBoardConfig config = {}) : config_(config) {}

    void WriteRegister(uint8_t reg, uint8_t value) override;
    std::optional<uint8_t> ReadStatus() override;
    std::optional<uint8_t> ReadByte(uint8_t request) override;
    void WriteByte(uint8_t request, uint8_t value) override;
    void WriteIndexed(uint16_t index, uint8_t value) override;
    void Command(uint8_t command) override;
    bool BulkRead(std::span<uint8_t> data) override;

    LegacyBoardConfig& Config() { return config_; }

    struct Write {
        uint8_t reg, value;
        bool operator==(const Write&) const = default;
    };
    const std::vector<Write>& Writes() const { return writes_; }
    void ClearWrites() { writes_.clear(); }
    uint8_t Register(uint8_t reg) const { return regs_[reg]; }
    int StatusReads() const { return statusReads_; }
    uint16_t IndexedIndex() const { return indexedIndex_; }
    uint8_t IndexedValue() const { return indexedValue_; }

    // The 16 bits the front-end shift register of pair 0..3 holds (bit 6 of its mode register,
    // clocked by a rising bit 4), once 16 have been clocked, and how many bits were clocked in
    // all.
    std::optional<uint16_t> FrontEndWord(int pair) const;
    int FrontEndBits() const { return frontEndBits_; }
    // Bits clocked by a rising bit 0 of the bank-0 trigger-control register: bit 0 of the
    // control register of each bank at that edge.
    const std::vector<std::array<uint8_t, 4>>& ClockedBits() const { return clocked_; }
    void ClearClockedBits() { clocked_.clear(); }
    // The 12-bit words shifted on bank b's mode register (data bit 6, clock a rising bit 0,
    // framed by a low bit 7).
    const std::vector<uint16_t>& DacWords(int bank) const { return dacWords_[bank & 1]; }

    // Acquisition: armed by a rising bit 1 of the bank-0 control register (restoring a shadow
    // that holds bit 1 counts as well); status reads spent
    // waiting for the trigger and filling.
    void SetTriggerAfterReads(int reads) { triggerAfterReads_ = reads; }
    void SetFillReads(int reads) { fillReads_ = reads; }
    Acquisition State() const { return acquisition_; }
    int Arms() const { return arms_; }

    // Sample memory: a read of `3 x block` bytes after a pair's selector returns the pair's first
    // position, its second position and its logic stream, `block` bytes each. Sample i of
    // stream s (2 x pair + member for analog, 8 + pair for logic) of the capture armed as number
    // `arm` (from 1) is samples(s, arm, i).
    using Samples = std::function<uint8_t(int stream, int arm, std::size_t i)>;
    void SetSamples(std::size_t block, Samples samples) {
        block_ = block;
        samples_ = std::move(samples);
    }
    int BlockReads() const { return blockReads_; }

  private:
    bool ProbeAnswers(int bank) const;

    LegacyBoardConfig config_;
    std::array<uint8_t, 256> regs_{};
    std::vector<Write> writes_;
    int statusBank_ = 0;
    int statusReads_ = 0;
    uint8_t handshake_ = 0;
    uint16_t indexedIndex_ = 0;
    uint8_t indexedValue_ = 0;

    std::array<uint32_t, 4> frontEndShift_{};
    std::array<int, 4> frontEndClocks_{};
    int frontEndBits_ = 0;
    std::vector<std::array<uint8_t, 4>> clocked_;
    std::array<uint32_t, 2> dacShift_{};
    std::array<int, 2> dacBits_{};
    std::array<std::vector<uint16_t>, 2> dacWords_;

    Acquisition acquisition_ = Acquisition::Idle;
    int triggerAfterReads_ = 1;
    int fillReads_ = 1;
    int readsInState_ = 0;
    int arms_ = 0;

    std::size_t block_ = 0;
    Samples samples_;
    int pair_ = 0;
    std::size_t cursor_ = 0;
    int blockReads_ = 0;
};

// Attaches a bridge with the first identifier pair at path index 0 and plugs `board` into it.
std::shared_ptr<SimBridge> AttachLegacyBoard(std::shared_ptr<LegacyBoard> board);

} // namespace sim
