#pragma once
// The ten memory-length lists and the record-depth steps.

#include <cstdint>
#include <span>
#include <string_view>

namespace model {

// Texts of memory list 0..9.
std::span<const std::string_view> MemListItems(int list);

inline constexpr int kBlockLen = 1024;
inline constexpr int kFirstDepthCode = 6; // depth list item i is record-depth code i + 6
inline constexpr std::int32_t kMaxFftLen = 131072;

struct DepthParams {
    std::int32_t RecLen;
    std::uint8_t Depth;
    std::uint8_t MemSel;
    std::int32_t DepthStep;
    std::int32_t page;      // LargeChange of the views' cursor and screen bars
    std::int32_t delayPage; // LargeChange of the trigger-delay bar
    std::int32_t FftLen;
};

// Values of a depth-list step (any step outside 0..3 gives the 8192-sample defaults) for a
// model, doubled in one-channel mode.
DepthParams DepthParamsFor(int step, std::uint8_t modelCode, bool oneChannel);

} // namespace model
