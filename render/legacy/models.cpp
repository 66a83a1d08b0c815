/*
 * Answers, from constant tables and length steps, how a capture is sized and interleaved. Nothing
 * is stored, so results depend on the arguments alone. One-channel mode doubles the block lengths
 * and lets a second table override the normal equivalent-time rows.
 */
#include "render/legacy/models.h"

namespace outr5::legacy {

namespace {

struct EtRow {
    int32_t rateIdx;
    EtParams other, g2;
};
// Within a column factor times step is constant, 80 for `other` and 200 for `g2`, and the addition
// is 40 times the factor.
inline constexpr std::array<EtRow, 6> kNormalEt{{
    {0, {3200, 80, 1, 160}, {8000, 200, 1, 250}},
    {1, {1600, 40, 2, 160}, {4000, 100, 2, 250}},
    {3, {800, 20, 4, 80}, {2000, 50, 4, 200}},
    {5, {320, 8, 10, 32}, {800, 20, 10, 80}},
    {6, {160, 4, 20, 16}, {400, 10, 20, 40}},
    {8, {80, 2, 40, 8}, {200, 5, 40, 20}},
}};
// In one-channel mode these add their addition to the normal one and replace f, s and P.
inline constexpr std::array<EtRow, 5> kOneChannelEt{{
    {0, {2000, 50, 1, 200}, {4000, 100, 1, 200}},
    {1, {1000, 25, 2, 100}, {2000, 50, 2, 200}},
    {4, {400, 10, 5, 40}, {800, 20, 5, 80}},
    {5, {200, 5, 10, 20}, {400, 10, 10, 50}},
    {7, {80, 2, 25, 8}, {160, 4, 25, 32}},
}};

template <std::size_t N>
std::optional<EtParams> Find(const std::array<EtRow, N>& table, int32_t model, int32_t rateIdx) {
    for (const EtRow& row : table)
        if (row.rateIdx == rateIdx)
            return IsG2(model) ? row.g2 : row.other;
    return std::nullopt;
}

} // namespace

std::optional<EtParams> EquivalentTime(int32_t model, bool oneChannel, int32_t rateIdx) {
    std::optional<EtParams> normal = Find(kNormalEt, model, rateIdx);
    if (!oneChannel)
        return normal;
    std::optional<EtParams> one = Find(kOneChannelEt, model, rateIdx);
    if (!one)
        return normal;
    // For a model outside G2 at index 0 the addition becomes 2000 + 3200 = 5200; index 4 has no
    // normal row and keeps 400.
    if (normal)
        one->addition += normal->addition;
    return one;
}

int32_t CaptureBlockLength(int32_t recLen, int32_t model, bool oneChannel) {
    int32_t n = 1024;
    if (recLen > 1024)
        n = 8192;
    if (recLen > 8192)
        n = IsG2(model) ? 65536 : 131072;
    if (recLen > 131072)
        n = 262144;
    return oneChannel ? 2 * n : n;
}

// Its steps are not those of CaptureBlockLength: a record length of 100000 gives 8192 here.
int32_t PollBlockLength(int32_t recLen, bool oneChannel) {
    int32_t n = 1024;
    if (recLen > 1024)
        n = 8192;
    if (recLen > 131072)
        n = 131072;
    if (recLen > 262144)
        n = 262144;
    return oneChannel ? 2 * n : n;
}

int32_t ReadbackBlockLength(int32_t recLen, int32_t model, bool oneChannel) {
    // The capture's steps, then two deeper ones.
    int32_t n = CaptureBlockLength(recLen, model, false);
    if (recLen > 262144)
        n = 524288;
    if (recLen > 524288)
        n = 1048576;
    // The doubling is done once, here: the inner call was made with one-channel off.
    return oneChannel ? 2 * n : n;
}

} // namespace outr5::legacy
