/*
 * Simulates a sampling board at the level of its registers and bulk reads. A register write is
 * stored and logged, its bit edges are decoded into DAC words, relay words and trigger data, and
 * it then drives the acquisition state, which status reads carry on to completion. Loaded records
 * are split into streams in the layout of the read-back, and a bulk read serves the stream that
 * the bank and mode registers select. The read position is shared by all streams, so a block
 * command has to reset it before a record is read.
 */
#include "tests/sim/dso_board.h"

#include <algorithm>
#include <cmath>

#include "dsodriver/device_ids.h"
#include "platform/clock.h"

namespace sim {

namespace {

constexpr uint8_t kBankSelect = 0x1A;
constexpr uint8_t kControl = 0xAA;
constexpr uint8_t kMode = 0xA8;
constexpr uint8_t kTrigControl = 0xA9;
constexpr uint8_t kDacData = 0xAF;
constexpr uint8_t kTrigWords = 0xA5;
constexpr uint8_t kTrigMemoryData = 0xA4;
// The index is the number of the channel pair. Writing one of these picks the pair for the
// presence probe, and sending one as a command rewinds the bulk read.
constexpr std::array<uint8_t, 4> kStatusRegs{0xA6, 0xB6, 0xC6, 0xD6};
// Bits 6 and 7 are inverted on the way out: the waiting code 0x40 is read as 0x80, and the
// complete code 0x80 as 0x40.
constexpr uint8_t kStatusXor = 0xC0;
constexpr uint8_t kReqHandshakeWrite = 0x88;
constexpr uint8_t kReqHandshakeRead = 0x86;
constexpr uint8_t kReqLinkKind = 0x8E;
constexpr uint16_t kFunctionIndex = 16;
// Bits 0 to 14 of a DAC word are inverted on the wire and bit 15 is not, so a sent 0x7FFF decodes
// to 0.
constexpr uint16_t kDacInvert = 0x7FFF;
constexpr uint8_t kPowerReadMode = 0xAB;
constexpr uint8_t kClock = 0xAC;
constexpr uint8_t kReadModeMask = 0x0F;
constexpr uint8_t kLogicReadMode = 0x08;
constexpr uint8_t kIdleRow = 128;
constexpr double kOffsetCentre = 21356;
constexpr double kOffsetScale = 23111;
constexpr double kReferenceStepRows = 100;
constexpr double kRowMin = 3;
constexpr double kRowMax = 253;

// Read mode -> (sub, half-channel e, half h) of a channel block.
struct ModeStream {
    // Together with the bank these give the stream number 2 * (4 * board + 2 * sub + e) + half.
    // Mode 5 is {0, 1, 1}, which is stream 3 in the first bank and 11 in the second.
    int sub, e, half;
};
constexpr std::array<ModeStream, 8> kModeStreams{
    {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}}};

// Row offsets of the two halves of a channel block, as the read-back places them.
struct HalfOffsets {
    std::size_t o1, o2;
};
// The two offsets differ by an odd number in each case, such as 3 and 6 or 2 and 5, so one half
// takes odd samples and the other even ones. The shift moves both and keeps that property.
HalfOffsets OffsetsFor(const RecordLayout& layout, int board, int e) {
    const std::size_t shift = (board == 1 && layout.rateIdx < 11) ? 1 : 0;
    std::size_t o1 = 3;
    if (e == 1 && layout.rateIdx <= 8 && !layout.oneChannel)
        o1 = 2;
    std::size_t o2;
    if (layout.oneChannel)
        o2 = layout.rateIdx > 9 ? 4 : 6;
    else
        o2 = (e == 1 && layout.rateIdx <= 8) ? 5 : 6;
    return {o1 + shift, o2 + shift};
}

// Every second byte of `row` from `offset`: the half-block that lands there.
std::vector<uint8_t> EverySecond(const std::vector<uint8_t>& row, std::size_t offset,
                                 std::size_t count) {
    // Places past the end of the row keep 128, the idle level of a trace.
    std::vector<uint8_t> out(count, kIdleRow);
    for (std::size_t i = 0; i < count; ++i)
        if (offset + 2 * i < row.size())
            out[i] = row[offset + 2 * i];
    return out;
}

std::vector<uint8_t> Strided(const std::vector<uint8_t>& row, std::size_t first, std::size_t stride,
                             std::size_t count) {
    // Unlike EverySecond, places past the row read 0 here.
    std::vector<uint8_t> out(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        if (first + stride * i < row.size())
            out[i] = row[first + stride * i];
    return out;
}

// True only for a change from 0 to 1, so writing the same level again does not clock a chain
// twice.
bool Rose(uint8_t previous, uint8_t value, int bit) {
    return !(previous >> bit & 1) && (value >> bit & 1);
}

// Positions fed by the four chains of one bank, first word then second word; an offset DAC is
// marked by `offset`. The chain on bit 0 holds the gain trims of the bank's positions 1 and 0,
// bit 1 the offsets of 0 and 1, bit 3 the trims of 3 and 2, bit 2 the offsets of 3 and 2.
struct ChainWiring {
    // `first` and `second` are positions within the bank, in the order in which their words are
    // sent.
    bool offset;
    int first, second;
};
constexpr std::array<ChainWiring, 4> kChains{
    {{false, 1, 0}, {true, 0, 1}, {false, 3, 2}, {true, 3, 2}}};
// The order follows kChains, so the third chain reads bit 3 and the fourth bit 2. Both tables must
// change together.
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
    // A model code that is not in the table keeps the default identity, channel flag and pair
    // count.
    DsoBoardConfig config;
    for (const Row& row : kRows)
        if (row.code == modelCode) {
            config.identity = row.identity;
            config.eightChannel = row.eight;
            config.pairsPresent = row.pairs;
        }
    // Set from the code alone, outside the table. It decides whether logic data is kept as one
    // stream or two.
    config.splitLogic = modelCode == 34 || modelCode == 45;
    return config;
}

void DsoBoard::WriteRegister(uint8_t reg, uint8_t value) {
    // The old value is saved before the store because the decoders look for edges between the two.
    // The store comes first so that they see current values when they read other registers.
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
        // Bytes wait here until DecodeTrigWords sees its strobe.
        trigPending_.push_back(value);
        break;
    default:
        break;
    }
    // Runs after the decoders, so the event of a decoded word is logged before an arm or clock
    // event of the same write.
    TrackAcquisition(reg, previous, value);
}

