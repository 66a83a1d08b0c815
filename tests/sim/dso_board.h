// A simulated oscilloscope board behind the simulated bridge. It keeps a register file fed by
// the queued (register, value) writes and decodes the serial devices wired to those registers,
// so tests read back what the library programmed as values: the front-end words per pair, the
// offset and gain-trim DAC words, the threshold and reference DAC outputs, the 20-bit trigger
// delay and the trigger memory. It answers the detection handshake, the link kind and the status
// byte of each bank from the model it is configured as.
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

struct DsoBoardConfig {
    // Status bits 0..3 (four-channel, family, 512 trigger levels, memory class) and bit 5
    // (hardware version).
    uint8_t identity = 0x04;
    bool secondBank = false;     // answers the second-bank probe
    bool eightChannel = false;   // answers the eight-channel probe
    int pairsPresent = 2;        // channel pairs whose status bit 4 follows the probe bit
    bool handshakeEchoes = true; // request 0x86 returns the last 0x88 byte; else 0
    bool usb11 = false;          // link byte bit 3
    bool splitLogic = false;     // the logic stream comes in two halves (read modes 2 and 3)
};

// The analog front of the board as the calibration sees it: a grounded channel's trace sits at
// row 128 + (256 + offsetError - o) / 2, o the offset DAC's input in half rows, scaled by the
// side's gain away from the centre; the reference DAC moves it up by 100 x refGain rows; each
// of a position's two streams adds its own offset in rows.
struct AnalogModel {
    std::array<double, 8> offsetError{};
    std::array<double, 8> refGain{1, 1, 1, 1, 1, 1, 1, 1};
    std::array<double, 8> lowGain{1, 1, 1, 1, 1, 1, 1, 1};
    std::array<double, 8> highGain{1, 1, 1, 1, 1, 1, 1, 1};
    std::array<std::array<int, 2>, 8> streamOffset{};
};

// How a record is laid out in sample memory: the read-back's offsets depend on the rate, the
// interleave mode and the record length.
struct RecordLayout {
    int rateIdx = 12;
    bool oneChannel = false;
    int32_t length = 1024;
};

// The acquisition behind status bits 6 and 7: armed by a rising bit 1 of the control register,
// waiting for the trigger, filling, complete.
enum class Acquisition : uint8_t { Idle, Waiting, Filling, Complete };

// Updates of the board's devices, in the order they took effect.
enum class BoardEvent : uint8_t {
    FrontEnd,      // a pair's front-end word latched
    OffsetDacs,    // a bank's offset and gain-trim chains loaded
    LevelDac,      // output B of the threshold and reference DAC latched
    Clock,         // the clock register written
    TriggerMemory, // a trigger-memory download window closed
    TriggerDelay,  // 20 bits clocked into the delay counter
    Arm,           // acquisition armed
};

// A board that detection derives `modelCode` from (one of the eleven model codes).
DsoBoardConfig BoardConfigForModel(uint8_t modelCode);

class DsoBoard : public BoardModel {
  public:
    explicit DsoBoard(DsoBoardConfig config = {}) : config_(config) {}

    void WriteRegister(uint8_t reg, uint8_t value) override;
    std::optional<uint8_t> ReadStatus() override;
    std::optional<uint8_t> ReadByte(uint8_t request) override;
    void WriteByte(uint8_t request, uint8_t value) override;
    void WriteIndexed(uint16_t index, uint8_t value) override;

    DsoBoardConfig& Config() { return config_; }
    AnalogModel& Analog() { return analog_; }

    // Sample memory. The desired row of board position k (in one-channel mode the pair's first
    // position carries the interleaved record) is stored as the streams the read-back turns
    // back into it; a stream with no record answers from the analog model.
    void LoadRecord(const RecordLayout& layout, int position, const std::vector<uint8_t>& row);
    void LoadLogicRecord(const RecordLayout& layout, const std::vector<uint8_t>& row);
    void ClearRecords();
    void Command(uint8_t command) override;
    bool BulkRead(std::span<uint8_t> data) override;
    int BlockReads() const { return blockReads_; }

    // Live samples of the software-paced read-out (one-byte reads): read modes 5, 4, 6, 7 give
    // channels 0..3, mode 8 the logic byte; each read takes the next value of its list and the
    // last one repeats. The tick count of every live read is kept.
    void SetLiveSamples(int lane, std::vector<uint8_t> values);
    const std::vector<uint32_t>& LiveReadTicks() const { return liveTicks_; }

    // Equivalent-time passes: every arm loads a new pass of `channels` positions, sample j of
    // position k being waveform(k, j + phase) with the pass's phase taken in turn from `phases`.
    using Waveform = std::function<uint8_t(int position, double time)>;
    void SetPasses(const RecordLayout& layout, int channels, Waveform waveform,
                   std::vector<double> phases);

    // Runs at every arm, before the acquisition starts: a test loads the records its signals
    // give for the settings of that capture.
    void SetOnArm(std::function<void(DsoBoard&)> onArm) { onArm_ = std::move(onArm); }
    // The row of a grounded input at board position k, as the analog model places it for the
    // offset DACs as loaded now (unrounded, unclipped).
    double GroundRow(int position) const;

