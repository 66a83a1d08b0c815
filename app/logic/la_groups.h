#pragma once
// The logic-analyzer group table: its defaults by hardware and channel mode, the default tracks
// of every timing view, and the record edits the set-up windows share.

#include <cstdint>
#include <string>

#include "app/model/state/program_state.h"

namespace logic {

inline constexpr int kGroupTracks = 30; // RowCode below 30 is a group, from 30 a channel
inline constexpr int kHeadTracks = 6;   // tracks 0..5 show groups by default
inline constexpr int kUserTable0 = 0;
inline constexpr std::uint8_t kBitZero = 48; // UserBits: the bit must be 0
inline constexpr std::uint8_t kBitOne = 49;  // the bit must be 1
inline constexpr std::uint8_t kBitAny = 0;   // don't care
inline constexpr std::uint8_t kBitEmpty = 255;
inline constexpr std::uint8_t kBlank = 32;

// Track t of a view shows a group.
inline bool IsGroupCode(int rowCode) {
    return rowCode < kGroupTracks;
}

// Group bases, widths and bit maps by hardware; sets RowCount (37, 9 or 13).
void InitLaGroupWidths();
// Every USER entry empty, three entries of USER0 preset.
void InitUserTables();
// Group and channel names, bases, the default state rows and track names, the search defaults.
void InitLaGroupFormats();
// Channel mode, enabled channels and the default tracks and state rows of every view.
void SetLaChannelWidth();

// The name of logic channel n as the defaults give it: "Chan LA" and the number.
std::string DefaultChannelName(int channel);

// Renames group g and every group track of every view that shows a group; then lays out the
// channel rows.
void RenameGroup(int g, const std::string& name);

} // namespace logic
