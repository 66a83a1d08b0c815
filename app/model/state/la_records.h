#pragma once
// Logic-analyzer groups, state listing tables and the pattern generator's settings.

#include <array>
#include <cstdint>
#include <string>

namespace state {

inline constexpr int kLaGroups = 30;
inline constexpr int kUserTypes = 4;
inline constexpr int kUserEntries = 256;

struct LaGroupTable {
    std::array<std::string, kLaGroups> GrpName{};
    std::array<std::int32_t, kLaGroups> GrpBase{};     // 0 HEX, 1 DEC, 2 ASC, 3 BIN, 4..7 USER0..3
    std::array<std::int32_t, kLaGroups> GrpWidth{};    // width minus 1
    std::array<std::int32_t, kLaGroups * 32> GrpBit{}; // channel of bit b of group g at g*32+b
    std::array<std::array<std::int32_t, 31>, 10> StateGroup{}; // (view, state column 0..30)
    std::array<std::array<std::int32_t, 30>, 10> StateOn{};    // (view, state column 0..29)
    std::array<std::uint8_t, kUserTypes * kUserEntries * 24> UserBits{};
    std::array<std::array<std::string, kUserEntries>, kUserTypes> UserMnem{};
    std::array<std::uint8_t, kUserTypes * kUserEntries * 8> UserMnemBytes{};
    std::array<std::uint8_t, 521> ChanEnable{};
    std::array<std::uint8_t, 3600> StateVal{};
    std::array<std::uint8_t, 28800> StateBitText{};
    std::array<std::int32_t, 900> StateGrpMap{};
    std::array<std::int32_t, 17> StateColX{};
    std::array<std::int32_t, 32> CurGroup{}; // entry 0: the group shown in the Group Setup window
    std::int32_t CurMnem = 0;                // USER entry shown there
    std::array<std::string, kUserTypes * kUserEntries> UserPattern{}; // (t, m) at t*256+m
    std::array<std::string, 160> LaChanName{};
    std::int32_t EditView = 0; // timing view edited in the channel window
};

struct PatternState {
    std::array<std::uint8_t, 1> PodFlags{}; // element 0: pattern data waiting for download
};

} // namespace state
