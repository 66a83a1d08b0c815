#pragma once
// The trigger program's whole-record operations, without controls: defaults, the bit table the
// capture drivers read, the current level, the level banks of the two trigger boards and the
// limits of the sequencer counts.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/model/state/trigger_records.h"

namespace setup {

// Level conditions (LvMode).
inline constexpr int kLvModeEvent = 0;
inline constexpr int kLvModeDelay = 1;
inline constexpr int kLvModePulseShorter = 2;
inline constexpr int kLvModePulseLonger = 3;

// The word source of the logic analyzer: 4, and 2 on two-channel models, whose lists have no
// A3 and A4. A source at or above it is a logic word whatever number stands there.
inline constexpr int kLogicWordSource = 4;
inline constexpr int kTwoChannelLogicWordSource = 2;
inline constexpr int kAnalogWordSources = 4; // 0..3 name A1..A4 (B1A1..B1A4 on the second board)

// Sequencer counts the hardware takes: 12 bits of count, 6 of them for a logic word, whose
// other bits carry the channel mask.
inline constexpr int kCountMin = 1;
inline constexpr int kCountMax = 4095;
inline constexpr int kLogicCountMax = 63;

inline constexpr char kLaneDontCare[] = "XXXXXXXX";
inline constexpr int kLaneChars = 8;

// Bytes of the bit table.
inline constexpr std::uint8_t kBitHigh = 0x31;
inline constexpr std::uint8_t kBitLow = 0x30;
inline constexpr std::uint8_t kBitAny = 0x78;

// The start-up values: every lane don't-care, level 110 in columns 0..4 (both banks too), every
// level Event/Enter with count 1 and unit "500ns", level 0 naming Word0.
void SetTriggerProgramDefaults(state::TriggerProgram& t);

bool IsLogicWordSource(int source, int analogCount);

// The word of sequencer level `level` (0..511), or -1 when it names none or a word outside the
// table.
int WordOfLevel(const state::TriggerProgram& t, int level);

// The current level: the last level with a word and a condition other than Delay, 0 when none.
int LastTriggerLevel(const state::TriggerProgram& t);

// Byte of channel bit `bit` (0..7) of a lane text: character 8 - bit (1-based) read on its own,
// exactly "1" or "0"; a missing or any other character is don't-care. Characters past the
// eighth are never read.
std::uint8_t LaneBit(std::string_view lane, int bit);

// Rebuilds TrigBits and TrigTableBuilt from the lane texts. A lane is present when the channel
// map enables its group's first channel (ChanEnable(40 (board - 1) + 8 k)); an absent lane is
// don't-care whatever its text and leaves TrigTableBuilt alone.
void BuildTriggerBitTable(state::TriggerProgram& t, std::span<const std::uint8_t> chanEnable);

// The record part of clearing the trigger: every lane don't-care, every level Event/Enter
// without a word or else flag and with count 1, level 0 naming Word0. Units, AND/OR, word
// sources and levels stay.
void ClearTriggerRecord(state::TriggerProgram& t);

// Moves WordLevel into the bank of board `from` and loads it from the bank of board `to`
// (0 first board, any other value the second).
void SwapLevelBanks(state::TriggerProgram& t, int from, int to);

// The count a typed count text stands for: its leading number, rounded halves to even, held at
// 1..4095 (below 1, also for text that is no number, it is 1).
std::int32_t CountOfText(std::string_view text);

// The largest count level `level` takes: 63 when its word is a logic word and the level waits
// for that word (Event or a pulse width), else 4095.
std::int32_t CountLimit(const state::TriggerProgram& t, int level, int analogCount);

// Holds every level's count at 1..CountLimit. Returns true when a count changed.
bool LimitLevelCounts(state::TriggerProgram& t, int analogCount);

} // namespace setup