// Several serial devices share this register, each with its own clock or load bit, so one write
// can act on more than one of them.
void DsoBoard::DecodeDacData(uint8_t previous, uint8_t value) {
    const bool secondBank = regs_[kBankSelect] == 2;
    // Front-end chains of pairs 1 and 3 clock on bit 7.
    if (Rose(previous, value, 7)) {
        ClockFrontEnd(secondBank ? 3 : 1, value & 1);
    }
    // Offset and gain-trim chains: data on bits 0, 1, 3, 2, clock on bit 5, and a rising bit 4
    // after two words loads them.
    if (Rose(previous, value, 5)) {
        // The four chains shift together, highest bit first, and 32 clocks fill two 16-bit words
        // in each.
        for (std::size_t c = 0; c < 4; ++c)
            dacShift_[c] = dacShift_[c] << 1 | (value >> kChainBits[c] & 1);
        ++dacBits_;
    }
    if (Rose(previous, value, 4)) {
        // A load after any other number of clocks is dropped. The count is cleared either way, so
        // a broken transfer does not spoil the next one.
        if (dacBits_ == 32) {
            const int bank = secondBank ? 1 : 0;
            for (std::size_t c = 0; c < 4; ++c) {
                // The word sent first has moved up into the high half of the shift register.
                const uint16_t first = static_cast<uint16_t>((dacShift_[c] >> 16) ^ kDacInvert);
                const uint16_t second = static_cast<uint16_t>(dacShift_[c] ^ kDacInvert);
                auto& dacs = kChains[c].offset ? offsetDac_ : gainTrim_;
                // In the second bank the first chain's words go to positions 4 + 1 = 5 and 4 + 0 =
                // 4.
                dacs[static_cast<std::size_t>(4 * bank + kChains[c].first)] = first;
                dacs[static_cast<std::size_t>(4 * bank + kChains[c].second)] = second;
            }
            ++dacLoads_[static_cast<std::size_t>(bank)];
            events_.push_back(BoardEvent::OffsetDacs);
        }
        dacBits_ = 0;
    }
    // The threshold and reference DAC shares bit 4 as its clock and samples on the falling edge.
    if ((previous & 0x10) && !(value & 0x10)) {
        // This device reads its data from bit 0. The word is taken only when its select rises, so
        // clocks meant for the offset chains merely pass through.
        levelShift_ = levelShift_ << 1 | (value & 1);
        ++levelBits_;
    }
    // Threshold and reference DAC: bit 6 is its select, low during a frame; the rising edge
    // latches a 16-bit command word.
    if ((previous & 0x40) && !(value & 0x40))
        levelBits_ = 0;
    if (Rose(previous, value, 6)) {
        // A frame counts only with exactly 16 clocks. The top four bits choose the register and
        // the low twelve are the level: 0x5123 sets levelA_ to 0x123. Only a levelB_ write logs an
        // event.
        if (levelBits_ == 16) {
            const uint16_t word = static_cast<uint16_t>(levelShift_);
            if ((word & 0xF000) == 0x5000)
                levelA_ = word & 0x0FFF;
            else if ((word & 0xF000) == 0x1000) {
                levelB_ = word & 0x0FFF;
                events_.push_back(BoardEvent::LevelDac);
            }
        }
        levelBits_ = 0;
    }
}

