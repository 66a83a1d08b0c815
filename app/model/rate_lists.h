#pragma once
// The eight sample-rate lists and the sample-clock table.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/model/state/list_tables.h"

namespace model {

struct RateItem {
    std::uint8_t clock;    // 1 equivalent-time ("Rep" items), 0 real-time
    std::uint8_t clockIdx; // sample-clock index 0..41
    std::string_view text;
};

// Items of rate list 0..7 (A, A one-channel, B, B one-channel, C, ..., D one-channel).
std::span<const RateItem> RateListItems(int list);

struct ClockRow {
    double periodPs;
    double smpPeriod; // ns for 0..18, us for 19..32, ms for 33..41
    double smpRate;   // MHz, kHz or Hz in the same bands
    std::string_view caption;
};

inline constexpr int kLastClockIdx = 41;

// Row of a sample-clock index; none for 20, 22, 24, 26, 28 and indexes beyond 41.
// Index 6 is real-time "1 Ghz" only in one-channel mode on hardware with the second bank.
std::optional<ClockRow> FindClockRow(int clockIdx, bool oneChannel, bool secondBank);

// Fills both choice-list tables from the literal lists; items beyond a list's count stay empty.
void FillDefaultTables(state::RateListTable& rates, state::MemListTable& memories);

} // namespace model
