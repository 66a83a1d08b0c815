/*
 * Simulates a board whose settings arrive as bits clocked through registers, and collects those
 * bits into front-end words, 12-bit DAC words and trigger bit groups. WriteRegister does the
 * decoding on bit edges and also arms the acquisition, which then moves forward only when
 * ReadStatus is called. Command picks a channel pair and rewinds the cursor, and BulkRead serves
 * that pair's samples from there, passing the arm count so that each capture can differ.
 */
#include "tests/sim/legacy_board.h"

#include "scopecore/device_ids.h"

namespace sim {

namespace {

constexpr uint8_t kReqHandshakeWrite = 0x88;
constexpr uint8_t kReqHandshakeRead = 0x86;
constexpr uint8_t kReqLinkKind = 0x8E;
constexpr uint8_t kLinkFullSpeed = 0x08;
constexpr uint8_t kControl0 = 0xAA;
constexpr uint8_t kTrigControl0 = 0xA9;
constexpr std::array<uint8_t, 4> kControls{0xAA, 0xBA, 0xCA, 0xDA};
constexpr std::array<uint8_t, 4> kModes{0xA8, 0xB8, 0xC8, 0xD8};
constexpr std::array<uint8_t, 4> kStatusRegs{0xA6, 0xB6, 0xC6, 0xD6};
constexpr uint8_t kBitPairAnswer = 0x20;
constexpr uint8_t kBitWaiting = 0x40;
constexpr uint8_t kBitComplete = 0x80;
constexpr uint8_t kStatusXor = 0xC0;
constexpr int kLogicStreams = 8;

bool Rose(uint8_t previous, uint8_t value, int bit) {
    return !((previous >> bit) & 1) && ((value >> bit) & 1);
}

} // namespace

std::optional<uint16_t> LegacyBoard::FrontEndWord(int pair) const {
    // No word exists before 16 clocks; after that the latest 16 bits are returned, wherever the
    // word boundary lies.
    if (frontEndClocks_[pair & 3] < 16)
        return std::nullopt;
    return static_cast<uint16_t>(frontEndShift_[pair & 3] & 0xFFFF);
}

bool LegacyBoard::ProbeAnswers(int bank) const {
    return bank < config_.pairsPresent && (regs_[kControls[bank]] & 0x40) != 0;
}

void LegacyBoard::WriteRegister(uint8_t reg, uint8_t value) {
    writes_.push_back({reg, value});
    const uint8_t previous = regs_[reg];
    regs_[reg] = value;
    for (int bank = 0; bank < 4; ++bank) {
        // Writing zero to a status register names the bank whose probe answer the next ReadStatus
        // reports.
        if (reg == kStatusRegs[bank] && value == 0)
            statusBank_ = bank;
        // Bit 4 is the clock and bit 6 the data: 0x40 followed by 0x50 shifts in a one.
        if (reg == kModes[bank] && Rose(previous, value, 4)) {
            frontEndShift_[bank] = frontEndShift_[bank] << 1 | ((value >> 6) & 1);
            ++frontEndClocks_[bank];
            ++frontEndBits_;
        }
        if (bank < 2 && reg == kModes[bank]) {
            // The falling edge of bit 7 opens a DAC frame and drops a partial word. It is handled
            // before the clock, so a write that also raises bit 0 delivers the first bit.
            if (!((value >> 7) & 1) && ((previous >> 7) & 1)) {
                dacShift_[bank] = 0;
                dacBits_[bank] = 0;
            }
            if (!((value >> 7) & 1) && Rose(previous, value, 0)) {
                dacShift_[bank] = dacShift_[bank] << 1 | ((value >> 6) & 1);
                if (++dacBits_[bank] == 12) {
                    // The shift register is not cleared between words of one frame, so the mask
                    // removes the bits of the word before.
                    dacWords_[bank].push_back(static_cast<uint16_t>(dacShift_[bank] & 0x0FFF));
                    dacBits_[bank] = 0;
                }
            }
        }
    }
    // One clock samples bit 0 of all four control registers, which must therefore be written
    // beforehand.
    if (reg == kTrigControl0 && Rose(previous, value, 0)) {
        std::array<uint8_t, 4> bits{};
        for (int bank = 0; bank < 4; ++bank)
            bits[bank] = regs_[kControls[bank]] & 1;
        clocked_.push_back(bits);
    }
    // Arming restarts the acquisition from any state, but bit 1 has to go low before it can arm
    // again.
    if (reg == kControl0 && Rose(previous, value, 1)) {
        acquisition_ = Acquisition::Waiting;
        readsInState_ = 0;
        ++arms_;
    }
}

std::optional<uint8_t> LegacyBoard::ReadStatus() {
    ++statusReads_;
    uint8_t status = config_.identity & 0x0F;
    if (ProbeAnswers(statusBank_))
        status |= kBitPairAnswer;
    // The state advances before the status is built. With both counts at 1, the first read after
    // arming shows waiting, the second neither bit and the third complete. A negative trigger
    // count waits forever.
    if (acquisition_ == Acquisition::Waiting && triggerAfterReads_ >= 0 &&
        readsInState_ >= triggerAfterReads_) {
        acquisition_ = Acquisition::Filling;
        readsInState_ = 0;
    }
    if (acquisition_ == Acquisition::Filling && readsInState_ >= fillReads_)
        acquisition_ = Acquisition::Complete;
    ++readsInState_;
    // With identity 4 and no pair answer, waiting builds 0x44 and returns 0x84, while complete
    // builds 0x84 and returns 0x44.
    if (acquisition_ == Acquisition::Waiting)
        status |= kBitWaiting;
    if (acquisition_ == Acquisition::Complete)
        status |= kBitComplete;
    // The transport XORs the wire byte with 0xC0.
    return static_cast<uint8_t>(status ^ kStatusXor);
}

std::optional<uint8_t> LegacyBoard::ReadByte(uint8_t request) {
    if (request == kReqHandshakeRead)
        return config_.handshakeEchoes ? handshake_ : 0;
    if (request == kReqLinkKind)
        return config_.usb11 ? kLinkFullSpeed : 0;
    return std::nullopt;
}

void LegacyBoard::WriteByte(uint8_t request, uint8_t value) {
    if (request == kReqHandshakeWrite)
        handshake_ = value;
}

void LegacyBoard::WriteIndexed(uint16_t index, uint8_t value) {
    indexedIndex_ = index;
    indexedValue_ = value;
}

void LegacyBoard::Command(uint8_t command) {
    // Only the four status register numbers start a block read; other commands leave pair and
    // cursor alone.
    for (int pair = 0; pair < 4; ++pair)
        if (command == kStatusRegs[pair]) {
            pair_ = pair;
            cursor_ = 0;
            ++blockReads_;
        }
}

bool LegacyBoard::BulkRead(std::span<uint8_t> data) {
    // A zero block size must stop here because the loop divides by it.
    if (!samples_ || block_ == 0)
        return false;
    for (uint8_t& byte : data) {
        // The cursor runs on across calls through three blocks: the pair's two analog streams,
        // then its logic stream, then zeros. With a block of 1024 and pair 1, byte 2050 is sample
        // 2 of stream 9.
        const std::size_t part = cursor_ / block_;
        const std::size_t i = cursor_ % block_;
        const int stream = part < 2 ? 2 * pair_ + static_cast<int>(part) : kLogicStreams + pair_;
        byte = part < 3 ? samples_(stream, arms_, i) : 0;
        ++cursor_;
    }
    return true;
}

std::shared_ptr<SimBridge> AttachLegacyBoard(std::shared_ptr<LegacyBoard> board) {
    auto bridge = AttachBridge(0, scopecore::kBoardIds[0].vendor, scopecore::kBoardIds[0].product);
    bridge->SetBoard(std::move(board));
    return bridge;
}

} // namespace sim
