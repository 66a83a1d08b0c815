#pragma once
// The sample-rate and memory-length choice lists, filled once at start-up from the literal lists
// of app/model and constant afterwards.

#include <array>
#include <cstdint>
#include <string_view>

namespace state {

inline constexpr int kListCapacity = 51; // items 0..50 per list
inline constexpr int kRateListCount = 8; // A, A 1ch, B, B 1ch, C, C 1ch, D, D 1ch
inline constexpr int kMemListCount = 10;

struct RateListTable {
    // Element k is the highest item index of list k (item count minus one).
    std::array<std::uint8_t, kRateListCount> RateListCount{};
    std::array<std::array<std::uint8_t, kListCapacity>, kRateListCount> RateListClock{};
    std::array<std::array<std::uint8_t, kListCapacity>, kRateListCount> RateListIdx{};
    // Texts are views of the literal lists, which live for the whole run.
    std::array<std::array<std::string_view, kListCapacity>, kRateListCount> RateListText{};
};

struct MemListTable {
    std::array<std::uint8_t, kMemListCount> MemListCount{};
    std::array<std::array<std::string_view, kListCapacity>, kMemListCount> MemListText{};
};

} // namespace state
