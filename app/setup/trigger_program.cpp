/*
 * Fills, clears, limits and translates the trigger program record, which the caller owns and
 * passes in. Lane texts are the source of the bit table: changing them here does not touch
 * TrigBits, so BuildTriggerBitTable has to run afterwards for the table to follow. The sequencer
 * functions find a level's word through trigseq, and the count limits build on that lookup
 * together with the word's source and the level's condition.
 */
#include "app/setup/trigger_program.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/text/conversions.h"

namespace setup {

namespace {

constexpr int kDefaultLevel = 110;
constexpr int kDefaultLevelColumns = 5; // columns 0..4: the four analog sources and the logic
constexpr int kDefaultUnit = 5;         // "500ns"
constexpr int kLanesPerBoard = 4;
constexpr int kChannelsPerBoard = 40; // ChanEnable stride of one board
constexpr int kChannelsPerLane = 8;

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

constexpr unsigned char kCaseBit = 0x20; // 'X' | 0x20 is 'x'; no other character gives 'x'

// The length must be exactly eight: an empty or longer text counts as a condition even if it holds
// nothing but X.
bool IsDontCareText(std::string_view lane) {
    return lane.size() == kLaneChars && std::all_of(lane.begin(), lane.end(), [](char c) {
               return (static_cast<unsigned char>(c) | kCaseBit) == 'x';
           });
}

std::uint8_t BitCode(char c) {
    return c == '1' ? kBitHigh : c == '0' ? kBitLow : kBitAny;
}

// Delay is left out, so a Delay level keeps the 4095 limit even when it names a logic word.
bool WaitsForWord(int mode) {
    return mode == kLvModeEvent || mode == kLvModePulseShorter || mode == kLvModePulseLonger;
}

} // namespace

void SetTriggerProgramDefaults(state::TriggerProgram& t) {
    std::fill(t.trigword.begin(), t.trigword.end(), std::string(kLaneDontCare));
    t.WordSrc.fill(0);
    for (int c = 0; c < state::kLevelColumns; ++c) {
        t.WordLevel[At(c)].fill(c < kDefaultLevelColumns ? kDefaultLevel : 0);
    }
    // Copies the levels just set into both banks, so it has to follow the loop above.
    t.WordLevelSave.fill(t.WordLevel);
    t.WordNot.fill(0);
    t.LvMode.fill(kLvModeEvent);
    t.LvEdge.fill(0);
    t.LvCount.fill(kCountMin);
    t.LvUnit.fill(kDefaultUnit);
    t.LvElse.fill(0);
    t.trigseq.fill(0);
    // trigseq holds the word number plus one, because 0 means that the level names no word; 1 is
    // Word0.
    t.trigseq[0] = 1;
    t.CurWord = 0;
    t.Triglevelcount = 0;
}

bool IsLogicWordSource(int source, int analogCount) {
    return source >= (analogCount == 2 ? kTwoChannelLogicWordSource : kLogicWordSource);
}

int WordOfLevel(const state::TriggerProgram& t, int level) {
    if (level < 0 || level >= state::kTrigWords) {
        return -1;
    }
    // An entry of 0 becomes -1 here, and the range check also turns down entries past the last
    // word.
    const int w = t.trigseq[At(level)] - 1;
    return w >= 0 && w < state::kTrigWords ? w : -1;
}

// Scans the whole table, as levels without a word may lie between used ones. A result of 0 can
// mean either level 0 or no match.
int LastTriggerLevel(const state::TriggerProgram& t) {
    int last = 0;
    for (int i = 0; i < state::kTrigWords; ++i) {
        if (t.trigseq[At(i)] != 0 && t.LvMode[At(i)] != kLvModeDelay) {
            last = i;
        }
    }
    return last;
}

std::uint8_t LaneBit(std::string_view lane, int bit) {
    // The text reads from bit 7 on the left to bit 0 on the right. A one-character text "1"
    // therefore sets bit 7, and bits 0 to 6 fall past its end and become don't-care.
    const std::size_t i = At(kLaneChars - 1 - bit);
    return i < lane.size() ? BitCode(lane[i]) : kBitAny;
}

void BuildTriggerBitTable(state::TriggerProgram& t, std::span<const std::uint8_t> chanEnable) {
    std::array<bool, state::kTrigLanes> present{};
    for (int lane = 0; lane < state::kTrigLanes; ++lane) {
        const int board = lane / kLanesPerBoard;
        // Lane 5 is the second lane of board 1: 40 * 1 + 8 * 1 = entry 48. An entry beyond the end
        // of the map makes the lane absent.
        const std::size_t e =
            At(kChannelsPerBoard * board + kChannelsPerLane * (lane % kLanesPerBoard));
        present[At(lane)] = e < chanEnable.size() && chanEnable[e] != 0;
    }
    // Stays 1 only if every present lane is eight don't-cares; the first other text sets it to 0
    // for the whole table.
    t.TrigTableBuilt = 1;
    for (int w = 0; w < state::kTrigWords; ++w) {
        std::uint8_t* row = t.TrigBits.data() + At(w * state::kTrigBitsPerWord);
        for (int lane = 0; lane < state::kTrigLanes; ++lane) {
            std::uint8_t* bits = row + At(lane * kChannelsPerLane);
            if (!present[At(lane)]) {
                std::fill_n(bits, kChannelsPerLane, kBitAny);
                continue;
            }
            const std::string& text = t.trigword[At(w * state::kTrigLanes + lane)];
            // Once one lane holds a condition, the others need not be looked at for it.
            if (t.TrigTableBuilt == 1 && !IsDontCareText(text)) {
                t.TrigTableBuilt = 0;
            }
            // With eight characters or more the index is always in range, so the bytes are
            // converted directly; shorter texts go through LaneBit, which checks it.
            if (text.size() >= At(kLaneChars)) {
                for (int b = 0; b < kChannelsPerLane; ++b) {
                    bits[b] = BitCode(text[At(kLaneChars - 1 - b)]);
                }
            } else {
                for (int b = 0; b < kChannelsPerLane; ++b) {
                    bits[b] = LaneBit(text, b);
                }
            }
        }
    }
}

void ClearTriggerRecord(state::TriggerProgram& t) {
    std::fill(t.trigword.begin(), t.trigword.end(), std::string(kLaneDontCare));
    for (int i = 0; i < state::kTrigWords; ++i) {
        t.LvMode[At(i)] = kLvModeEvent;
        t.LvEdge[At(i)] = 0;
        t.trigseq[At(i)] = 0;
        t.LvCount[At(i)] = kCountMin;
        t.LvElse[At(i)] = 0;
    }
    t.trigseq[0] = 1;
}

void SwapLevelBanks(state::TriggerProgram& t, int from, int to) {
    // The current levels are saved before the load overwrites them. When both boards are the same,
    // the levels come back unchanged.
    t.WordLevelSave[from == 0 ? 0 : 1] = t.WordLevel;
    t.WordLevel = t.WordLevelSave[to == 0 ? 0 : 1];
}

std::int32_t CountOfText(std::string_view text) {
    const double x = tk::RoundHalfEven(tk::Val(text));
    // The negated comparison also sends a NaN to 1. Both limits are tested before the cast, so a
    // huge number never reaches the integer conversion.
    if (!(x >= kCountMin)) {
        return kCountMin;
    }
    return x > kCountMax ? kCountMax : static_cast<std::int32_t>(x);
}

std::int32_t CountLimit(const state::TriggerProgram& t, int level, int analogCount) {
    const int w = WordOfLevel(t, level);
    const bool logicWord = w >= 0 && IsLogicWordSource(t.WordSrc[At(w)], analogCount);
    // For a level outside the table w is -1, and the short circuit keeps LvMode from being indexed
    // with it.
    return logicWord && WaitsForWord(t.LvMode[At(level)]) ? kLogicCountMax : kCountMax;
}

bool LimitLevelCounts(state::TriggerProgram& t, int analogCount) {
    bool changed = false;
    for (int i = 0; i < state::kTrigWords; ++i) {
        std::int32_t& count = t.LvCount[At(i)];
        // A count of 100 on an Event level with a logic word becomes 63; a count of 0 becomes 1.
        const std::int32_t limited = std::clamp(count, kCountMin, CountLimit(t, i, analogCount));
        changed = changed || limited != count;
        count = limited;
    }
    return changed;
}

} // namespace setup
