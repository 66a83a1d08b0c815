/*
 * Turns clock codes into a frequency and source letters, and those into register-1 bits that are
 * then written to the boards. SelectClockParams yields the frequency and letters that
 * SetSampleClock takes as arguments. ComputeClock works purely on its arguments and returns the
 * new register value, the bits to clear and a result code. SetSampleClock applies that to the
 * LaState shadows, writes the register and steps the clock latch, so the channel mode must already
 * be in the state block.
 */
#include "ladriver/sample_clock.h"

#include <array>

#include "ladriver/api/la_records.h"
#include "ladriver/batch.h"
#include "ladriver/la_state.h"
#include "ladriver/registers.h"

namespace laj818 {
namespace {

struct CodeHz {
    uint8_t code;
    float hz;
};
// Codes 13, 15, 17, 19, 21 and every code above 34 are not listed: they run at 100 MHz.
constexpr std::array<CodeHz, 30> kClockHz{{
    {0, 1e9f},  {1, 5e8f},  {2, 4e8f},  {3, 2.5e8f}, {4, 2e8f},  {5, 1e8f},  {6, 5e7f},  {7, 2e7f},
    {8, 1e7f},  {9, 5e6f},  {10, 2e6f}, {11, 1e6f},  {12, 5e5f}, {14, 2e5f}, {16, 1e5f}, {18, 5e4f},
    {20, 2e4f}, {22, 1e4f}, {23, 5e3f}, {24, 2e3f},  {25, 1e3f}, {26, 500},  {27, 200},  {28, 100},
    {29, 50},   {30, 20},   {31, 10},   {32, 5},     {33, 2},    {34, 1},
}};
constexpr float kDefaultHz = 1e8f;

struct HzDivider {
    float hz;
    uint8_t divider;
};
// 1 GHz and 250 MHz share divider 0; the fast-clock bit tells them apart.
constexpr std::array<HzDivider, 29> kDividers{{
    {5e8f, 1},  {4e8f, 2},  {2.5e8f, 0}, {2e8f, 3},  {1e8f, 4},  {5e7f, 5},  {2e7f, 6},  {1e7f, 7},
    {5e6f, 8},  {2e6f, 9},  {1e6f, 10},  {5e5f, 11}, {2e5f, 12}, {1e5f, 13}, {5e4f, 14}, {2e4f, 15},
    {1e4f, 16}, {5e3f, 17}, {2e3f, 18},  {1e3f, 19}, {500, 20},  {200, 21},  {100, 22},  {50, 23},
    {20, 24},   {10, 25},   {5, 26},     {2, 27},    {1, 28},
}};
constexpr uint8_t kDividerExternalRising = 29;
constexpr uint8_t kDividerExternalFalling = 30;
constexpr uint8_t kDividerBothEdges = 31;
constexpr uint8_t kDividerPatternClock = 2;
constexpr int kResultExternalRising = 5;
constexpr int kResultOtherClock = 6;

struct SourceLetters {
    char clock;
    char edge;
    char edgeWithOption; // when the option byte is 1
};
// The option byte changes the edge for sources 0 and 3 only. Unlisted sources act as internal
// clock, rising edge.
constexpr SourceLetters LettersFor(uint8_t source) {
    switch (source) {
    case 0:
        return {'I', 'R', 'F'};
    case 1:
        return {'E', 'R', 'R'};
    case 2:
        return {'E', 'F', 'F'};
    case 3:
        return {'E', 'R', 'F'};
    case 6:
        return {'B', 'B', 'B'};
    case 8:
        return {'P', 'P', 'P'};
    default:
        return {'I', 'R', 'R'};
    }
}

bool Is(char letter, char upper) {
    return letter == upper || letter == upper + ('a' - 'A');
}

// Register-1 mode bits by channel mode and the frequencies that set the fast-clock bit in that
// mode.
struct ModeBits {
    uint8_t keep;
    uint8_t set;
};
// The 32-channel entry can keep every bit because its field is 11 and OR alone sets it; the other
// two must clear the field first.
constexpr std::array<ModeBits, 3> kModeBits{{
    {0xFF, kR1Mode32Channels},
    {static_cast<uint8_t>(~kR1ModeMask), kR1Mode16Channels},
    {static_cast<uint8_t>(~kR1ModeMask), kR1Mode8Channels},
}};

// Exact float comparison works because the frequencies in kClockHz are written as the same
// literals.
bool SetsFastClock(uint8_t mode, float f, char clock) {
    switch (mode) {
    case kMode32Channels:
        return f == 2.5e8f || f == 2e8f || f == 1e8f;
    case kMode16Channels:
        return f == 5e8f || f == 2.5e8f || f == 2e8f;
    default:
        return f == 4e8f || f == 2.5e8f || (f == 1e8f && clock == 'I');
    }
}

} // namespace

ClockParams SelectClockParams(uint8_t clockCode, uint8_t clockSource, uint8_t option) {
    float hz = kDefaultHz;
    for (const CodeHz& entry : kClockHz)
        if (entry.code == clockCode)
            hz = entry.hz;
    const SourceLetters letters = LettersFor(clockSource);
    return {hz, letters.clock, option == 1 ? letters.edgeWithOption : letters.edge};
}

ClockSetting ComputeClock(float f, uint8_t reg1Shadow, char clock, char edge, uint8_t channelMode) {
    ClockSetting out{reg1Shadow, 0, false, false, false};
    uint8_t d = reg1Shadow;
    if (f == 1e9f) {
        d = 0;
        out.result = 1;
    }
    // A frequency found neither here nor above leaves the divider from the old register value and,
    // for the internal clock, result 0.
    for (const HzDivider& entry : kDividers)
        if (entry.hz == f) {
            d = entry.divider;
            out.result = 1;
        }
    out.external = Is(clock, 'E');
    if (out.external && Is(edge, 'R')) {
        out.clearReg2 = out.clearReg3 = true;
        out.result = kResultExternalRising;
        d = kDividerExternalRising;
    } else if (out.external && Is(edge, 'F')) {
        out.clearReg2 = out.clearReg3 = true;
        out.result = kResultOtherClock;
        d = kDividerExternalFalling;
    }
    if (clock == 'B' || clock == 'P') {
        out.clearReg3 = true;
        out.result = kResultOtherClock;
        d = clock == 'B' ? kDividerBothEdges : kDividerPatternClock;
    }
    // The incoming shadow may still carry the fast-clock bit from an earlier setting, so it is
    // dropped before being decided anew.
    d &= static_cast<uint8_t>(~kR1FastClock);
    if (channelMode < kModeBits.size()) {
        d = static_cast<uint8_t>((d & kModeBits[channelMode].keep) | kModeBits[channelMode].set);
        if (SetsFastClock(channelMode, f, clock))
            d |= kR1FastClock;
        // These two rates replace the 8-channel mode field with 00: at 500 MHz, divider 1 gives
        // 0x41 and then 0x21; at 1 GHz the value ends as 0x20.
        if (channelMode == kMode8Channels && (f == 5e8f || f == 1e9f) && clock == 'I')
            d = static_cast<uint8_t>((d & kR1DividerMask) | kR1FastClock);
    }
    // SetsFastClock mostly looks at the frequency alone, so the bit has to be removed again for
    // other clocks.
    if (clock != 'I')
        d &= static_cast<uint8_t>(~kR1FastClock);
    out.reg1 = d;
    return out;
}

int SetSampleClock(uint16_t port, float frequency, uint8_t extSlot, char clock, char edge,
                   const int16_t* settings) {
    LaState& s = State();
    s.port = port;
    s.frequency = frequency;
    // Starts from the internal clock with the host-access, step and force-trigger bits off,
    // whatever the previous setting left; the flags from ComputeClock then only need to clear
    // bits.
    s.reg3 |= kR3InternalClock;
    s.reg2 &= static_cast<uint8_t>(~kR2AccessBits);
    CommitControl();

    const ClockSetting setting =
        ComputeClock(frequency, s.reg1, clock, edge, s.block[kStaChannelMode]);
    if (setting.clearReg2)
        s.reg2 &= static_cast<uint8_t>(~kR2AccessBits);
    if (setting.clearReg3)
        s.reg3 &= static_cast<uint8_t>(~(kR3InternalClock | kR3PodPower));
    s.reg1 = setting.reg1;
    WriteReg1();

    // The latch gets 0 with all boards selected and 1 with none selected, so each selection must
    // come before its write. Expansion mode puts it back to 0.
    SelectBoardSlot(kSelectAll);
    WriteReg(kRegClockLatch, 0);
    SelectBoardSlot(kSelectNone);
    WriteReg(kRegClockLatch, 1);
    if (IsExpansionMode(settings))
        WriteReg(kRegClockLatch, 0);
    // An external clock repeats the latch sequence, this time writing the 1 while only the board
    // in extSlot is selected.
    if (setting.external) {
        SelectBoardSlot(kSelectNone);
        WriteReg(kRegClockLatch, 0);
        // A slot number beyond the eight slots selects no board.
        SelectBoardSlot(extSlot < kSlotCount ? SlotMask(extSlot) : kSelectNone);
        WriteReg(kRegClockLatch, 1);
    }
    // Ends with no board selected, since the external branch may have left one selected.
    SelectBoardSlot(kSelectNone);
    return setting.result;
}

} // namespace laj818
