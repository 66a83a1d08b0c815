#include "dsodriver/module_state.h"

namespace dsow3 {

RowSpans DsoModule::InternalRows() {
    if (buffers_.empty())
        buffers_.assign(kInternalBufferSize * kInternalBufferCount, 0);
    RowSpans rows{};
    auto buffer = [&](std::size_t n) {
        return RowSpan{buffers_.data() + n * kInternalBufferSize, kInternalBufferSize};
    };
    for (std::size_t n = 0; n < 8; ++n)
        rows[n] = buffer(n);
    rows[kRowLogic0] = buffer(8);
    rows[kRowLogic1] = buffer(9);
    return rows;
}

RowSpan DsoModule::CalibrationRow() {
    if (calibrationRow_.empty())
        calibrationRow_.assign(kCalibrationLength + kScratchSlack, 0);
    return {calibrationRow_.data(), calibrationRow_.size()};
}

DsoModule& Module() {
    static DsoModule module;
    return module;
}

usbbridge::UsbTransport& Transport() {
    return Module().usb;
}

} // namespace dsow3
