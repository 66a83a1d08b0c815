#pragma once
// Logic-analyzer groups, state listing tables and the pattern generator's settings.

#include <array>
#include <cstdint>
#include <string>

namespace state {

inline constexpr int kLaGroups = 30;
inline constexpr int kUserTypes = 4;
inline constexpr int kUserEntries = 256;
inline constexpr int kUserPatternChars = 24; // bits 23..0 of a USER pattern
inline constexpr int kUserMnemChars = 8;     // printed bytes of a mnemonic
inline constexpr int kLaChannelNames = 160;
inline constexpr int kStateRowsShown = 16; // state rows 0..15 of a view are edited and drawn

struct LaGroupTable {
    std::array<std::string, kLaGroups> GrpName{};
    std::array<std::int32_t, kLaGroups> GrpBase{};     // 0 HEX, 1 DEC, 2 ASC, 3 BIN, 4..7 USER0..3
    std::array<std::int32_t, kLaGroups> GrpWidth{};    // width minus 1
    std::array<std::int32_t, kLaGroups * 32> GrpBit{}; // channel of bit b of group g at g*32+b
    std::array<std::int32_t, 32> CurGroup{};           // entry 0: group shown for editing
    std::array<std::array<std::int32_t, 31>, 10> StateGroup{}; // (view, state column 0..30)
    std::array<std::array<std::int32_t, 30>, 10> StateOn{};    // (view, state column 0..29)
    // USER tables: the pattern as typed (bit 23 first), one code per bit at
    // t*6144+m*24+b (48 must be 0, 49 must be 1, 0 don't care, 255 empty), the mnemonic as
    // typed and its 8 printed bytes (Windows-1252 codes, blank-padded) at t*2048+m*8.
    std::array<std::array<std::string, kUserEntries>, kUserTypes> UserPattern{};
    std::array<std::uint8_t, kUserTypes * kUserEntries * kUserPatternChars> UserBits{};
    std::array<std::array<std::string, kUserEntries>, kUserTypes> UserMnem{};
    std::array<std::uint8_t, kUserTypes * kUserEntries * kUserMnemChars> UserMnemBytes{};
    std::int32_t CurMnem = 0;  // USER entry shown for editing
    std::int32_t EditView = 0; // timing view edited in the track window
    std::int32_t EditChan = 0; // logic channel whose name the track window edits
    std::array<std::string, kLaChannelNames> LaChanName{};
    std::array<std::uint8_t, 521> ChanEnable{}; // 1 = logic channel enabled; 0..167 maintained
    std::array<std::uint8_t, 3600> StateVal{};
    std::array<std::uint8_t, 28800> StateBitText{};
    std::array<std::int32_t, 900> StateGrpMap{};
    std::array<std::int32_t, 17> StateColX{};
};

inline constexpr int kPodFlagCount = 11;
inline constexpr int kPodLevelEditCount = 61; // as v_tshd: 3b + k thresholds, 30 + b output levels

// The pod window's and the pattern editor's settings; the editor's start values are those of a
// fresh program.
struct PatternState {
    std::array<std::uint8_t, kPodFlagCount> PodFlags{}; // element 0: pattern waiting for download
    std::array<std::int32_t, kPodLevelEditCount> PodLevelEdit{}; // the pod window's working levels
    std::int32_t PatParam = 6;                 // track of channel 0 in the views' track table
    std::int32_t PatAddr = 0;                  // first sample address shown
    std::int32_t PatChan = 0;                  // channel edited
    std::int32_t PatCopyTo = 1;                // destination channel of "Copy"
    std::array<std::int32_t, 2> PatMode{1, 0}; // "1 Channel (binary)", "8 Channel (hex)" chosen
};

} // namespace state
