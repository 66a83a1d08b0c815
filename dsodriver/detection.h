// Finding the board behind the USB bridge, powering it up, the bridge handshake and the model
// code derived from the board's status bits.
#pragma once

#include <cstdint>

#include "dsodriver/dso_context.h"

namespace dsow3 {

// What detection hands back through the full-argument export.
struct DetectionResult {
    uint8_t foundModel = 0; // 0 when nothing answered
    bool found = false;
    bool handshake = false;
    uint8_t ownModel = 0; // 27 when nothing answered
    int16_t channelCount = 2;
    uint8_t groupWidth = 8;
};

// The status bits that decide the model.
struct ModelBits {
    bool family;      // status bit 1
    bool memoryClass; // status bit 3
    bool fourChannel; // status bit 0
    bool eightChannelProbe;
};
uint8_t DeriveModelCode(const ModelBits& bits);

struct ChannelLayout {
    uint8_t count;
    uint8_t width;
};
ChannelLayout ChannelLayoutOf(uint8_t foundModel);

// DriverKind from the value FindHardware1 stored (0x5A5A + platform).
inline constexpr int32_t kDriverKindMark = 0x5A5A;

DetectionResult FindHardware(DsoContext& ctx);
int32_t ChangeTo8La(DsoContext& ctx, int32_t on);

} // namespace dsow3
