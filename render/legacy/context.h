// One call's working context for the older driver: the caller's two records, the library's
// transport and the register families. Register writes change a shadow in LegacyDsoShadow and
// queue the whole byte through the transport's register procedure.
#pragma once

#include <array>
#include <cstdint>

#include "render/api/legacy.h"
#include "scopecore/shadow_registers.h"

namespace outr5::legacy {

using scopecore::Bit;
using scopecore::RegisterFamily;

inline constexpr RegisterFamily kControlFamily{{0xAA, 0xBA, 0xCA, 0xDA}, shadow::kControl, false};
inline constexpr RegisterFamily kTrigLevelFamily{
    {0xA7, 0xB7, 0xC7, 0xD7}, shadow::kTrigLevel, false};
inline constexpr RegisterFamily kModeFamily{{0xA8, 0xB8, 0xC8, 0xD8}, shadow::kMode, false};
inline constexpr RegisterFamily kTrigControlFamily{
    {0xA9, 0xB9, 0xC9, 0xD9}, shadow::kTrigControl, false};

// Register numbers detection stores in elements 29..36 (every one above 255 is queued as 255).
inline constexpr int32_t kFirstRegisterNumber = 0x3BC;

// Status bits.
inline constexpr uint8_t kStatusPairAnswer = Bit(5);
inline constexpr uint8_t kStatusWaitingUsb = Bit(6);
inline constexpr uint8_t kStatusComplete = Bit(7);
inline constexpr uint8_t kProbeBit = Bit(6);
inline constexpr uint8_t kPowerBit = Bit(2);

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
