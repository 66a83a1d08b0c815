/*
 * Fills the per-level trigger records from the edited trigger program. PrepareTriggerLevels has
 * the level counts limited, then walks the levels upwards: LevelWord finds a level's word, WordSrc
 * gives its source, and BuildLevelRow writes its characters and edge. Each level that qualifies
 * overwrites the trigger channel and CurLevel, so the order of the walk matters, and the
 * logic-group choice has to wait until the walk is over.
 */
#include "app/acquisition/trigger_levels.h"

#include <algorithm>

#include "app/setup/trigger_program.h"

namespace acquisition {

namespace {

constexpr std::int32_t kLvModeDelay = 1;
constexpr std::uint8_t kMaxSourceFourChannels = 3; // sources above it are the logic group
constexpr std::uint8_t kMaxSourceTwoChannels = 1;
constexpr std::uint8_t kCharOne = '1';
constexpr std::uint8_t kCharZero = '0';

} // namespace

int LevelWord(const state::TriggerProgram& program, int level) {
    // trigseq counts words from 1: a stored 1 gives word 0, and a stored 0 gives -1, no word.
    const std::int32_t w = program.trigseq[level] - 1;
    return w >= 0 && w < state::kTrigWords ? w : -1;
}

std::int32_t EdgeOf(const state::TriggerProgram& program, int level) {
    return program.LvEdge[level] != 0 ? 1 : 0;
}

void BuildLevelRow(state::TriggerProgram& program, int i, bool setEdge) {
    const bool inverted = program.WordNot[i] != 0;
    if (setEdge) {
        // The exclusive or swaps 0 and 1 only because EdgeOf returns nothing else.
        program.LvEdgeEff[i] = inverted ? EdgeOf(program, i) ^ 1 : EdgeOf(program, i);
    }
    const auto from = program.TrigBits.begin() + i * state::kTrigBitsPerWord;
    const auto to = program.LvBits.begin() + i * state::kTrigBitsPerWord;
    if (!inverted) {
        std::copy_n(from, state::kTrigBitsPerWord, to);
        return;
    }
    std::transform(from, from + state::kTrigBitsPerWord, to, [](std::uint8_t c) -> std::uint8_t {
        return c == kCharOne ? kCharZero : c == kCharZero ? kCharOne : c;
    });
}

void PrepareTriggerLevels(const TriggerLevelRecords& r) {
    state::TriggerProgram& p = r.program;
    setup::LimitLevelCounts(p, r.analogCount);
    r.trigger.TrigCh = 0;
    p.CurLevel = 0;
    for (int i = 0; i < state::kTrigWords; ++i) {
        const int w = LevelWord(p, i);
        // A level whose word or source lies outside the tables counts as a level without a word.
        const std::int32_t s = w >= 0 ? p.WordSrc[w] : -1;
        // A delay level leaves the channel, slope and CurLevel as earlier levels set them, even
        // when it names a word; its row is still built below.
        if (p.LvMode[i] != kLvModeDelay && s >= 0 && s < state::kLevelColumns) {
            r.trigger.TrigCh = static_cast<std::uint8_t>(s);
            p.LvVolt[i] = std::clamp(p.WordLevel[s][w], 0, kTriggerDacMax);
            r.channels.TrigSlop[s] = static_cast<std::uint8_t>(EdgeOf(p, i));
            p.CurLevel = i;
        }
        if (r.triggerLevelCount == kTwoLevelHardware && p.CurLevel > 1) {
            p.CurLevel = 1;
        }
        BuildLevelRow(p, i, true);
    }
    const std::uint8_t ch = r.trigger.TrigCh;
    // The limit depends on the model: source 2 stays 2 with four or eight analog channels but
    // becomes the logic group with two. TrigCh keeps the source itself in both cases.
    const bool logic =
        ((r.analogCount == 8 || r.analogCount == 4) && ch > kMaxSourceFourChannels) ||
        (r.analogCount == 2 && ch > kMaxSourceTwoChannels);
    r.trigger.TrigLogic = logic ? state::kTrigLogicGroup : ch;
}

void PrepareTriggerLevels() {
    state::ProgramState& p = state::Program();
    PrepareTriggerLevels(TriggerLevelRecords{p.trigProgram, p.trigger, p.channels,
                                             p.model.AnalogCount,
                                             p.driver.DsoState[dsow3::state::kTriggerLevelCount]});
}

} // namespace acquisition
