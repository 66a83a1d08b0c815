#include "app/routines/views/parallel_paint.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <memory>
#include <vector>

#include "app/mainwindow/open_views.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/paint_view.h"
#include "app/views/form1.h"
#include "app/views/paint_workers.h"

namespace views {

namespace {

// Below 5 samples a pixel ten views painted side by side on four cores took as long as painted
// one after the other, at two to three times the processor time (bench_view_refresh).
constexpr std::int32_t kSideBySideMinFactor = 5;

// What the views painted side by side drew into their own work areas.
struct SideBySide {
    bool on = false;
    std::array<std::unique_ptr<outr5::DrawWork>, state::kMaxViews> work;
    std::array<std::bitset<outr5::kTraceSlices>, state::kMaxViews> traces;
    std::array<bool, state::kMaxViews> decimated{};
    std::vector<int> order; // views in the order they first drew a trace
    std::array<std::int64_t, state::kMaxViews> samplesRead{};
};

SideBySide& Current() {
    static SideBySide s;
    return s;
}

std::uint8_t* Slice(outr5::DrawWork& work, int k) {
    return work.data() + static_cast<std::ptrdiff_t>(outr5::kSliceBytes) * k;
}

// Each slice back from the last view that drew into it, the maxima from the last view that
// drew at a decimating step: what the views drawn in order leave there. (Bytes past what that
// view drew keep what they held before the painting; in order, a wider view drawn before it
// would have left its own there.)
void PutBackWork(SideBySide& s) {
    outr5::DrawWork& shared = state::Program().data.DrawWork;
    int lastDecimated = -1;
    for (int v : s.order) {
        const auto vi = static_cast<std::size_t>(v);
        for (int k = 0; k < outr5::kTraceSlices; ++k) {
            if (s.traces[vi].test(static_cast<std::size_t>(k))) {
                std::memcpy(Slice(shared, k), Slice(*s.work[vi], k), outr5::kSliceBytes);
            }
        }
        if (s.decimated[vi]) {
            lastDecimated = v;
        }
    }
    if (lastDecimated >= 0) {
        outr5::DrawWork& from = *s.work[static_cast<std::size_t>(lastDecimated)];
        std::memcpy(Slice(shared, outr5::kMaximaSlice), Slice(from, outr5::kMaximaSlice),
                    outr5::kSliceBytes);
    }
}

// Holds the boxes deferred and the work areas apart for the span of one painting; its end
// (also when the painting is left by an exception) ends every box's deferral.
class DeferredBoxes {
  public:
    struct Box {
        int view;
        tk::PictureBox* box;
    };
    explicit DeferredBoxes(std::vector<Box> boxes) : boxes_(std::move(boxes)) {
        SideBySide& s = Current();
        s.on = true;
        s.order.clear();
        s.traces = {};
        s.decimated = {};
        s.samplesRead = {};
        for (const Box& b : boxes_) {
            b.box->BeginDeferred();
        }
    }
    ~DeferredBoxes() {
        Current().on = false;
        for (const Box& b : boxes_) {
            b.box->EndDeferred();
        }
    }
    DeferredBoxes(const DeferredBoxes&) = delete;
    DeferredBoxes& operator=(const DeferredBoxes&) = delete;

    // The longest paintings first, so that none of them starts when the others are done.
    void Run() {
        const SideBySide& s = Current();
        std::vector<Box> longestFirst = boxes_;
        std::stable_sort(longestFirst.begin(), longestFirst.end(), [&](const Box& a, const Box& b) {
            return s.samplesRead[static_cast<std::size_t>(a.view)] >
                   s.samplesRead[static_cast<std::size_t>(b.view)];
        });
        RunOnCores(static_cast<int>(longestFirst.size()),
                   [&](int i) { longestFirst[static_cast<std::size_t>(i)].box->RunDeferred(); });
        PutBackWork(Current());
    }

  private:
    std::vector<Box> boxes_;
};

// Whether two open views or more are at a step of kSideBySideMinFactor samples a pixel or more.
bool ViewsShareEnoughWork() {
    const state::ProgramState& p = state::Program();
    int wide = 0;
    model::ForEachOpenView([&](int v, form1&) {
        const int step = p.views.Zoom[static_cast<std::size_t>(v)];
        if (step > outr5::kOneToOneStep && step <= outr5::kLastZoomStep &&
            outr5::kZoomFactor[static_cast<std::size_t>(step)] >= kSideBySideMinFactor) {
            ++wide;
        }
    });
    return wide >= 2;
}

} // namespace

void PaintViewsSideBySide(const std::function<void()>& paintViews) {
    std::vector<DeferredBoxes::Box> boxes;
    if (!Current().on && !PaintingReadsItsDrawing() && ViewsShareEnoughWork()) {
        model::ForEachOpenView([&](int v, form1& w) { boxes.push_back({v, &w.Picture1}); });
    }
    if (boxes.size() < 2) {
        paintViews();
        return;
    }
    DeferredBoxes deferred(std::move(boxes));
    paintViews();
    deferred.Run();
}

void NoteSamplesRead(int v, std::int64_t samples) {
    SideBySide& s = Current();
    if (s.on && v >= 0 && v < state::kMaxViews) {
        s.samplesRead[static_cast<std::size_t>(v)] += samples;
    }
}

outr5::DrawWork& TraceWork(int v, int trace, int step) {
    outr5::DrawWork& shared = state::Program().data.DrawWork;
    SideBySide& s = Current();
    if (!s.on || v < 0 || v >= state::kMaxViews || trace < 0 || trace >= outr5::kTraceSlices) {
        return shared;
    }
    const auto vi = static_cast<std::size_t>(v);
    if (std::find(s.order.begin(), s.order.end(), v) == s.order.end()) {
        if (!s.work[vi]) {
            s.work[vi] = std::make_unique<outr5::DrawWork>();
        }
        *s.work[vi] = shared;
        s.order.push_back(v);
    }
    s.traces[vi].set(static_cast<std::size_t>(trace));
    if (step > outr5::kOneToOneStep && step <= outr5::kLastZoomStep) {
        s.decimated[vi] = true;
    }
    return *s.work[vi];
}

} // namespace views
