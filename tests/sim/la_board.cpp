/*
 * Takes register writes, commands and bulk packets as the boards would and turns them into decoded
 * words, addresses, frames and pattern blocks. WriteRegister stores each value, then acts on it; a
 * rising strobe goes to OnStrobe, which reads registers 2 and 4 to tell what was strobed, so those
 * must be set first. Command freezes the slot and bank that BulkRead serves, while BulkWrite goes
 * by the current board select. Arming switches ReadStatus from the slot probe to the scripted
 * bytes. The two row functions at the end use none of this state and build bank contents for a
 * test.
 */
#include "tests/sim/la_board.h"

#include <algorithm>

namespace sim {
namespace {

constexpr uint8_t kRegTriggerData = 0;
constexpr uint8_t kRegControl2 = 2;
constexpr uint8_t kRegControl3 = 3;
constexpr uint8_t kRegControl4 = 4;
constexpr uint8_t kRegPod = 8;
constexpr uint8_t kRegSelect = 9;
constexpr uint8_t kCmdDownload = 5;
constexpr uint8_t kCmdUpload = 6;
constexpr uint8_t kCmdPattern = 0;
constexpr uint8_t kReqLinkKind = 0x8E;

constexpr uint8_t kR2StepPass = 0x01;
constexpr uint8_t kR3Arm = 0x02;
constexpr uint8_t kR3Strobe = 0x08;
constexpr uint8_t kR3ProbeSecond = 0x80;
constexpr uint8_t kR4AddressBit = 0x01;
constexpr uint8_t kR4CarePass = 0x80;
constexpr uint8_t kR4BankBits = 0x51;
constexpr uint8_t kR8Data = 0x01;
constexpr uint8_t kR8Latch = 0x02;
constexpr uint8_t kR8Clock = 0x04;

constexpr uint8_t kStatusBoardPresent = 0x40;
constexpr uint8_t kStatusProbeBit7 = 0x80;
constexpr std::size_t kWordBytes = 4;

// The two low bits of the second probe status by board kind (kinds 3, 2, 4, 5).
uint8_t KindBits(uint8_t kind) {
    switch (kind) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 5:
        return 3;
    default:
        return 0;
    }
}

bool Rising(uint8_t before, uint8_t after, uint8_t bit) {
    return (before & bit) == 0 && (after & bit) != 0;
}

// The bytes of a two-wire frame (bit 0 data, bit 1 clock): data sampled on each rising clock,
// eight bits a byte and one acknowledge clock; a start condition (data falling while the clock is
// high) begins a byte afresh, a stop condition (data rising while the clock is high) ends the
// frame.
Bytes DecodeTwoWire(std::span<const uint8_t> samples) {
    constexpr uint8_t kData = 1;
    constexpr uint8_t kClock = 2;
    Bytes bytes;
    bool inFrame = false;
    int bits = 0;
    uint8_t current = 0;
    // Both lines idle high, so a first sample with data low and clock high already counts as a
    // start.
    uint8_t prev = kData | kClock;
    for (uint8_t sample : samples) {
        const bool clockHeld = (prev & kClock) && (sample & kClock);
        if (clockHeld && (prev & kData) && !(sample & kData)) {
            inFrame = true;
            bits = 0;
            current = 0;
        } else if (clockHeld && !(prev & kData) && (sample & kData)) {
            if (inFrame)
                break;
        } else if (inFrame && Rising(prev, sample, kClock)) {
            // Clocks 0 to 7 of each nine carry data, highest bit first, and clock 8 is the
            // acknowledge, which is skipped. Levels 1,0,1,0,0,0,0,0 store 0xA0 on the clock where
            // bits is 7.
            if (bits % 9 < 8)
                current = static_cast<uint8_t>((current << 1) | (sample & kData));
            if (bits % 9 == 7) {
                bytes.push_back(current);
                current = 0;
            }
            ++bits;
        }
        prev = sample;
    }
    return bytes;
}

} // namespace

void LaBoard::SetPollStatuses(std::vector<uint8_t> statuses) {
    pollStatuses_.assign(statuses.begin(), statuses.end());
}

std::vector<uint8_t> LaBoard::WritesTo(uint8_t reg) const {
    std::vector<uint8_t> values;
    for (const LaRegisterWrite& w : writes_)
        if (w.reg == reg)
            values.push_back(w.value);
    return values;
}

std::vector<uint32_t> LaBoard::ShiftedAddresses(int width) const {
    std::vector<uint32_t> addresses;
    // Only whole addresses are returned: with width 3, the bits 1,0,1,1,1,0,1 give 5 and 6, and
    // the last bit is left out. The width must be above zero or the loop would not advance.
    for (std::size_t at = 0; at + width <= addressBits_.size(); at += width) {
        uint32_t address = 0;
        for (int i = 0; i < width; ++i)
            address = (address << 1) | addressBits_[at + i];
        addresses.push_back(address);
    }
    return addresses;
}

