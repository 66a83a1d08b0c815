// The smoothing filter that the capture loop runs over the analog rows after read-back.
#include "render/api/measure.h"
#include "render/smoothing.h"

#include <algorithm>
#include <array>

namespace outr5 {
namespace {

// Model codes whose rows A3 and A4 hold channels: the four-channel models and the first board of
// the eight-channel ones.
constexpr std::array<std::uint8_t, 8> kFourChannelModels = {29, 35, 39, 43, 46, 47, 49, 50};

} // namespace

void Filter(std::uint8_t* rowA1, std::uint8_t* rowA2, std::uint8_t* rowA3, std::uint8_t* rowA4,
            std::int32_t n, std::uint8_t modelCode, std::int32_t rowLen) noexcept {
    // Byte n + 1 is read, so n stops two bytes before the row's end.
    n = std::min(n, rowLen - 2);
    const bool fourChannels = std::find(kFourChannelModels.begin(), kFourChannelModels.end(),
                                        modelCode) != kFourChannelModels.end();
    const std::array<std::uint8_t*, 4> rows = {rowA1, rowA2, fourChannels ? rowA3 : nullptr,
                                               fourChannels ? rowA4 : nullptr};
    for (std::uint8_t* row : rows) {
        if (row != nullptr) {
            SmoothRow(row, n);
        }
    }
}

} // namespace outr5