    // Acquisition script: status reads in Waiting before the trigger (-1: never) and in Filling
    // before completion.
    void SetTriggerAfterReads(int reads) { triggerAfterReads_ = reads; }
    void SetFillReads(int reads) { fillReads_ = reads; }
    Acquisition State() const { return acquisition_; }
    const std::vector<BoardEvent>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    int Arms() const { return arms_; }

    // The register file and every write in order.
    uint8_t Register(uint8_t reg) const { return regs_[reg]; }
    struct Write {
        uint8_t reg, value;
        bool operator==(const Write&) const = default;
    };
    const std::vector<Write>& Writes() const { return writes_; }
    void ClearWrites() { writes_.clear(); }

    // The last front-end word shifted into pair 0..3 (relay byte high, gain byte low).
    std::optional<uint16_t> FrontEndWord(int pair) const { return frontEnd_[pair & 3]; }
    int FrontEndLoads() const { return frontEndLoads_; }
    // DAC words as the DACs hold them (the inversion on the wire undone), by board position.
    std::optional<uint16_t> OffsetDac(int position) const { return offsetDac_[position & 7]; }
    std::optional<uint16_t> GainTrim(int position) const { return gainTrim_[position & 7]; }
    int DacChainLoads(int bank) const { return dacLoads_[bank & 1]; }
    // The two outputs of the threshold and reference DAC (12 bits each).
    std::optional<uint16_t> LevelDacA() const { return levelA_; }
    std::optional<uint16_t> LevelDacB() const { return levelB_; }
    // The last 20 bits clocked into the trigger-delay counter, and how many were clocked.
    uint32_t TriggerDelay() const { return delayBits_ & 0xFFFFF; }
    int TriggerDelayClocks() const { return delayClocks_; }
    // Trigger memory of the last download, one entry (B0..B3) per stored level.
    const std::vector<std::array<uint8_t, 4>>& TriggerMemory() const { return trigMemory_; }
    uint8_t FunctionSelect() const { return functionSelect_; }
    // The bank of the status register the last queued read named (0..3).
    int StatusBank() const { return statusBank_; }

  private:
    uint8_t AcquisitionBits();
    void TrackAcquisition(uint8_t reg, uint8_t previous, uint8_t value);
    uint8_t ModelRow(int position, int stream) const;
    // The stream a block read of the current read mode and bank serves: 0..15 analog
    // (2 x position + half), 16 and 17 the logic halves.
    int SelectedStream() const;
    void DecodeDacData(uint8_t previous, uint8_t value);
    void DecodeMode(uint8_t previous, uint8_t value);
    void ClockFrontEnd(int pair, int bit);
    void DecodeTrigControl(uint8_t previous, uint8_t value);
    void DecodeTrigWords(uint8_t previous, uint8_t value);
    bool ProbeAnswers() const;

    DsoBoardConfig config_;
    std::array<uint8_t, 256> regs_{};
    std::vector<Write> writes_;
    int statusBank_ = 0;
    uint8_t handshake_ = 0;
    uint8_t functionSelect_ = 0;

    std::array<uint32_t, 4> frontEndShift_{};
    std::array<int, 4> frontEndBits_{};
    std::array<std::optional<uint16_t>, 4> frontEnd_{};
    int frontEndLoads_ = 0;

    std::array<uint32_t, 4> dacShift_{}; // chains on DAC-data bits 0, 1, 3, 2
    int dacBits_ = 0;
    std::array<std::optional<uint16_t>, 8> offsetDac_{};
    std::array<std::optional<uint16_t>, 8> gainTrim_{};
    std::array<int, 2> dacLoads_{};

    uint32_t levelShift_ = 0;
    int levelBits_ = 0;
    std::optional<uint16_t> levelA_;
    std::optional<uint16_t> levelB_;

    uint32_t delayBits_ = 0;
    int delayClocks_ = 0;

    std::vector<uint8_t> trigPending_;
    std::vector<std::array<uint8_t, 4>> trigMemory_;

    AnalogModel analog_;
    std::array<std::vector<uint8_t>, 18> streams_;
    std::size_t cursor_ = 0;
    int blockReads_ = 0;

    Acquisition acquisition_ = Acquisition::Idle;
    int triggerAfterReads_ = 1;
    int fillReads_ = 1;
    int readsInState_ = 0;
    std::array<std::vector<uint8_t>, 5> live_;
    std::array<std::size_t, 5> liveRead_{};
    std::vector<uint32_t> liveTicks_;
    RecordLayout passLayout_;
    int passChannels_ = 0;
    Waveform waveform_;
    std::vector<double> phases_;
    std::function<void(DsoBoard&)> onArm_;
    std::size_t passes_ = 0;
    int arms_ = 0;
    bool completeClockSeen_ = false;
    bool downloadStrobe_ = false;
    uint8_t lastWriteReg_ = 0;
    std::vector<BoardEvent> events_;
};

inline constexpr int kLogicStream = 16;

// Attaches a bridge with the board's first identifier pair at path index 0 and plugs `board`
// into it.
std::shared_ptr<SimBridge> AttachDsoBoard(std::shared_ptr<DsoBoard> board);

} // namespace sim