// A pair's shift register drives its relays and gain after every 16 clocks.
void DsoBoard::ClockFrontEnd(int pair, int bit) {
    const auto p = static_cast<std::size_t>(pair);
    frontEndShift_[p] = frontEndShift_[p] << 1 | static_cast<uint32_t>(bit);
    // The count is not cleared here, so a missing or extra clock would shift the word boundary of
    // the words that follow.
    if (++frontEndBits_[p] % 16 == 0) {
        // Keeps the last 16 bits, with the first one sent on top.
        frontEnd_[p] = static_cast<uint16_t>(frontEndShift_[p]);
        ++frontEndLoads_;
        events_.push_back(BoardEvent::FrontEnd);
    }
}

void DsoBoard::DecodeMode(uint8_t previous, uint8_t value) {
    // Front-end chains of pairs 0 and 2 clock on bit 4; data on DAC-data bit 0.
    if (Rose(previous, value, 4)) {
        // The data bit comes from the stored DAC-data register, so it has to be written before
        // this clock edge.
        ClockFrontEnd(regs_[kBankSelect] == 2 ? 2 : 0, regs_[kDacData] & 1);
    }
    // The trigger memory's download window opens on bit 2.
    if (Rose(previous, value, 2)) {
        // Opening the window discards the earlier contents and any bytes still waiting, so each
        // download starts empty.
        trigMemory_.clear();
        trigPending_.clear();
        downloadStrobe_ = false;
    }
    // Closing the window logs a download only if DecodeTrigWords saw bit 1 set while it was open.
    if ((previous & 0x04) && !(value & 0x04) && downloadStrobe_) {
        events_.push_back(BoardEvent::TriggerMemory);
        downloadStrobe_ = false;
    }
}

void DsoBoard::DecodeTrigControl(uint8_t previous, uint8_t value) {
    // Trigger-delay counter: data on control bit 0, clocked while control bit 2 is set.
    if (Rose(previous, value, 0) && (regs_[kControl] & 0x04)) {
        // The bits are shifted in with the highest first, and an event is logged after each 20
        // clocks.
        delayBits_ = delayBits_ << 1 | (regs_[kControl] & 1);
        if (++delayClocks_ % 20 == 0)
            events_.push_back(BoardEvent::TriggerDelay);
    }
}

void DsoBoard::DecodeTrigWords(uint8_t previous, uint8_t value) {
    if ((regs_[kMode] & 0x04) && (value & 0x02))
        downloadStrobe_ = true;
    if (Rose(previous, value, 0) && (regs_[kMode] & 0x04)) {
        // An entry needs exactly four waiting bytes and is stored in reverse: 1, 2, 3, 4 becomes
        // {4, 3, 2, 1}. Any other number is dropped, and the waiting bytes are cleared in both
        // cases.
        if (trigPending_.size() == 4)
            trigMemory_.push_back(
                {trigPending_[3], trigPending_[2], trigPending_[1], trigPending_[0]});
        trigPending_.clear();
    }
}

