// Write-only board registers kept as shadow bytes in the caller's record: a routine changes bits
// in a shadow and then writes the whole byte through the transport's register procedure. The
// registers come in families of four banks (one per channel pair); a family names its register
// for each bank and the shadow of bank 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "usbbridge/transport.h"

namespace scopecore {

struct RegisterFamily {
    std::array<uint8_t, 4> registers; // by bank index
    std::size_t shadow;               // shadow byte of bank 0
    bool oneShadow;                   // every bank shares the first shadow
};

constexpr std::size_t ShadowIndex(const RegisterFamily& f, int i) {
    return f.oneShadow ? f.shadow : f.shadow + static_cast<std::size_t>(i & 3);
}
constexpr uint8_t RegisterNumber(const RegisterFamily& f, int i) {
    return f.registers[static_cast<std::size_t>(i & 3)];
}

// The shadows of one caller record and the transport their writes go through. Bank indexes are
// taken modulo 4, so a shadow index never leaves the family's four bytes.
class ShadowRegisters {
  public:
    ShadowRegisters(usbbridge::UsbTransport& usb, uint8_t* shadows)
        : usb_(usb), shadows_(shadows) {}

    usbbridge::UsbTransport& Usb() { return usb_; }
    uint8_t& Shadow(const RegisterFamily& f, int i) { return shadows_[ShadowIndex(f, i)]; }
    // Queues the family's register of bank i with its shadow (no flush).
    void Write(const RegisterFamily& f, int i) {
        usb_.WriteRegisterProc(RegisterNumber(f, i), Shadow(f, i));
    }
    void Put(const RegisterFamily& f, int i, uint8_t value) {
        Shadow(f, i) = value;
        Write(f, i);
    }
    void SetBits(const RegisterFamily& f, int i, uint8_t bits) {
        Put(f, i, static_cast<uint8_t>(Shadow(f, i) | bits));
    }
    void ClearBits(const RegisterFamily& f, int i, uint8_t bits) {
        Put(f, i, static_cast<uint8_t>(Shadow(f, i) & ~bits));
    }
    uint8_t ReadRegister(uint16_t reg) { return usb_.ReadRegisterProc(reg); }

  private:
    usbbridge::UsbTransport& usb_;
    uint8_t* shadows_;
};

// The status read: selects the status (bit 0 of the control shadow of bank 0), drops the strobe
// (bit 0 of the trigger-control shadow of bank 0) and reads `reg`. Returns the whole byte.
uint8_t ReadStatusByte(ShadowRegisters& regs, const RegisterFamily& control,
                       const RegisterFamily& trigControl, uint16_t reg);

// The channel-pair probe: for each bank, the `probeBit` mask of its control shadow is toggled
// four times and the `answerBit` mask of the bank's status register must follow it every time; 2
// for every pair that follows. Result 0, 2, 4, 6 or 8.
struct PairProbe {
    uint8_t probeBit;
    uint8_t answerBit;
};
int ProbeChannelPairs(ShadowRegisters& regs, const RegisterFamily& control,
                      const RegisterFamily& trigControl, PairProbe probe);

// Busy wait of n milliseconds on the tick counter.
void DelayMs(uint32_t n);

} // namespace scopecore