// An empty select mask means the expansion board; with several bits set the lowest slot answers.
// Null means that nothing is there to answer.
const LaSlotBoard* LaBoard::Selected() const {
    if (select_ == 0)
        return expansion_ ? &*expansion_ : nullptr;
    for (int slot = 0; slot < kSlots; ++slot)
        if (select_ & (1u << slot))
            return &slots_[slot];
    return nullptr;
}

int LaBoard::SelectedBank() const {
    // Bits 0, 4 and 6 form the bank code and the other bits are ignored. Bit 0 is also the address
    // bit that OnStrobe samples, so its meaning depends on when the register is read. An unlisted
    // combination gives -1, which makes BulkRead fail.
    switch (regs_[kRegControl4] & kR4BankBits) {
    case 0x00:
        return 0;
    case 0x01:
        return 1;
    case 0x40:
        return 2;
    case 0x41:
        return 3;
    case 0x10:
        return 4;
    default:
        return -1;
    }
}

void LaBoard::WriteRegister(uint8_t reg, uint8_t value) {
    // Logged with the mask in force before this write, so a write to the select register carries
    // the old mask.
    writes_.push_back({select_, reg, value});
    const uint8_t before = regs_[reg];
    regs_[reg] = value;
    switch (reg) {
    case kRegSelect:
        select_ = value;
        break;
    case kRegTriggerData:
        for (int slot = 0; slot < kSlots; ++slot)
            if (select_ & (1u << slot))
                pendingWord_[slot].push_back(value);
        break;
    case kRegControl3:
        // Armed by level and not cleared in these methods, so the slot probe stops answering from
        // here on.
        if (value & kR3Arm)
            armed_ = true;
        if (Rising(before, value, kR3Strobe))
            OnStrobe();
        break;
    case kRegPod:
        for (int slot = 0; slot < kSlots; ++slot)
            if (select_ & (1u << slot))
                podRegister_[slot] = value;
        // Clock comes before latch: a write that raises both bits shifts its data bit in first and
        // then latches the byte including it. One shift register serves all slots.
        if (Rising(before, value, kR8Clock))
            shift_ = static_cast<uint8_t>((shift_ << 1) | (value & kR8Data));
        if (Rising(before, value, kR8Latch))
            controlBytes_.push_back(shift_);
        break;
    default:
        break;
    }
}

// A strobe completes the word of every slot with pending trigger bytes, even one no longer
// selected. With no pending bytes in any slot it clocks in one address bit instead.
void LaBoard::OnStrobe() {
    bool anyWord = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        std::vector<uint8_t>& pending = pendingWord_[slot];
        if (pending.empty())
            continue;
        anyWord = true;
        // Short words are padded with zeros and bytes past the fourth are dropped.
        LaWord word{};
        std::copy_n(pending.begin(), std::min(pending.size(), kWordBytes), word.begin());
        LaTriggerMemory& memory = trigger_[slot];
        // The care bit is tested first, so it wins when the step bit is set too.
        if (regs_[kRegControl4] & kR4CarePass)
            memory.care.push_back(word);
        else if (regs_[kRegControl2] & kR2StepPass)
            memory.steps.push_back(word);
        else
            memory.value.push_back(word);
        pending.clear();
    }
    if (!anyWord)
        addressBits_.push_back(regs_[kRegControl4] & kR4AddressBit);
}

void LaBoard::Command(uint8_t command) {
    command_ = command;
    // Any command ends the running download, so the next bulk write starts a new entry even if the
    // command repeats.
    downloadOpen_ = false;
    if (command != kCmdUpload)
        return;
    // Slot and bank are fixed now; later select or register 4 writes do not move a running upload.
    // With no slot selected, readSlot_ stays -1 and the reads fail.
    readOffset_ = 0;
    readSlot_ = -1;
    for (int slot = 0; slot < kSlots && readSlot_ < 0; ++slot)
        if (select_ & (1u << slot))
            readSlot_ = slot;
    readBank_ = SelectedBank();
}

