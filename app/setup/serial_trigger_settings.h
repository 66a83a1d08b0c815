#pragma once
// The serial-trigger settings without their controls: the start-up values of the record, what
// "Clear trigger" resets in it, the baud-rate presets and the captions of the frame's lists.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/model/state/trigger_records.h"

namespace setup {

// The frame mode options, in mode order.
inline constexpr std::array<std::string_view, 8> kSerialModeCaptions{
    "Width bit ",
    "Width bit with timing",
    "Width bit by rising clock",
    "Width bit by falling clock",
    "1 bit Data by rising clock(SPI)",
    "1 bit Data by falling clock(SPI)",
    "I2C",
    "UART",
};

// The period units, positions of the unit list and values of pserialTrigrate.
inline constexpr std::array<std::string_view, 4> kPeriodUnitCaptions{"1ns", "1us", "1ms", "1s"};

inline constexpr std::array<std::string_view, 12> kBaudCaptions{
    "-",    "230400", "115200", "57600", "38400", "19200",
    "9600", "4800",   "2400",   "1200",  "600",   "300"};

struct BaudPreset {
    std::uint8_t unit; // pserialTrigrate
    int period;        // in that unit
};

// The unit and period of a baud list position; none for "-" and positions outside the list.
std::optional<BaudPreset> BaudPresetAt(int position);

// The widths (stored as bits minus one) the I2C mode gives fields 0..7: address, r/w and ack,
// command, ack, data, ack, data, ack.
inline constexpr std::array<std::uint8_t, 8> kI2cFieldBits{6, 1, 7, 0, 7, 0, 7, 0};
// The width the clocked parallel modes give fields 0..3: seven bits, the eighth is the clock.
inline constexpr std::uint8_t kClockedFieldBits = 6;
inline constexpr int kClockedFields = 4;
inline constexpr std::uint8_t kDefaultFieldBits = 7; // eight bits
inline constexpr int kSerialBitOptions = 32;         // "1 Bit" .. "32 Bit"

// The start-up values of the record, before the settings file is read.
void SetSerialTriggerDefaults(state::SerialTrigger& s);

// What "Clear trigger" resets of the serial settings besides the mode: fields 0..127 empty and
// eight bits wide, the first shown field and the start index 0.
void ClearSerialFields(state::SerialTrigger& s);

} // namespace setup
