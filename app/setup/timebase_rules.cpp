/*
 * Small rules that turn a list position, channel count or mode flag into a value or a constant
 * table entry. They depend only on their arguments and the constants here, so call order does not
 * matter.
 */
#include "app/setup/timebase_rules.h"

#include <algorithm>
#include <array>

namespace setup {

namespace {

constexpr int kNoSelectionRate = 11;

struct FftCap {
    int depthIndex;
    int lastPoints;
};
constexpr std::array<FftCap, 2> kFftCaps{{{0, 2}, {1, 5}}}; // "1024", "8192"

constexpr DelayMode kNormalDelay{16777216, "Trigger Delay Scroll(tolerance 10 clock)", 512, 28};
constexpr DelayMode kOneChannelDelay{33554432, "Trigger Delay Scroll(tolerance 20 clock)", 1024,
                                     60};

struct TraceBoxRule {
    int box;
    int fewestChannels; // shown from this channel count on
};
constexpr std::array<TraceBoxRule, 4> kTraceBoxRules{{{1, 2}, {3, 4}, {5, 8}, {7, 8}}};

} // namespace

std::uint8_t StoredRateIndex(int listIndex, int barMax) {
    const int index = listIndex < 0 ? kNoSelectionRate : listIndex;
    // With no selection and barMax 8 the result is 8. The clamp keeps the narrowing to a byte from
    // wrapping; a negative barMax gives 0.
    return static_cast<std::uint8_t>(std::clamp(std::min(index, barMax), 0, 255));
}

int CappedFftPoints(int depthIndex, int points) {
    for (const FftCap& cap : kFftCaps) {
        if (cap.depthIndex == depthIndex) {
            // Depth index 0 with points 5 gives 2; a depth without a cap passes points through.
            return std::min(points, cap.lastPoints);
        }
    }
    return points;
}

const DelayMode& DelayModeOf(bool oneChannel) {
    return oneChannel ? kOneChannelDelay : kNormalDelay;
}

int OneChannelSource(int sourceItem) {
    // Items 1 and 3 fall back to 0 and 2; other values pass unchanged.
    return sourceItem == 1 || sourceItem == 3 ? sourceItem - 1 : sourceItem;
}

bool PairedTraceBoxShown(int box, int analogCount) {
    for (const TraceBoxRule& rule : kTraceBoxRules) {
        if (rule.box == box) {
            // Box 3 shows with 4 channels but not with 2; a box without a rule stays hidden.
            return analogCount >= rule.fewestChannels;
        }
    }
    return false;
}

} // namespace setup
