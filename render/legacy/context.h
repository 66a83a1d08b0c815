// One call's working context for the older driver: the caller's two records, the library's
// transport and the register families. Register writes change a shadow in LegacyDsoShadow and
// queue the whole byte through the transport's register procedure.
#pragma once

#include <array>
#include <cstdint>

#include "render/api/legacy.h"
#include "scopecore/record_context.h"
#include "scopecore/register_bits.h"

namespace outr5::legacy {

using namespace scopecore::register_bits;
using scopecore::RegisterFamily;

inline constexpr RegisterFamily kControlFamily{{0xAA, 0xBA, 0xCA, 0xDA}, shadow::kControl, false};
inline constexpr RegisterFamily kTrigLevelFamily{
    {0xA7, 0xB7, 0xC7, 0xD7}, shadow::kTrigLevel, false};
inline constexpr RegisterFamily kModeFamily{{0xA8, 0xB8, 0xC8, 0xD8}, shadow::kMode, false};
inline constexpr RegisterFamily kTrigControlFamily{
    {0xA9, 0xB9, 0xC9, 0xD9}, shadow::kTrigControl, false};

// Register numbers detection stores in elements 29..36 (every one above 255 is queued as 255).
inline constexpr int32_t kFirstRegisterNumber = 0x3BC;

// Control family bits of this board.
inline constexpr uint8_t kControlWordLoad = 0x04;    // a board word is shifted in
inline constexpr uint8_t kControlDelaySelect = 0x20; // set on every bank before the delay loads
inline constexpr uint8_t kControlProbe = 0x40;       // status bit 5 follows it
inline constexpr uint8_t kControlSourceMask = 0xC0;  // trigger source field
// Kept through a board word load: the word-load bit, the delay select and the source field.
inline constexpr uint8_t kControlWordKeep =
    kControlWordLoad | kControlDelaySelect | kControlSourceMask;
// The power bit of the separate control register (shadow byte 29).
inline constexpr uint8_t kPowerBit = 0x04;

// Trigger-level family bits.
inline constexpr uint8_t kTrigLevelDeepRecord = 0x01; // with record codes 7 and 8
inline constexpr uint8_t kTrigLevelWordLoad = 0x01;   // selects the board word

// Mode family bits of this board: the serial threshold DACs share the register with the
// front-end chains.
inline constexpr uint8_t kModeDacClock = 0x01;
inline constexpr uint8_t kModeSerialData = 0x40;
inline constexpr uint8_t kModeDacLatch = 0x80;

// Trigger-control family bits of this board: the slope of the trigger comparator.
inline constexpr uint8_t kTrigFallingSlope = 0x04;
inline constexpr uint8_t kTrigRisingSlope = 0x08;
inline constexpr uint8_t kTrigSlopeBits = kTrigFallingSlope | kTrigRisingSlope;

// Status bits.
inline constexpr uint8_t kStatusPairAnswer = 0x20;
inline constexpr uint8_t kStatusWaitingUsb = 0x40;
inline constexpr uint8_t kStatusComplete = 0x80;

inline constexpr scopecore::RecordLayout kLegacyRecordLayout{
    shadow::kChannelMap, shadow::kChannelMapSize, shadow::kLastStatus};

class Context : public scopecore::RecordContext<LegacyDsoState, LegacyDsoShadow> {
  public:
    Context(usbbridge::UsbTransport& usb, LegacyDsoState& st, LegacyDsoShadow& sh)
        : RecordContext(usb, st, sh, kLegacyRecordLayout) {}

    // Writes `value` to the register whose number element `element` holds.
    void WriteNumbered(std::size_t element, uint8_t value);
    uint8_t ReadNumbered(std::size_t element);
    // Flushes the command queue when the USB transport is in use.
    void FlushUsb();

    bool Usb3() const { return ShadowsView()[shadow::kTransport] == kTransportUsb; }
    bool OneChannel() const { return ShadowsView()[shadow::kOneChannel] == 1; }
    bool CalibrationDue() const { return ShadowsView()[shadow::kCalDue] == 1; }
    bool DelayCountMode() const { return ShadowsView()[shadow::kDelayCountMode] == 1; }
};

// Status read: byte into shadow 181, result its bit 0.
uint8_t ReadStatus(Context& ctx);
// 0, 2, 4, 6 or 8: two for every channel pair that answers the probe.
int ProbeChannelPairs(Context& ctx);

} // namespace outr5::legacy