// Answers whether the hardware selected by the bank register is fitted. For other bank values it
// goes by the pair of the last status register written: with one pair present, only pair 0
// answers.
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
    // Bit 5 depends on the bank: with bank 2 selected it reports the eight-channel option,
    // otherwise bit 5 of the identity.
    if (eightProbe ? config_.eightChannel : (config_.identity & 0x20))
        status |= 0x20;
    // The probe bit appears only while control bit 7 is set.
    if (ProbeAnswers() && (regs_[kControl] & 0x80))
        status |= 0x10;
    // This call moves the acquisition on, so each status read counts as one poll, including reads
    // made only for the identity bits.
    status |= AcquisitionBits();
    return static_cast<uint8_t>(status ^ kStatusXor);
}

std::optional<uint8_t> DsoBoard::ReadByte(uint8_t request) {
    // Returns the byte last stored by WriteByte, or 0 when the configuration has the echo turned
    // off. Unknown requests give no value.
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

void DsoBoard::LoadRecord(const RecordLayout& layout, int position,
                          const std::vector<uint8_t>& row) {
    // Positions 0 to 3 belong to the first bank and 4 to 7 to the second.
    const int board = (position & 7) / 4;
    const std::size_t half = static_cast<std::size_t>(layout.length / 2);
    // Channel k owns streams 2k and 2k + 1, one for each half. Each gets one byte more than half
    // the record length.
    auto store = [&](int k, const std::vector<uint8_t>& channelRow) {
        const HalfOffsets o = OffsetsFor(layout, board, k % 2);
        streams_[static_cast<std::size_t>(2 * k)] = EverySecond(channelRow, o.o1, half + 1);
        streams_[static_cast<std::size_t>(2 * k + 1)] = EverySecond(channelRow, o.o2, half + 1);
    };
    if (!layout.oneChannel) {
        store(position & 7, row);
        return;
    }
    // One channel: both converters of the pair sample the one input in turn.
    const int first = (position & 7) & ~1;
    const int sub = (first % 4) / 2;
    std::vector<uint8_t> a, b;
    // At the fast rates the second channel of the pair holds the even samples and the first the
    // odd ones.
    if (layout.rateIdx < 8) {
        b = Strided(row, 0, 2, half);
        a = Strided(row, 1, 2, half);
    } else {
        // At the other rates the starting sample depends on the bank and the order on the pair. In
        // the first bank, pair 0 gets samples 2, 4, 6 in `a` and 1, 3, 5 in `b`; pair 1 gets them
        // the other way round.
        const std::size_t lead = board == 0 ? 1 : 0;
        std::vector<uint8_t> f = Strided(row, lead, 2, half);
        std::vector<uint8_t> s = Strided(row, lead + 1, 2, half);
        a = sub == 0 ? s : f;
        b = sub == 0 ? f : s;
    }
    store(first, a);
    store(first + 1, b);
}

void DsoBoard::LoadLogicRecord(const RecordLayout& layout, const std::vector<uint8_t>& row) {
    const std::size_t count = static_cast<std::size_t>(layout.length / 2 + 1);
    if (config_.splitLogic) {
        // With rateIdx 10 and two channels the streams start at samples 17 and 18 and step by 2.
        // One-channel records double all of this: 34 and 36, in steps of 4.
        const std::size_t o = layout.rateIdx < 19 ? 12 : 0;
        const std::size_t scale = layout.oneChannel ? 2 : 1;
        streams_[kLogicStream] = Strided(row, scale * (5 + o), scale * 2, count);
        streams_[kLogicStream + 1] = Strided(row, scale * (6 + o), scale * 2, count);
    } else if (layout.oneChannel) {
        streams_[kLogicStream] = Strided(row, 20, 4, count);
    } else {
        streams_[kLogicStream] = Strided(row, 8, 2, count);
    }
}

// An empty stream makes BulkRead return modelled rows for channels and zeros for logic.
void DsoBoard::ClearRecords() {
    for (auto& s : streams_)
        s.clear();
}

void DsoBoard::Command(uint8_t command) {
    // Other commands leave the read position alone.
    if (std::find(kStatusRegs.begin(), kStatusRegs.end(), command) != kStatusRegs.end()) {
        cursor_ = 0;
        ++blockReads_;
    }
}

int DsoBoard::SelectedStream() const {
    const int mode = regs_[kPowerReadMode] & kReadModeMask;
    // This test must come first, because modes 2 and 3 are also valid entries of the channel
    // table.
    if (config_.splitLogic && (mode == 2 || mode == 3))
        return kLogicStream + mode - 2;
    // Past this point the mode is at most 7, which keeps the table index in range.
    if (mode & kLogicReadMode)
        return kLogicStream;
    const ModeStream m = kModeStreams[static_cast<std::size_t>(mode)];
    const int board = regs_[kBankSelect] == 2 ? 1 : 0;
    return 2 * (4 * board + 2 * m.sub + m.e) + m.half;
}

// Gives the row on which a grounded input appears for the present offset DAC.
double DsoBoard::GroundRow(int position) const {
    const std::size_t k = static_cast<std::size_t>(position);
    // The default of 32911 gives (32911 - 21356) * 512 / 23111, about 255.99, so without an offset
    // error the row is close to 128.
    const double code = offsetDac_[k].value_or(32911);
    const double o = (code - kOffsetCentre) * 512 / kOffsetScale;
    const double delta = (256 + analog_.offsetError[k] - o) / 2;
    // The sign of the difference picks the gain, so the two sides of the centre can have different
    // slopes.
    return kIdleRow + delta * (delta > 0 ? analog_.lowGain[k] : analog_.highGain[k]);
}

uint8_t DsoBoard::ModelRow(int position, int stream) const {
    const std::size_t k = static_cast<std::size_t>(position);
    double row = GroundRow(position);
    // A non-zero levelA_ switches the reference step on. It moves the row towards 0 by 100 rows
    // times the channel's gain.
    if (levelA_.value_or(0) != 0)
        row -= kReferenceStepRows * analog_.refGain[k];
    row += analog_.streamOffset[k][static_cast<std::size_t>(stream)];
    // Clamping to 3..253 before rounding makes sure that the result fits in a byte.
    return static_cast<uint8_t>(std::lround(std::clamp(row, kRowMin, kRowMax)));
}

void DsoBoard::SetLiveSamples(int lane, std::vector<uint8_t> values) {
    live_[static_cast<std::size_t>(lane)] = std::move(values);
    // A new list is played from its first value.
    liveRead_[static_cast<std::size_t>(lane)] = 0;
}

void DsoBoard::SetPasses(const RecordLayout& layout, int channels, Waveform waveform,
                         std::vector<double> phases) {
    passLayout_ = layout;
    passChannels_ = channels;
    waveform_ = std::move(waveform);
    phases_ = std::move(phases);
    // The next arm uses the first phase. An empty waveform or phase list means that arming loads
    // nothing.
    passes_ = 0;
}

bool DsoBoard::BulkRead(std::span<uint8_t> data) {
    if (data.size() == 1) {
        // A live sample: lanes by read mode 5, 4, 6, 7 (channels 0..3) and 8 (logic).
        constexpr std::array<int, 9> kLaneOfMode{-1, -1, -1, -1, 1, 0, 2, 3, 4};
        const int mode = regs_[kPowerReadMode] & kReadModeMask;
        // Modes without a lane fall through to the stream read below, even for a single byte.
        const int lane = mode < 9 ? kLaneOfMode[static_cast<std::size_t>(mode)] : -1;
        if (lane >= 0) {
            const auto l = static_cast<std::size_t>(lane);
            const std::vector<uint8_t>& values = live_[l];
            // After the last value the lane keeps repeating it, and an empty lane gives 128.
            data[0] =
                values.empty() ? kIdleRow : values[std::min(liveRead_[l]++, values.size() - 1)];
            liveTicks_.push_back(platform::GetTickCount());
            return true;
        }
    }
    const int stream = SelectedStream();
    const std::vector<uint8_t>& bytes = streams_[static_cast<std::size_t>(stream)];
    if (bytes.empty()) {
        // The stream number splits back into position and half: stream 11 is position 5, half 1.
        std::fill(data.begin(), data.end(),
                  stream < kLogicStream ? ModelRow(stream / 2, stream % 2) : uint8_t{0});
    } else {
        // The read position can lie past the end of the stream, so it is limited first. What the
        // stream cannot supply is filled with zeros.
        const std::size_t from = std::min(cursor_, bytes.size());
        const std::size_t n = std::min(data.size(), bytes.size() - from);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), n, data.begin());
        std::fill(data.begin() + static_cast<std::ptrdiff_t>(n), data.end(), uint8_t{0});
    }
    // Advances by the size asked for, so successive reads continue through the record until the
    // next block command.
    cursor_ += data.size();
    return true;
}

