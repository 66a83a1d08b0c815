#include "app/views/row_summaries.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "app/model/state/program_state.h"

namespace views {

namespace {

// Summaries are built in chunks of this many blocks (64 Ki samples), as the views reach them.
constexpr std::int64_t kChunkBlocks = 2048;

struct Arrays {
    explicit Arrays(std::int64_t blocks)
        : min(Size(blocks)), max(Size(blocks)), bitsAnd(Size(blocks)), bitsOr(Size(blocks)),
          built(Size((blocks + kChunkBlocks - 1) / kChunkBlocks), false) {}
    static std::size_t Size(std::int64_t n) { return static_cast<std::size_t>(n); }

    std::vector<std::uint8_t> min;
    std::vector<std::uint8_t> max;
    std::vector<std::uint8_t> bitsAnd;
    std::vector<std::uint8_t> bitsOr;
    std::vector<bool> built; // per chunk
};

// A row read in its version `version`: the painting that first read it, and its summary once a
// second one has (none before, so that a row read once allocates nothing).
struct KeptRow {
    std::uint64_t version = 0;
    std::int64_t firstPainting = -1;
    std::shared_ptr<Arrays> arrays;
};

struct Kept {
    std::map<std::pair<int, int>, KeptRow> rows;                 // by (slot, row)
    std::array<std::int64_t, state::kMaxDataSlots> summarized{}; // blocks, by slot
};

Kept& TheKept() {
    static Kept kept;
    return kept;
}

bool StepReadsSummary(int step) {
    return step > outr5::kOneToOneStep && step <= outr5::kLastZoomStep &&
           outr5::kZoomFactor[static_cast<std::size_t>(step)] >= outr5::kSummaryMinFactor;
}

} // namespace

HeldSummary SummaryFor(int row, int slot, int step, std::int64_t from, std::int64_t to,
                       std::int64_t painting) {
    const state::DataBuffer& data = state::Program().data;
    const std::uint8_t* samples = state::RowForReading(data, row, slot);
    const std::size_t rowLen = data.geometry.SamplesPerRow();
    const auto blocks = static_cast<std::int64_t>(rowLen / outr5::kSummaryBlock);
    if (samples == nullptr || !StepReadsSummary(step) || blocks == 0) {
        return {};
    }
    Kept& kept = TheKept();
    KeptRow& read = kept.rows[{slot, row}];
    if (const std::uint64_t version = state::RowVersion(data, row, slot); read.version != version) {
        read = KeptRow{version, -1, nullptr};
    }
    // A row read by one painting per version costs one pass over it either way (its channels
    // stop at their first change); summarized, it would cost more. A second painting, another
    // view or the next step of a drag, is given the summary.
    if (read.firstPainting < 0) {
        read.firstPainting = painting;
    }
    if (read.firstPainting == painting) {
        return {};
    }
    if (!read.arrays) {
        read.arrays = std::make_shared<Arrays>(blocks);
    }
    Arrays& a = *read.arrays;
    const auto chunks = static_cast<std::int64_t>(a.built.size());
    const std::int64_t firstChunk =
        std::clamp<std::int64_t>(from / outr5::kSummaryBlock / kChunkBlocks, 0, chunks);
    const std::int64_t endChunk = std::clamp<std::int64_t>(
        (to / outr5::kSummaryBlock + kChunkBlocks) / kChunkBlocks, firstChunk, chunks);
    for (std::int64_t k = firstChunk; k < endChunk; ++k) {
        if (a.built[static_cast<std::size_t>(k)]) {
            continue;
        }
        const std::int64_t end = std::min(blocks, (k + 1) * kChunkBlocks);
        outr5::SummarizeRow(samples, static_cast<std::int32_t>(rowLen), k * kChunkBlocks, end,
                            a.min.data(), a.max.data(), a.bitsAnd.data(), a.bitsOr.data());
        a.built[static_cast<std::size_t>(k)] = true;
        kept.summarized[static_cast<std::size_t>(slot)] += end - k * kChunkBlocks;
    }
    return {read.arrays,
            {a.min.data(), a.max.data(), a.bitsAnd.data(), a.bitsOr.data(),
             firstChunk * kChunkBlocks, std::min(blocks, endChunk * kChunkBlocks)}};
}

std::int64_t SummarizedBlocks(int slot) {
    return slot >= 0 && slot < state::kMaxDataSlots
               ? TheKept().summarized[static_cast<std::size_t>(slot)]
               : 0;
}

} // namespace views
