// The library's own state, alive while it is loaded: the register-access procedures in use, the
// batch of register writes, the configuration block with the register shadows, the capture flags
// and the scratch buffer of bank reads and pattern downloads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "usbbridge/transport.h"

namespace laj818 {

// Configuration-block bytes beyond the ones mirrored in `LaStatus`.
inline constexpr std::size_t kBlkLinkCode = 35;
inline constexpr std::size_t kBlkExpansionWork = 49; // 90 while expansion work runs
inline constexpr uint8_t kExpansionWorkMark = 90;
inline constexpr std::size_t kBlockSize = 50;

inline constexpr std::size_t kBatchSize = 100000;

// The largest bank is 1M samples. The pattern download sends count x 5 bytes from offset 5, and
// the read-back keeps the five banks of a board in regions of count + 1 bytes; both fit in five
// banks and five bytes.
inline constexpr std::size_t kLargestBank = 0x100000;
inline constexpr std::size_t kPatternSampleBytes = 5;
inline constexpr std::size_t kScratchSize = kLargestBank * kPatternSampleBytes + kPatternSampleBytes;

using WriteProc = void (*)(uint8_t reg, uint8_t value);
using ReadProc = int (*)();

struct LaState {
    WriteProc writeProc;
    ReadProc readProc;

    std::array<uint8_t, kBatchSize> batch;
    std::size_t batchCount;

    std::array<uint8_t, kBlockSize> block;
    uint32_t triggerAddress;
    uint8_t serialControlByte;
    uint8_t reg1;
    uint8_t reg2;
    uint8_t reg3;
    uint8_t reg8;

    bool captureRunning;
    bool addressLoaded;
    bool immediateTrigger;
    uint8_t lastStatus;
    uint8_t probeBit7;

    uint16_t port;
    float frequency;

    std::array<uint8_t, kScratchSize> scratch;
};

// The one set of state of the library, and its USB bridge transport.
LaState& State();
usbbridge::UsbTransport& Transport();

} // namespace laj818
