/*
 * Owns the static sample buffers and the one DsoModule, which lends them out as spans; callers
 * share the same memory, so a new capture overwrites the last.
 */
#include "dsodriver/module_state.h"

namespace dsow3 {

namespace {

// Static storage, zero at load: the buffers exist before the first export runs.
std::array<uint8_t, kInternalBufferSize * kInternalBufferCount> internalBuffers;
std::array<uint8_t, kCalibrationLength + kScratchSlack> calibrationRow;
std::array<uint8_t, kLongestRecord + kScratchSlack> scratchBytes;

} // namespace

DsoModule::DsoModule() : scratch(scratchBytes.data(), scratchBytes.size()) {}

RowSpans DsoModule::InternalRows() {
    RowSpans rows{};
    auto buffer = [&](std::size_t n) {
        return RowSpan{internalBuffers.data() + n * kInternalBufferSize, kInternalBufferSize};
    };
    for (std::size_t n = 0; n < 8; ++n)
        rows[n] = buffer(n);
    rows[kRowLogic0] = buffer(8);
    rows[kRowLogic1] = buffer(9);
    return rows;
}

RowSpan DsoModule::CalibrationRow() {
    return {calibrationRow.data(), calibrationRow.size()};
}

// Built on the first call and returned by every later one, so the transport, crossing phases and
// pacing count persist between calls.
DsoModule& Module() {
    static DsoModule module;
    return module;
}

usbbridge::UsbTransport& Transport() {
    return Module().usb;
}

} // namespace dsow3
