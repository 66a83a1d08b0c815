// The 34 arguments the three capture exports share, gathered once, and the rows a call works
// on: the caller's six rows, or at an equivalent-time index the six internal buffers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "render/legacy/context.h"
#include "render/legacy/front_end.h"

namespace outr5::legacy {

inline constexpr std::size_t kRowCount = 6;
// Rows 4 and 5 carry the logic rows 36 and 37 of the row table.
inline constexpr std::size_t kLogicRow = 4;
inline constexpr int kLogicEntry = 36;

// One row and the number of bytes that belong to it.
struct Row {
    uint8_t* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr && size > 0; }
};

struct CaptureArgs {
    std::array<Row, kRowCount> callerRows;
    int32_t recLen;
    int32_t depth;
    int32_t model;
    ChannelSettings channels;
    int32_t rateIdx;
    int32_t trigSource;
    const uint8_t* slopes;
    std::array<uint8_t, 8> t;
    uint8_t thresholds[4];
    int32_t trigPos;
    const int32_t* VOffDex;
    int32_t clockSrc;
    int32_t* adjust;
};

// The rows of this call: internal buffers at an equivalent-time index of the current mode,
// else the caller's rows.
std::array<Row, kRowCount> ChooseRows(Context& ctx, const CaptureArgs& args);
std::array<Row, kRowCount> InternalRows(Context& ctx);
// Whether the call's index is equivalent-time in the current mode.
bool IsEquivalentTime(Context& ctx, const CaptureArgs& args);

// Row of board position k (0..3), through the channel map; none for a channel without a row.
Row PositionRow(Context& ctx, const std::array<Row, kRowCount>& rows, int k);

// Writes the adjustment into entries 0..7 and 36..39 of the caller's array.
void WriteAdjustment(const CaptureArgs& args, int32_t value);

} // namespace outr5::legacy
