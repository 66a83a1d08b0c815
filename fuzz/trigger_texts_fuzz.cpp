// Fuzz target of the trigger texts: the trigger window's lane texts and sequencer count texts,
// the group editor's value texts, and the serial frame's field and period texts. Any input gives
// a result without a crash or a sanitizer report, and:
// - the bit table holds only "1", "0" and "x" bytes, each the byte of its lane text's character;
// - a group row writes only "0" and "1" and never shortens a lane;
// - a count text stands for a count of 1..4095;
// - a compiled serial program is either refused with nothing to write, or writes only words and
//   levels inside the table (below 2 on two-level hardware), 32 lanes of 8 characters each and
//   counts of 1..4095.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/setup/group_to_word.h"
#include "app/setup/trigger_program.h"
#include "fuzz/text_input.h"
#include "fuzz/trigger_texts_serial.h"

namespace {

// Header bytes: word, channel enables, group radix, group rows' groups (4), table seed, serial
// mode, radix, order, unit, channel, start word (2), analog count, expansion, level count.
constexpr std::size_t kHeader = 19;
constexpr int kLanesFed = 4;
constexpr int kChannelMap = 80; // ChanEnable entries of both boards
constexpr int kChannelsPerEnableBit = 10;

using fuzz::NextText;
using fuzz::Trap;

// Lane texts of one word and their bit table; the count texts.
void LanesAndCounts(state::TriggerProgram& t, int w, std::uint8_t enables, std::string_view& rest) {
    std::array<std::uint8_t, kChannelMap> chanEnable{};
    for (int c = 0; c < kChannelMap; ++c) {
        chanEnable[static_cast<std::size_t>(c)] = (enables >> (c / kChannelsPerEnableBit)) & 1u;
    }
    const auto row = static_cast<std::size_t>(w) * state::kTrigLanes;
    for (int lane = 0; lane < kLanesFed; ++lane) {
        t.trigword[row + static_cast<std::size_t>(lane)] = NextText(rest);
    }
    setup::BuildTriggerBitTable(t, chanEnable);
    for (int lane = 0; lane < state::kTrigLanes; ++lane) {
        const std::string& text = t.trigword[row + static_cast<std::size_t>(lane)];
        for (int b = 0; b < setup::kLaneChars; ++b) {
            const std::uint8_t bit = t.TrigBits[static_cast<std::size_t>(
                w * state::kTrigBitsPerWord + lane * setup::kLaneChars + b)];
            Trap(bit != setup::kBitHigh && bit != setup::kBitLow && bit != setup::kBitAny);
            Trap(bit != setup::kBitAny && bit != setup::LaneBit(text, b));
        }
    }
    for (int i = 0; i < 2; ++i) {
        const std::int32_t count = setup::CountOfText(NextText(rest));
        Trap(count < setup::kCountMin || count > setup::kCountMax);
    }
}

void GroupRows(state::TriggerProgram& t, int w, const std::uint8_t* header,
               std::string_view& rest) {
    static state::LaGroupTable table;
    const std::uint8_t seed = header[7];
    for (std::size_t g = 0; g < table.GrpWidth.size(); ++g) {
        table.GrpWidth[g] = static_cast<std::int8_t>(seed + g * 37);
    }
    for (std::size_t b = 0; b < table.GrpBit.size(); ++b) {
        table.GrpBit[b] = static_cast<std::int16_t>((seed * 131 + b * 29) % 300 - 100);
    }
    const auto word = static_cast<std::size_t>(w);
    t.GroupEditRadix[word] = header[2] & 1u;
    for (int r = 0; r < setup::kGroupRows; ++r) {
        const std::size_t cell = static_cast<std::size_t>(r * state::kGroupEditWords) + word;
        t.GroupEditSel[cell] = header[3 + r];
        t.GroupEditText[cell] = NextText(rest);
    }
    const auto row = word * state::kTrigLanes;
    std::array<std::string, state::kTrigLanes> before;
    std::copy_n(t.trigword.begin() + static_cast<std::ptrdiff_t>(row), state::kTrigLanes,
                before.begin());
    setup::GroupToWord(t, table, w);
    for (std::size_t lane = 0; lane < before.size(); ++lane) {
        const std::string& after = t.trigword[row + lane];
        Trap(after.size() < before[lane].size());
        for (std::size_t c = 0; c < after.size(); ++c) {
            const char old = c < before[lane].size() ? before[lane][c] : 'X';
            Trap(after[c] != old && after[c] != '0' && after[c] != '1');
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) {
        return 0;
    }
    // Every input starts from the start-up program, so that a finding replays on its own.
    static const state::TriggerProgram defaults = [] {
        state::TriggerProgram t;
        setup::SetTriggerProgramDefaults(t);
        return t;
    }();
    static state::TriggerProgram program;
    program = defaults;
    const int w = data[0] % state::kTrigWords;
    std::string_view rest(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
    LanesAndCounts(program, w, data[1], rest);
    GroupRows(program, w, data, rest);
    fuzz::SerialFrame(program, data, rest);
    return 0;
}
