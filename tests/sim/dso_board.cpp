#include "tests/sim/dso_board.h"

#include "dsodriver/device_ids.h"

namespace sim {

namespace {

constexpr uint8_t kBankSelect = 0x1A;
constexpr uint8_t kControl = 0xAA;
constexpr uint8_t kMode = 0xA8;
constexpr uint8_t kTrigControl = 0xA9;
constexpr uint8_t kDacData = 0xAF;
constexpr uint8_t kTrigWords = 0xA5;
constexpr uint8_t kTrigMemoryData = 0xA4;
constexpr std::array<uint8_t, 4> kStatusRegs{0xA6, 0xB6, 0xC6, 0xD6};
constexpr uint8_t kStatusXor = 0xC0;
constexpr uint8_t kReqHandshakeWrite = 0x88;
constexpr uint8_t kReqHandshakeRead = 0x86;
constexpr uint8_t kReqLinkKind = 0x8E;
constexpr uint16_t kFunctionIndex = 16;
constexpr uint16_t kDacInvert = 0x7FFF;

bool Rose(uint8_t previous, uint8_t value, int bit) {
    return !(previous >> bit & 1) && (value >> bit & 1);
}

// Positions fed by the four chains of one bank, first word then second word; an offset DAC is
// marked by `offset`. The chain on bit 0 holds the gain trims of the bank's positions 1 and 0,
// bit 1 the offsets of 0 and 1, bit 3 the trims of 3 and 2, bit 2 the offsets of 3 and 2.
struct ChainWiring {
    bool offset;
    int first, second;
};
constexpr std::array<ChainWiring, 4> kChains{
    {{false, 1, 0}, {true, 0, 1}, {false, 3, 2}, {true, 3, 2}}};
constexpr std::array<int, 4> kChainBits{0, 1, 3, 2};

} // namespace

DsoBoardConfig BoardConfigForModel(uint8_t modelCode) {
    struct Row {
        uint8_t code, identity;
        bool eight;
        int pairs;
    };
    // identity: bit 1 family, bit 3 memory class, bit 0 four channels, bit 2 512 levels.
    constexpr std::array<Row, 11> kRows{{{38, 0x06, false, 1},
                                         {39, 0x07, false, 2},
                                         {34, 0x0E, false, 1},
                                         {35, 0x0F, false, 2},
                                         {48, 0x07, true, 4},
                                         {49, 0x0F, true, 4},
                                         {44, 0x04, false, 1},
                                         {46, 0x05, false, 2},
                                         {45, 0x0C, false, 1},
                                         {47, 0x0D, false, 2},
                                         {50, 0x0D, true, 4}}};
    DsoBoardConfig config;
    for (const Row& row : kRows)
        if (row.code == modelCode) {
            config.identity = row.identity;
            config.eightChannel = row.eight;
            config.pairsPresent = row.pairs;
        }
    return config;
}

void DsoBoard::WriteRegister(uint8_t reg, uint8_t value) {
    const uint8_t previous = regs_[reg];
    regs_[reg] = value;
    writes_.push_back({reg, value});
    for (int bank = 0; bank < 4; ++bank)
        if (reg == kStatusRegs[static_cast<std::size_t>(bank)])
            statusBank_ = bank;
    switch (reg) {
    case kDacData:
        DecodeDacData(previous, value);
        break;
    case kMode:
        DecodeMode(previous, value);
        break;
    case kTrigControl:
        DecodeTrigControl(previous, value);
        break;
    case kTrigWords:
        DecodeTrigWords(previous, value);
        break;
    case kTrigMemoryData:
        trigPending_.push_back(value);
        break;
    default:
        break;
    }
    AfterWrite(reg, previous, value);
}

void DsoBoard::DecodeDacData(uint8_t previous, uint8_t value) {
    const bool secondBank = regs_[kBankSelect] == 2;
    // Front-end chains of pairs 1 and 3 clock on bit 7.
    if (Rose(previous, value, 7)) {
        ClockFrontEnd(secondBank ? 3 : 1, value & 1);
    }
    // Offset and gain-trim chains: data on bits 0, 1, 3, 2, clock on bit 5, and a rising bit 4
    // after two words loads them.
    if (Rose(previous, value, 5)) {
        for (std::size_t c = 0; c < 4; ++c)
            dacShift_[c] = dacShift_[c] << 1 | (value >> kChainBits[c] & 1);
        ++dacBits_;
    }
    if (Rose(previous, value, 4)) {
        if (dacBits_ == 32) {
            const int bank = secondBank ? 1 : 0;
            for (std::size_t c = 0; c < 4; ++c) {
                const uint16_t first = static_cast<uint16_t>((dacShift_[c] >> 16) ^ kDacInvert);
                const uint16_t second = static_cast<uint16_t>(dacShift_[c] ^ kDacInvert);
                auto& dacs = kChains[c].offset ? offsetDac_ : gainTrim_;
                dacs[static_cast<std::size_t>(4 * bank + kChains[c].first)] = first;
                dacs[static_cast<std::size_t>(4 * bank + kChains[c].second)] = second;
            }
            ++dacLoads_[static_cast<std::size_t>(bank)];
        }
        dacBits_ = 0;
        // The threshold and reference DAC clocks on the same line.
        levelShift_ = levelShift_ << 1 | (value & 1);
        ++levelBits_;
    }
    // Threshold and reference DAC: a rising bit 6 latches a 16-bit command word.
    if (Rose(previous, value, 6)) {
        if (levelBits_ == 16) {
            const uint16_t word = static_cast<uint16_t>(levelShift_);
            if ((word & 0xF000) == 0x5000)
                levelA_ = word & 0x0FFF;
            else if ((word & 0xF000) == 0x1000)
                levelB_ = word & 0x0FFF;
        }
        levelBits_ = 0;
    }
}

// A pair's shift register drives its relays and gain after every 16 clocks.
void DsoBoard::ClockFrontEnd(int pair, int bit) {
    const auto p = static_cast<std::size_t>(pair);
    frontEndShift_[p] = frontEndShift_[p] << 1 | static_cast<uint32_t>(bit);
    if (++frontEndBits_[p] % 16 == 0) {
        frontEnd_[p] = static_cast<uint16_t>(frontEndShift_[p]);
        ++frontEndLoads_;
    }
}

void DsoBoard::DecodeMode(uint8_t previous, uint8_t value) {
    // Front-end chains of pairs 0 and 2 clock on bit 4; data on DAC-data bit 0.
    if (Rose(previous, value, 4)) {
        ClockFrontEnd(regs_[kBankSelect] == 2 ? 2 : 0, regs_[kDacData] & 1);
    }
    // The trigger memory's download window opens on bit 2.
    if (Rose(previous, value, 2)) {
        trigMemory_.clear();
        trigPending_.clear();
    }
}

void DsoBoard::DecodeTrigControl(uint8_t previous, uint8_t value) {
    // Trigger-delay counter: data on control bit 0, clocked while control bit 2 is set.
    if (Rose(previous, value, 0) && (regs_[kControl] & 0x04)) {
        delayBits_ = delayBits_ << 1 | (regs_[kControl] & 1);
        ++delayClocks_;
    }
}

void DsoBoard::DecodeTrigWords(uint8_t previous, uint8_t value) {
    if (Rose(previous, value, 0) && (regs_[kMode] & 0x04)) {
        if (trigPending_.size() == 4)
            trigMemory_.push_back(
                {trigPending_[3], trigPending_[2], trigPending_[1], trigPending_[0]});
        trigPending_.clear();
    }
}

bool DsoBoard::ProbeAnswers() const {
    switch (regs_[kBankSelect]) {
    case 1:
        return config_.secondBank;
    case 2:
        return config_.eightChannel;
    default:
        return statusBank_ < config_.pairsPresent;
    }
}

std::optional<uint8_t> DsoBoard::ReadStatus() {
    uint8_t status = config_.identity & 0x0F;
    const bool eightProbe = regs_[kBankSelect] == 2;
    if (eightProbe ? config_.eightChannel : (config_.identity & 0x20))
        status |= 0x20;
    if (ProbeAnswers() && (regs_[kControl] & 0x80))
        status |= 0x10;
    status |= AcquisitionBits();
    return static_cast<uint8_t>(status ^ kStatusXor);
}

std::optional<uint8_t> DsoBoard::ReadByte(uint8_t request) {
    if (request == kReqHandshakeRead)
        return config_.handshakeEchoes ? handshake_ : 0;
    if (request == kReqLinkKind)
        return config_.usb11 ? 0x08 : 0x00;
    return std::nullopt;
}

void DsoBoard::WriteByte(uint8_t request, uint8_t value) {
    if (request == kReqHandshakeWrite)
        handshake_ = value;
}

void DsoBoard::WriteIndexed(uint16_t index, uint8_t value) {
    if (index == kFunctionIndex)
        functionSelect_ = value;
}

std::shared_ptr<SimBridge> AttachDsoBoard(std::shared_ptr<DsoBoard> board) {
    auto bridge = AttachBridge(0, dsow3::kBoardIds[0].vendor, dsow3::kBoardIds[0].product);
    bridge->SetBoard(std::move(board));
    return bridge;
}

} // namespace sim
