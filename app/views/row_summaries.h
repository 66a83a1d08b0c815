#pragma once
// The capture buffer's row summaries that the views read at the wide zoom steps, kept from one
// painting to the next while the buffer keeps its version: ten views over one slot summarize
// each row once, and a drag repaints at what the pixels cost. Any write to the buffer (a
// capture, a loaded file, a math step) gives it a new version, and every summary is dropped.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "render/api/drawing.h"

namespace views {

// A summary as a queued drawing holds it: its arrays live as long as the holder does, even when
// the buffer is written and the kept summaries are dropped meanwhile.
struct HeldSummary {
    std::shared_ptr<const void> arrays;
    outr5::RowSummary summary;

    const outr5::RowSummary* get() const { return arrays ? &summary : nullptr; }
};

// The summary of `row`, a row of the capture buffer of `rowLen` samples, that a drawing at zoom
// step `step` over the samples [from, to) reads, its missing parts built now on this thread from
// the buffer's current version; none at the steps that read no summary, nor to the first
// painting of a view (`painting`, a number of its own) that reads the row in this version.
HeldSummary SummaryFor(const std::uint8_t* row, std::size_t rowLen, int step, std::int64_t from,
                       std::int64_t to, std::int64_t painting);

// The blocks summarized since the program started.
std::int64_t SummarizedBlocks();

} // namespace views