void DsoBoard::TrackAcquisition(uint8_t reg, uint8_t previous, uint8_t value) {
    // Taken before the arm is handled, so it describes the state the write found.
    const bool running =
        acquisition_ == Acquisition::Waiting || acquisition_ == Acquisition::Filling;
    // The arm: the control register written with bits 0 and 1 clear and at once again with
    // bit 1 set. Other writes that raise bit 1 (shadow restores) do not arm.
    const bool armed =
        reg == kControl && lastWriteReg_ == kControl && (previous & 3) == 0 && (value & 3) == 2;
    // Updated after the arm test, which needs the register of the previous write. Writing 0x80 and
    // then 0x82 to the control register arms; a write to another register in between prevents it.
    lastWriteReg_ = reg;
    if (armed) {
        acquisition_ = Acquisition::Waiting;
        readsInState_ = 0;
        completeClockSeen_ = false;
        ++arms_;
        events_.push_back(BoardEvent::Arm);
        // The callback runs before the waveform is loaded, so a waveform set in it already applies
        // to this arm, and records it loads for the same channels are replaced.
        if (onArm_)
            onArm_(*this);
        if (waveform_ && !phases_.empty()) {
            // The phases repeat in turn: with three of them, the fourth arm uses the first one
            // again.
            const double phase = phases_[passes_++ % phases_.size()];
            std::vector<uint8_t> row(static_cast<std::size_t>(passLayout_.length));
            for (int k = 0; k < passChannels_; ++k) {
                for (std::size_t j = 0; j < row.size(); ++j)
                    row[j] = waveform_(k, static_cast<double>(j) + phase);
                LoadRecord(passLayout_, k, row);
            }
        }
    } else if (reg == kTrigControl && running) {
        // Bit 7 falling while the board waits ends the wait without a trigger from the polls.
        if (acquisition_ == Acquisition::Waiting && (previous & 0x80) && !(value & 0x80)) {
            acquisition_ = Acquisition::Filling; // forced trigger
            readsInState_ = 0;
        }
        // Forced completion: the stop clock code, then both end-of-capture bits.
        if (completeClockSeen_ && (value & 0x60) == 0x60)
            acquisition_ = Acquisition::Complete;
    } else if (reg == kClock) {
        events_.push_back(BoardEvent::Clock);
        // Accepts 0x48 and 0x49, since the lowest bit is masked out. The flag lasts until the next
        // arm.
        if (running && (value & 0xFE) == 0x48)
            completeClockSeen_ = true;
    }
}

