// The serial frame's part of the trigger-text fuzz target: the field and period texts compiled
// into a program, which is refused whole or stays inside the tables, then written into the
// trigger program.

#include "fuzz/trigger_texts_serial.h"

#include <algorithm>
#include <array>

#include "app/setup/serial_compiler.h"
#include "app/setup/serial_level_time.h"
#include "fuzz/text_input.h"
#include "toolkit/text/conversions.h"

namespace fuzz {

namespace {

constexpr std::array<int, 4> kAnalogCounts{2, 4, 8, 4};
constexpr std::size_t kLaneChars = 8;

bool IsLaneChar(char c) {
    return c == '0' || c == '1' || c == 'X';
}

} // namespace

void SerialFrame(state::TriggerProgram& t, const std::uint8_t* header, std::string_view& rest) {
    setup::SerialCompileInputs in;
    in.mode = static_cast<std::uint8_t>(header[8] % (setup::kSerialModes + 1)); // one past: none
    in.radix = header[9] % 3;
    in.order = header[10] & 1u;
    in.unit = header[11] % 5;
    in.channel = header[12] % 3;
    in.startWord = static_cast<std::int16_t>(header[13] | header[14] << 8) % 600;
    in.analogCount = kAnalogCounts[header[15] % kAnalogCounts.size()];
    in.laJ313mode = header[16] & 1u;
    in.period = tk::Val(NextText(rest));
    for (std::size_t f = 0; f < in.texts.size() && !rest.empty(); ++f) {
        const std::string line = NextText(rest);
        // A field's first character gives its width, the rest is its text.
        if (!line.empty()) {
            in.bits[f] = static_cast<std::uint8_t>(line[0]);
            in.texts[f] = line.substr(1);
        }
    }
    const setup::SerialCompileResult result = setup::CompileSerialTrigger(in);
    if (result.refused) {
        Trap(!result.words.empty() || !result.levels.empty());
    }
    for (const auto& [w, edit] : result.words) {
        Trap(w < 0 || w >= state::kTrigWords);
        for (const std::string& lane : edit.lanes) {
            Trap(lane.size() != kLaneChars);
            Trap(!std::all_of(lane.begin(), lane.end(), IsLaneChar));
        }
    }
    for (const auto& [level, edit] : result.levels) {
        Trap(level < 0 || level >= state::kTrigWords);
        Trap(edit.count && (*edit.count < 1 || *edit.count > setup::kMaxLevelCount));
        Trap(edit.word && (*edit.word < 1 || *edit.word > state::kTrigWords));
    }
    setup::ApplySerialProgram(result, t);
}

} // namespace fuzz
