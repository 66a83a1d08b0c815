#include "render/legacy/capture_args.h"

#include "render/legacy/models.h"

namespace outr5::legacy {

namespace {
inline constexpr std::size_t kAnalogRows = 4;
inline constexpr std::array<std::size_t, 4> kLogicEntries{36, 37, 38, 39};
} // namespace

bool IsEquivalentTime(Context& ctx, const CaptureArgs& args) {
    return EquivalentTime(args.model, ctx.OneChannel(), args.rateIdx).has_value();
}

std::array<Row, kRowCount> InternalRows(Context& ctx) {
    std::array<Row, kRowCount> rows;
    for (std::size_t k = 0; k < kRowCount; ++k)
        rows[k] = {&ctx.Sh(kSampleBuffers + k * kSampleBufferSize), kSampleBufferSize};
    return rows;
}

std::array<Row, kRowCount> ChooseRows(Context& ctx, const CaptureArgs& args) {
    // Only an equivalent-time capture is merged from the internal buffers; a real-time capture
    // at any index goes to the caller's rows, where the program reads it.
    return IsEquivalentTime(ctx, args) ? InternalRows(ctx) : args.callerRows;
}

Row PositionRow(Context& ctx, const std::array<Row, kRowCount>& rows, int k) {
    const std::size_t channel = ctx.MappedChannel(k);
    return channel < kAnalogRows ? rows[channel] : Row{};
}

void WriteAdjustment(const CaptureArgs& args, int32_t value) {
    if (args.adjust == nullptr)
        return;
    for (std::size_t e = 0; e < 8; ++e)
        args.adjust[e] = value;
    for (std::size_t e : kLogicEntries)
        args.adjust[e] = value;
}

} // namespace outr5::legacy