// Returns the state bits and counts the poll. With triggerAfterReads_ at 2 and fillReads_ at 1,
// successive reads give 0x40, 0x40, 0x00 and then 0x80.
uint8_t DsoBoard::AcquisitionBits() {
    switch (acquisition_) {
    case Acquisition::Waiting:
        // A negative setting waits until TrackAcquisition sees a forced trigger or a forced
        // completion.
        if (triggerAfterReads_ < 0 || readsInState_ < triggerAfterReads_) {
            ++readsInState_;
            return 0x40;
        }
        // The read that ends the wait goes straight on and also counts as the first one of the
        // filling state.
        acquisition_ = Acquisition::Filling;
        readsInState_ = 0;
        [[fallthrough]];
    case Acquisition::Filling:
        if (readsInState_ < fillReads_) {
            ++readsInState_;
            return 0x00;
        }
        acquisition_ = Acquisition::Complete;
        return 0x80;
    default:
        return 0x80;
    }
}

// Presents the board under the first entry of the driver's id table, so the driver can find it as
// a known device. The bridge takes over the caller's reference to the board.
std::shared_ptr<SimBridge> AttachDsoBoard(std::shared_ptr<DsoBoard> board) {
    auto bridge = AttachBridge(0, dsow3::kBoardIds[0].vendor, dsow3::kBoardIds[0].product);
    bridge->SetBoard(std::move(board));
    return bridge;
}

} // namespace sim
