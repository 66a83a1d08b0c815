// Model codes as the library derives them and the groupings its operations decide by.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace dsow3 {

inline constexpr uint8_t kNoInstrumentModel = 27; // the library's own code when none answered

inline constexpr std::array<uint8_t, 6> kFamilyA{34, 35, 45, 47, 49, 50};
inline constexpr std::array<uint8_t, 5> kFamilyB{38, 39, 44, 46, 48};
// Family B without 48: a clock path of their own.
inline constexpr std::array<uint8_t, 4> kClockGroupG{38, 39, 44, 46};
inline constexpr std::array<uint8_t, 4> kTwoChannelModels{34, 38, 44, 45};

// The model table: the status bits (1 set, 0 clear, kAny either) and the eight-channel probe
// that give each model code. Every combination matches one row.
inline constexpr int8_t kAny = -1;
struct ModelRow {
    int8_t family, memoryClass, fourChannel;
    bool probe;
    uint8_t code;
};
inline constexpr std::array<ModelRow, 11> kModelRows{{
    {1, 0, 0, false, 38},
    {1, 0, 1, false, 39},
    {1, 1, 0, false, 34},
    {1, 1, 1, false, 35},
    {1, 0, kAny, true, 48},
    {1, 1, kAny, true, 49},
    {0, 0, 0, false, 44},
    {0, 0, 1, false, 46},
    {0, 1, 0, false, 45},
    {0, 1, 1, false, 47},
    {0, kAny, kAny, true, 50},
}};

template <std::size_t N> constexpr bool IsIn(const std::array<uint8_t, N>& set, int code) {
    return std::find(set.begin(), set.end(), code) != set.end();
}

enum class Family : uint8_t { A, B };
constexpr std::optional<Family> FamilyOf(int modelCode) {
    if (IsIn(kFamilyA, modelCode))
        return Family::A;
    if (IsIn(kFamilyB, modelCode))
        return Family::B;
    return std::nullopt;
}
// A model the table derives belongs to a family: every operation decides by them.
static_assert(std::all_of(kModelRows.begin(), kModelRows.end(),
                          [](const ModelRow& row) { return FamilyOf(row.code).has_value(); }));

// One row of the equivalent-time table: the rates at which a family and interleave mode sample
// repetitively, with their interleave factor N, phase step s, segments needed and extra samples.
struct EquivalentTime {
    uint8_t rateIdx;
    uint8_t phases; // N
    uint8_t step;   // s
    uint8_t needed;
    uint16_t extra;
    uint8_t crossingsWanted;
};

struct EquivalentTimeSet {
    Family family;
    bool oneChannel;
    uint8_t phaseRange; // P = N x s
    std::array<EquivalentTime, 6> rates;
    uint8_t count;
};

inline constexpr std::array<EquivalentTimeSet, 4> kEquivalentTimeSets{{
    {Family::A,
     false,
     40,
     {{{0, 40, 1, 200, 1600, 255},
       {1, 20, 2, 80, 800, 160},
       {3, 10, 4, 40, 400, 80},
       {5, 4, 10, 20, 160, 40},
       {6, 2, 20, 20, 80, 40}}},
     5},
    {Family::B,
     false,
     80,
     {{{0, 80, 1, 250, 3200, 255},
       {1, 40, 2, 160, 1600, 255},
       {3, 20, 4, 80, 800, 160},
       {5, 8, 10, 40, 320, 80},
       {6, 4, 20, 20, 160, 40},
       {8, 2, 40, 10, 80, 40}}},
     6},
    {Family::A,
     true,
     20,
     {{{0, 20, 1, 250, 800, 255},
       {1, 10, 2, 100, 400, 200},
       {3, 5, 4, 60, 200, 100},
       {5, 2, 10, 20, 80, 40}}},
     4},
    // Family B in one-channel mode searches as many crossings as family A in normal mode.
    {Family::B,
     true,
     40,
     {{{0, 40, 1, 160, 1600, 255},
       {1, 20, 2, 80, 800, 160},
       {3, 10, 4, 40, 400, 80},
       {5, 4, 10, 20, 160, 40},
       {6, 2, 20, 10, 80, 40}}},
     5},
}};

// The equivalent-time row of a capture, or nothing for a real-time capture. RateIdx is taken as
// a byte, as the board does.
struct EquivalentTimeMatch {
    EquivalentTime rate;
    uint8_t phaseRange;
};
constexpr std::optional<EquivalentTimeMatch> FindEquivalentTime(int modelCode, bool oneChannel,
                                                                int rateIdx) {
    const std::optional<Family> family = FamilyOf(modelCode & 0xFF);
    if (!family)
        return std::nullopt;
    const int rate = rateIdx & 0xFF;
    for (const EquivalentTimeSet& set : kEquivalentTimeSets) {
        if (set.family != *family || set.oneChannel != oneChannel)
            continue;
        for (uint8_t n = 0; n < set.count; ++n)
            if (set.rates[n].rateIdx == rate)
                return EquivalentTimeMatch{set.rates[n], set.phaseRange};
    }
    return std::nullopt;
}
// A model the table derives belongs to a family: every operation decides by them.
static_assert(std::all_of(kModelRows.begin(), kModelRows.end(),
                          [](const ModelRow& row) { return FamilyOf(row.code).has_value(); }));

} // namespace dsow3
