/*
 * Holds the memory-length texts and works out the record settings of a depth step. DepthParamsFor
 * takes a row from StepRowFor, which looks at the model for the deepest step alone, and turns its
 * blocks into samples for the channel mode.
 */
#include "app/model/memory_lists.h"

#include <algorithm>
#include <array>

#include "app/model/state/list_tables.h"

namespace model {

namespace {

using MemList = std::array<std::string_view, 4>;

// The lists stand in pairs, normal then one-channel, and MemListOf counts on this order.
constexpr std::array<MemList, state::kMemListCount> kMemLists{{
    {"1 k", "16 k", "128 k", "4 mega"},
    {"2 k", "32 k", "256 k", "8 mega"},
    {"1 k", "16 k", "128 k", "1 mega"},
    {"2 k", "32 k", "256 k", "2 mega"},
    {"1 k", "16 k", "128 k", "512k"},
    {"2 k", "32 k", "256 k", "1 mega"},
    {"1 k", "16 k", "128 k", "1 mega"},
    {"2 k", "32 k", "256 k", "2 mega"},
    {"1 k", "16 k", "128 k", "512k"},
    {"2 k", "32 k", "256 k", "1 mega"},
}};

struct StepRow {
    std::int32_t recBlocks;
    std::uint8_t depth;
    std::uint8_t memSel;
    std::int32_t depthStep;
    std::int32_t page;
};

constexpr StepRow kNoValidStep{8, 7, 7, 2, 4};
constexpr std::array<StepRow, 4> kSteps{{
    {1, 6, 5, 2, 8},
    {16, 7, 7, 16, 32},
    {128, 8, 11, 256, 64},
    {256, 9, 12, 512, 32}, // the deepest step of models without a row below
}};

struct DeepStepRow {
    std::array<std::uint8_t, 5> models; // 0 pads the list
    StepRow row;
};

constexpr std::array<DeepStepRow, 3> kDeepSteps{{
    {{38, 39, 0, 0, 0}, {512, 9, 13, 1024, 32 * 64}},
    {{34, 35, 49, 0, 0}, {1024, 9, 14, 2048, 32 * 64}},
    {{44, 45, 46, 47, 50}, {4096, 9, 14, 512, 32 * 128}},
}};

constexpr int kDeepStep = 3;
constexpr std::int32_t kDelayPage = 10240;
constexpr std::int32_t kDelayPageOneChannel = 20480;

StepRow StepRowFor(int step, std::uint8_t modelCode) {
    if (step < 0 || step > kDeepStep) {
        return kNoValidStep;
    }
    // Code 0 is kept out of the search because 0 pads the model lists and would match the first
    // row. A model found in no row falls through to the last entry of kSteps.
    if (step == kDeepStep && modelCode != 0) {
        for (const DeepStepRow& deep : kDeepSteps) {
            if (std::find(deep.models.begin(), deep.models.end(), modelCode) != deep.models.end()) {
                return deep.row;
            }
        }
    }
    return kSteps[static_cast<std::size_t>(step)];
}

} // namespace

std::span<const std::string_view> MemListItems(int list) {
    if (list < 0 || list >= state::kMemListCount) {
        return {};
    }
    return kMemLists[static_cast<std::size_t>(list)];
}

DepthParams DepthParamsFor(int step, std::uint8_t modelCode, bool oneChannel) {
    const StepRow row = StepRowFor(step, modelCode);
    DepthParams p{};
    // Model 44 at step 3 has 4096 blocks, which makes 4194304 samples, or 8388608 with one
    // channel. A model without its own row gets 256 blocks, or 262144 samples, at that step.
    p.RecLen = row.recBlocks * kBlockLen * (oneChannel ? 2 : 1);
    p.Depth = row.depth;
    p.MemSel = row.memSel;
    p.DepthStep = row.depthStep;
    p.page = row.page;
    p.delayPage = oneChannel ? kDelayPageOneChannel : kDelayPage;
    // Taken from the length after doubling: step 1 passes its 16384 samples on unchanged, step 2
    // just reaches the limit in normal mode, and step 3 is cut to it.
    p.FftLen = std::min(p.RecLen, kMaxFftLen);
    return p;
}

} // namespace model
