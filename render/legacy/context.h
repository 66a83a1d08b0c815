// One call's working context for the older driver: the caller's two records, the library's
// transport and the register families. Register writes change a shadow in LegacyDsoShadow and
// queue the whole byte through the transport's register procedure.
#pragma once

#include <array>
#include <cstdint>

#include "render/api/legacy.h"
#include "scopecore/shadow_registers.h"

namespace outr5::legacy {

using scopecore::kControlDelayData;
using scopecore::kControlStart;
using scopecore::kControlStatusSelect;
using scopecore::kModeBlockRead;
using scopecore::kModeFrontEndClock;
using scopecore::kModeReadSelect;
using scopecore::kTrigArmed;
using scopecore::kTrigBankShared;
using scopecore::kTrigClockPath;
using scopecore::kTrigDeepRecord;
using scopecore::kTrigDelayClock;
using scopecore::kTrigDelayLoad;
using scopecore::kTrigStrobe;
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

class Context {
  public:
    Context(usbbridge::UsbTransport& usb, LegacyDsoState& st, LegacyDsoShadow& sh)
        : regs_(usb, sh), st_(st), sh_(sh) {}

    usbbridge::UsbTransport& Usb() { return regs_.Usb(); }
    scopecore::ShadowRegisters& Registers() { return regs_; }
    int32_t& St(std::size_t element) { return st_[element]; }
    uint8_t& Sh(std::size_t element) { return sh_[element]; }
    LegacyDsoShadow& Shadows() { return sh_; }

    uint8_t& Shadow(const RegisterFamily& f, int i = 0) { return regs_.Shadow(f, i); }
    void Write(const RegisterFamily& f, int i = 0) { regs_.Write(f, i); }
    void Put(const RegisterFamily& f, int i, uint8_t v) { regs_.Put(f, i, v); }
    void SetBits(const RegisterFamily& f, int i, uint8_t bits) { regs_.SetBits(f, i, bits); }
    void ClearBits(const RegisterFamily& f, int i, uint8_t bits) { regs_.ClearBits(f, i, bits); }
    // Writes `value` to the register whose number element `element` holds.
    void WriteNumbered(std::size_t element, uint8_t value);
    uint8_t ReadNumbered(std::size_t element);
    // Flushes the command queue when the USB transport is in use.
    void FlushUsb();

    bool Usb3() const { return sh_[shadow::kTransport] == kTransportUsb; }
    bool OneChannel() const { return sh_[shadow::kOneChannel] == 1; }
    bool CalibrationDue() const { return sh_[shadow::kCalDue] == 1; }
    bool DelayCountMode() const { return sh_[shadow::kDelayCountMode] == 1; }
    // Channel at board position k; an entry outside the eight channels falls back to the
    // identity, so that it never indexes past a caller's per-channel array.
    std::size_t MappedChannel(int k) const;

  private:
    scopecore::ShadowRegisters regs_;
    LegacyDsoState& st_;
    LegacyDsoShadow& sh_;
};

// Status read: byte into shadow 181, result its bit 0.
uint8_t ReadStatus(Context& ctx);
// 0, 2, 4, 6 or 8: two for every channel pair that answers the probe.
int ProbeChannelPairs(Context& ctx);

} // namespace outr5::legacy
