/*
 * Holds the sample-rate lists for each class and channel mode, together with the clock table that
 * their items point into. RateListItems and FindClockRow read these constant tables and answer a
 * number outside them with an empty span or none. FillDefaultTables copies the rate lists, and the
 * memory lists from MemListItems, into tables the caller owns, where they can then differ from the
 * constants.
 */
#include "app/model/rate_lists.h"

#include <array>

#include "app/model/memory_lists.h"

namespace model {

namespace {

// Normal list of classes A and C.
constexpr std::array<RateItem, 32> kNormalAC{{
    {1, 0, "20GSa(50ps)Rep."}, {1, 1, "10GSa(100ps)Rep."}, {1, 3, "5GSa(200ps)Rep."},
    {1, 5, "2GSa(500ps)Rep."}, {1, 6, "1GSa(1ns)Rep."},    {0, 8, "500MSa(2ns)"},
    {0, 11, "200MSa(5ns)"},    {0, 12, "100MSa(10ns)"},    {0, 13, "50MSa(20ns)"},
    {0, 14, "20MSa(50ns)"},    {0, 15, "10MSa(100ns)"},    {0, 16, "5MSa(200ns)"},
    {0, 17, "2MSa(500ns)"},    {0, 18, "1MSa(1us)"},       {0, 19, "500KSa(2us)"},
    {0, 21, "200KSa(5us)"},    {0, 23, "100KSa(10us)"},    {0, 25, "50KSa(20us)"},
    {0, 27, "20KSa(50us)"},    {0, 29, "10KSa(100us)"},    {0, 30, "5KSa(200us)"},
    {0, 31, "2KSa(500us)"},    {0, 32, "1KSa(1ms)"},       {0, 33, "500Sa(2ms)"},
    {0, 34, "200Sa(5ms)"},     {0, 35, "100Sa(10ms)"},     {0, 36, "50Sa(20ms)"},
    {0, 37, "20Sa(50ms)"},     {0, 38, "10Sa(100ms)"},     {0, 39, "5Sa(200ms)"},
    {0, 40, "2Sa(500ms)"},     {0, 41, "1Sa(1s)"},
}};

// Classes B and D differ from A and C in items 5 and 6 only.
constexpr std::array<RateItem, 32> WithFastEnd(std::string_view item5) {
    // Replacing two items in a copy keeps the length at 32 and the later items in their places.
    // Item 5 keeps clock index 8 but becomes a Rep. entry, and item 6 moves from index 11 to index
    // 10.
    std::array<RateItem, 32> list = kNormalAC;
    list[5] = {1, 8, item5};
    list[6] = {0, 10, "250MSa(4ns)"};
    return list;
}
// The texts for B and D differ in the final dot alone, which is why the two classes have separate
// lists.
constexpr std::array<RateItem, 32> kNormalB = WithFastEnd("500MSa(2ns)Rep");
constexpr std::array<RateItem, 32> kNormalD = WithFastEnd("500MSa(2ns)Rep.");

// The first number of an item is 1 for the Rep. entries and 0 for the others; the second is its
// index in kClockTable. Clock index 6 is a Rep. entry in the normal lists but not here.
constexpr std::array<RateItem, 13> kOneChannelAC{{
    {1, 0, "20GSa(50ps)Rep."},
    {1, 1, "10GSa(100ps)Rep."},
    {1, 3, "5GSa(200ps)Rep."},
    {1, 5, "2GSa(500ps)Rep."},
    {0, 6, "1GSa(1ns)"},
    {0, 9, "400MSa(2.5ns)"},
    {0, 10, "250MSa(4ns)"},
    {0, 12, "100MSa(10ns)"},
    {0, 13, "50MSa(20ns)"},
    {0, 14, "20MSa(50ns)"},
    {0, 15, "10MSa(100ns)"},
    {0, 16, "5MSa(200ns)"},
    {0, 17, "2MSa(500ns)"},
}};

// Unlike the list for A and C, this one keeps 1GSa as a Rep. entry, so 500MSa is the fastest
// without that mark. The text of that 1GSa item is all that differs between B and D.
constexpr std::array<RateItem, 9> OneChannelBD(std::string_view item4) {
    return {{
        {1, 0, "20GSa(50ps)Rep."},
        {1, 1, "10GSa(100ps)Rep."},
        {1, 3, "5GSa(200ps)Rep."},
        {1, 5, "2GSa(500ps)Rep."},
        {1, 6, item4},
        {0, 8, "500MSa(2ns)"},
        {0, 10, "250MSa(4ns)"},
        {0, 12, "100MSa(10ns)"},
        {0, 13, "50MSa(20ns)"},
    }};
}
constexpr std::array<RateItem, 9> kOneChannelB = OneChannelBD("1GSa(1ns)Rep");
constexpr std::array<RateItem, 9> kOneChannelD = OneChannelBD("1GSa(1ns)Rep.");

// The position is the number RateListOf computes, twice the class number plus 1 for one channel.
// The entries are spans, not copies, so classes A and C share the same arrays and a change to one
// list reaches both.
constexpr std::array<std::span<const RateItem>, state::kRateListCount> kRateLists{
    kNormalAC, kOneChannelAC, kNormalB, kOneChannelB,
    kNormalAC, kOneChannelAC, kNormalD, kOneChannelD,
};

// A row starts with the clock period in picoseconds, then gives the same period in ns, us or ms
// and the frequency in MHz, kHz or Hz. The units change after indexes 18 and 32, the same borders
// as in kFreqBands: index 18 has 1000 ns and index 19 has 2 us. FreqText depends on this match.
struct ClockEntry {
    // False marks an unused index, such as 20 or 22. Its place must be kept, because a row is
    // found by position and removing one would shift all later clocks.
    bool exists;
    ClockRow row;
};

// Index 6 carries its equivalent-time caption here; FindClockRow swaps in the real-time one.
constexpr std::array<ClockEntry, kLastClockIdx + 1> kClockTable{{
    {true, {50, 0.05, 20000, "20 Ghz(rep)"}},
    {true, {100, 0.1, 10000, "10 Ghz(rep)"}},
    {true, {125, 0.125, 8000, "8 Ghz(rep)"}},
    {true, {200, 0.2, 5000, "5 Ghz(rep)"}},
    {true, {250, 0.25, 4000, "4 Ghz(rep)"}},
    {true, {500, 0.5, 2000, "2 Ghz(rep)"}},
    {true, {1000, 1, 1000, "1 Ghz(rep)"}},
    {true, {1250, 1.25, 800, "800 Mhz"}},
    {true, {2000, 2, 500, "500 Mhz"}},
    {true, {2500, 2.5, 400, "400 Mhz"}},
    {true, {4000, 4, 250, "250 Mhz"}},
    {true, {5000, 5, 200, "200 Mhz"}},
    {true, {1e4, 10, 100, "100 Mhz"}},
    {true, {2e4, 20, 50, "50 Mhz"}},
    {true, {5e4, 50, 20, "20 Mhz"}},
    {true, {1e5, 100, 10, "10 Mhz"}},
    {true, {2e5, 200, 5, "5 Mhz"}},
    {true, {5e5, 500, 2, "2 Mhz"}},
    {true, {1e6, 1000, 1, "1 Mhz"}},
    {true, {2e6, 2, 500, "500 Khz"}},
    {false, {}},
    {true, {5e6, 5, 200, "200 Khz"}},
    {false, {}},
    {true, {1e7, 10, 100, "100 Khz"}},
    {false, {}},
    {true, {2e7, 20, 50, "50 Khz"}},
    {false, {}},
    {true, {5e7, 50, 20, "20 Khz"}},
    {false, {}},
    {true, {1e8, 100, 10, "10 Khz"}},
    {true, {2e8, 200, 5, "5 Khz"}},
    {true, {5e8, 500, 2, "2 Khz"}},
    {true, {1e9, 1000, 1, "1 Khz"}},
    {true, {2e9, 2, 500, "500 Hz"}},
    {true, {5e9, 5, 200, "200 Hz"}},
    {true, {1e10, 10, 100, "100 Hz"}},
    {true, {2e10, 20, 50, "50 Hz"}},
    {true, {5e10, 50, 20, "20 Hz"}},
    {true, {1e11, 100, 10, "10 Hz"}},
    {true, {2e11, 200, 5, "5 Hz"}},
    {true, {5e11, 500, 2, "2 Hz"}},
    {true, {1e12, 1000, 1, "1 Hz"}},
}};

constexpr int kOneGigaIdx = 6;
constexpr std::string_view kOneGigaRealTime = "1 Ghz";

} // namespace

std::span<const RateItem> RateListItems(int list) {
    if (list < 0 || list >= state::kRateListCount) {
        return {};
    }
    return kRateLists[static_cast<std::size_t>(list)];
}

std::optional<ClockRow> FindClockRow(int clockIdx, bool oneChannel, bool secondBank) {
    if (clockIdx < 0 || clockIdx > kLastClockIdx) {
        return std::nullopt;
    }
    const ClockEntry& entry = kClockTable[static_cast<std::size_t>(clockIdx)];
    // An index within the table can still be a gap, so 20 gives none just as -1 does.
    if (!entry.exists) {
        return std::nullopt;
    }
    // A copy, so that the caption change below does not reach the shared table.
    ClockRow row = entry.row;
    // Both flags are needed: with either one false, index 6 keeps its caption "1 Ghz(rep)". The
    // periods and the frequency are the same in both cases.
    if (clockIdx == kOneGigaIdx && oneChannel && secondBank) {
        row.caption = kOneGigaRealTime;
    }
    return row;
}

// Writes just as many entries as each list has; places beyond a list's end keep what they held
// before.
void FillDefaultTables(state::RateListTable& rates, state::MemListTable& memories) {
    for (int k = 0; k < state::kMemListCount; ++k) {
        const auto items = MemListItems(k);
        const auto list = static_cast<std::size_t>(k);
        // What is stored is the last valid index, not the number of items: a memory list of four
        // texts stores 3. An empty list would wrap to 255 in the byte, so every list needs at
        // least one item.
        memories.MemListCount[list] = static_cast<std::uint8_t>(items.size() - 1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            memories.MemListText[list][i] = items[i];
        }
    }
    for (int k = 0; k < state::kRateListCount; ++k) {
        const auto items = RateListItems(k);
        const auto list = static_cast<std::size_t>(k);
        // The last index again: 31 for the normal lists, 12 for one-channel A and C, and 8 for
        // one-channel B and D.
        rates.RateListCount[list] = static_cast<std::uint8_t>(items.size() - 1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Index, text and clock go into three parallel arrays, so the same list and item
            // numbers must be used for all three to describe one rate.
            rates.RateListIdx[list][i] = items[i].clockIdx;
            rates.RateListText[list][i] = items[i].text;
            rates.RateListClock[list][i] = items[i].clock;
        }
    }
}

} // namespace model
