/*
 * Switches pod power through a shadowed power byte and converts clock codes to sample periods. The
 * two functions are independent; only SetPodPower changes the shared LaState, storing both the
 * port and the new power byte there.
 */
#include "ladriver/power_and_rates.h"

#include <array>

#include "ladriver/api/la_records.h"
#include "ladriver/batch.h"
#include "ladriver/la_state.h"
#include "platform/clock.h"

namespace laj818 {
namespace {

constexpr uint8_t kPowerKeep = 0x1B;
constexpr uint8_t kPowerOn = 0xC4;
constexpr uint8_t kPowerOffMask = 0xFB;
constexpr int kPowerWrites = 120;
constexpr uint16_t kPowerRegisterOffset = 2;
constexpr uint32_t kPowerSettleMs = 300;

// Sample periods in ns of clock codes 1..34 for the period types 0 and 4.
constexpr std::array<double, 34> kPeriodNs{
    2,     2.5,   4,     5,     10,    20,    50,    100,   200,   500,   1000,  2000,
    4000,  5000,  8000,  10000, 16000, 20000, 32000, 50000, 64000, 1e5,   2e5,   5e5,
    1e6,   2e6,   5e6,   1e7,   2e7,   5e7,   1e8,   2e8,   5e8,   1e9};
constexpr double kDefaultPeriodNs = 10;

} // namespace

void SetPodPower(uint16_t port, bool on, bool wait) {
    LaState& s = State();
    s.port = port;
    uint8_t& power = s.block[kStaPowerByte];
    // On keeps bits 0, 1, 3 and 4, sets 2, 6 and 7 and clears 5, so 0xFF becomes 0xDF. Off clears
    // bit 2 alone, so 0xDF becomes 0xDB.
    power = on ? static_cast<uint8_t>((power & kPowerKeep) | kPowerOn)
               : static_cast<uint8_t>(power & kPowerOffMask);
    const uint8_t reg = static_cast<uint8_t>(port + kPowerRegisterOffset);
    for (int i = 0; i < kPowerWrites; ++i)
        WriteReg(reg, power);
    if (!wait)
        return;
    // This is a busy loop that holds the calling thread until the deadline.
    const uint32_t deadline = platform::GetTickCount() + kPowerSettleMs;
    while (!platform::TickReached(platform::GetTickCount(), deadline)) {
    }
}

double SamplePeriodNs(int32_t type, int32_t code) {
    switch (type) {
    case 0:
    case 4:
        // Codes count from 1, so code 3 reads entry 2, which is 4 ns; codes 0 and 35 fall back to
        // 10 ns.
        return code >= 1 && code <= static_cast<int32_t>(kPeriodNs.size()) ? kPeriodNs[code - 1]
                                                                           : kDefaultPeriodNs;
    case 5: return kDefaultPeriodNs;
    default: return 0;
    }
}

} // namespace laj818
