#pragma once
// The capture buffer's row summaries that the views read at the wide zoom steps, kept from one
// painting to the next while their row keeps its version: ten views over one slot summarize
// each row once, and a drag repaints at what the pixels cost. A row handed out for writing (a
// capture into its slot, a loaded file, a math step) takes a new version and its summary is
// dropped; the summaries of the rows left alone, those of the other slots, are kept.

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

// The summary of row `row` of data slot `slot` of the capture buffer that a drawing at zoom
// step `step` over the samples [from, to) reads, its missing parts built now on this thread from
// the row's current version; none at the steps that read no summary, for a row the buffer does
// not have, nor to the first painting of a view (`painting`, a number of its own) that reads
// the row in this version.
HeldSummary SummaryFor(int row, int slot, int step, std::int64_t from, std::int64_t to,
                       std::int64_t painting);

// The blocks summarized from the rows of data slot `slot` since the program started; 0 for a
// slot the buffer never has.
std::int64_t SummarizedBlocks(int slot);

} // namespace views
