// The library's own state between calls: its USB bridge transport, the ten internal sample
// buffers of equivalent-time captures, the scratch area, the crossing phases of the last pass,
// the merge's slot counts and the software pacing count.
#pragma once

#include <array>
#include <cstdint>

#include "dsodriver/capture_args.h"
#include "dsodriver/dso_context.h"
#include "dsodriver/postprocess.h"
#include "dsodriver/readback.h"
#include "usbbridge/transport.h"

namespace dsow3 {

inline constexpr std::size_t kInternalBufferSize = 534006;
inline constexpr std::size_t kInternalBufferCount = 10; // 0..7 analog, 8 and 9 logic
inline constexpr std::size_t kSlotCount = 81;

// Every buffer is static storage sized once, so that no export allocates.
class DsoModule {
  public:
    DsoModule();

    usbbridge::UsbTransport usb;
    Scratch scratch;
    PassTable passTable;
    std::array<uint8_t, kSlotCount> slotCounts{};
    uint32_t pacingCount = 0;

    // The internal buffers as rows: 0..7 in RowTable entries 0..7, 8 and 9 in 36 and 37.
    RowSpans InternalRows();
    // The row the calibration measurements read their logic block into.
    RowSpan CalibrationRow();
};

DsoModule& Module();
usbbridge::UsbTransport& Transport();

// The working context of one exported call on the caller's records.
inline DsoContext ContextFor(DsoState& st, DsoShadow& sh) {
    return DsoContext(Transport(), st, sh);
}

} // namespace dsow3