std::optional<uint8_t> LaBoard::ReadStatus() {
    if (armed_) {
        if (pollStatuses_.empty())
            return uint8_t{0};
        const uint8_t status = pollStatuses_.front();
        // The last status stays in the queue so that further polls repeat it.
        if (pollStatuses_.size() > 1)
            pollStatuses_.pop_front();
        return status;
    }
    const LaSlotBoard* board = Selected();
    if (board == nullptr || board->kind == 0)
        return uint8_t{0};
    if ((regs_[kRegControl3] & kR3ProbeSecond) == 0)
        return kStatusBoardPresent;
    // Kind 4 with info 3 and probeBit7 set gives 2 | 12 | 0x80 = 0x8E.
    return static_cast<uint8_t>(KindBits(board->kind) | (board->info & 3) << 2 |
                                (board->probeBit7 ? kStatusProbeBit7 : 0));
}

std::optional<uint8_t> LaBoard::ReadByte(uint8_t request) {
    if (request == kReqLinkKind)
        return linkByte_;
    return std::nullopt;
}

bool LaBoard::BulkRead(std::span<uint8_t> data) {
    if (command_ != kCmdUpload || readSlot_ < 0 || readBank_ < 0)
        return false;
    // The offset is zero only before the first bytes are served, so an upload read in several
    // chunks is logged once.
    if (readOffset_ == 0)
        bankReads_[readSlot_].push_back(readBank_);
    const Bytes& bank = banks_[readSlot_][readBank_];
    for (uint8_t& byte : data) {
        // Reading past the end of a bank, or from one that was not filled, gives zeros.
        byte = readOffset_ < bank.size() ? bank[readOffset_] : 0;
        ++readOffset_;
    }
    return true;
}

void LaBoard::BulkWrite(std::span<const uint8_t> data) {
    // One download after a command may arrive in several bulk chunks.
    const bool continues = downloadOpen_;
    downloadOpen_ = true;
    if (command_ == kCmdDownload) {
        // Each bulk write is decoded as a frame of its own; chunks are joined for pattern data
        // only.
        dacWrites_.push_back({select_, DecodeTwoWire(data)});
        return;
    }
    // The command starts out as 0, so bulk data sent before any command counts as a pattern
    // download.
    if (command_ != kCmdPattern)
        return;
    // A continuing chunk only adds to the length; the entry keeps the mask of the first chunk.
    if (continues && !patternOrder_.empty())
        patternOrder_.back().second += data.size();
    else
        patternOrder_.emplace_back(select_, data.size());
    for (int slot = 0; slot < kSlots; ++slot) {
        if ((select_ & (1u << slot)) == 0)
            continue;
        std::vector<Bytes>& writes = patternWrites_[slot];
        if (continues && !writes.empty())
            writes.back().insert(writes.back().end(), data.begin(), data.end());
        else
            writes.emplace_back(data.begin(), data.end());
    }
}

Bytes LaBankFromRow(const Bytes& row, std::size_t count) {
    Bytes bank(count, 0);
    // Comparing k + 1 with the size keeps an empty row from wrapping below zero. A row of 3 bytes
    // and a count of 4 give bytes 1 and 2, then two zeros.
    for (std::size_t k = 0; k < count && k + 1 < row.size(); ++k)
        bank[k] = row[k + 1];
    return bank;
}

std::array<Bytes, 5> LaBanksFromRows(const std::array<Bytes, 5>& rows, uint8_t channelMode,
                                     uint8_t clockCode, std::size_t count) {
    struct Source {
        int row;
        std::size_t phase;
    };
    std::array<Source, 5> sources{};
    std::size_t n = 1;
    switch (channelMode) {
    case 0:
        sources = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}};
        break;
    case 1: {
        n = 2;
        // With first at 1, bank 0 takes samples 3, 5, 7 of row 0 and bank 2 takes samples 2, 4, 6.
        const std::size_t first = (clockCode == 0 || clockCode == 1) ? 1 : 0;
        sources = {{{0, first}, {1, first}, {0, 1 - first}, {1, 1 - first}, {4, 0}}};
        break;
    }
    default: {
        n = 4;
        // Clock code 0 turns the phases by two, so banks 0 to 3 start at samples 6, 7, 4 and 5 of
        // row 0.
        const std::size_t shift = clockCode == 0 ? 2 : 0;
        sources = {
            {{0, shift}, {0, (1 + shift) % 4}, {0, (2 + shift) % 4}, {0, (3 + shift) % 4}, {4, 0}}};
        break;
    }
    }
    std::array<Bytes, 5> banks;
    for (int b = 0; b < 5; ++b) {
        banks[b].assign(count, 0);
        const Bytes& row = rows[sources[b].row];
        for (std::size_t j = 0; j < count; ++j) {
            // The j + 1 skips the first n samples of the row, one per phase. Bank 4 steps by n as
            // well, so it holds every n-th sample of row 4.
            const std::size_t at = n * (j + 1) + sources[b].phase;
            if (at < row.size())
                banks[b][j] = row[at];
        }
    }
    return banks;
}

} // namespace sim
