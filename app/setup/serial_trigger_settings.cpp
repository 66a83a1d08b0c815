/*
 * Sets up and clears the serial-trigger record and looks up baud presets. The defaults replace the
 * whole record, while the clear touches only the edited fields and two indices, so the period, its
 * unit and the captions survive it.
 */
#include "app/setup/serial_trigger_settings.h"

#include <algorithm>

#include "app/setup/serial_compiler.h"

namespace setup {

namespace {

// Periods of the baud list after "-": multiples of 26 us and 4340 ns as the instrument has them
// (300 baud is 3328 us, not 3333).
constexpr std::array<BaudPreset, kBaudCaptions.size() - 1> kBaudPresets{{
    {kPeriodNs, 4340},
    {kPeriodNs, 8680},
    {kPeriodNs, 17360},
    {kPeriodUs, 26},
    {kPeriodUs, 52},
    {kPeriodUs, 104},
    {kPeriodUs, 208},
    {kPeriodUs, 416},
    {kPeriodUs, 832},
    {kPeriodUs, 1664},
    {kPeriodUs, 3328},
}};

// Entry n labels the field whose width is entry n of kI2cFieldBits, so both lists must keep the
// same order.
constexpr std::array<const char*, kI2cFieldBits.size()> kI2cCaptions{
    "7bit Add",       "2 bit r/w+ack", "8 bit Commend",  "1 bit ack",
    "MSB 8 bit Data", "1 bit ack",     "LSB 8 bit Data", "1 bit ack"};

constexpr int kFramedFields = 512; // fields 0..511 start eight bits wide, 512..521 one bit
// Paired with kPeriodUs in the defaults, which makes the start-up bit period 100 us.
constexpr double kDefaultPeriod = 100;

} // namespace

std::optional<BaudPreset> BaudPresetAt(int position) {
    // The list has "-" at 0, so presets lag it by one: position 6, "9600", reads preset 5, 104 us.
    if (position < 1 || position > static_cast<int>(kBaudPresets.size())) {
        return std::nullopt;
    }
    return kBaudPresets[static_cast<std::size_t>(position - 1)];
}

void SetSerialTriggerDefaults(state::SerialTrigger& s) {
    // Must come first, because it wipes every value the lines below set.
    s = state::SerialTrigger{};
    s.trigserialtype = kSerialRadixHex;
    s.pserialTrigrate = kPeriodUs;
    s.trigpulseno = kDefaultPeriod;
    std::fill_n(s.trigserialbit.begin(), kFramedFields, kDefaultFieldBits);
    std::copy(kI2cCaptions.begin(), kI2cCaptions.end(), s.SerialCaption.begin());
}

void ClearSerialFields(state::SerialTrigger& s) {
    std::fill_n(s.trigserialtext.begin(), kFieldsEdited, std::string());
    // Widths from field 128 on are left as they were.
    std::fill_n(s.trigserialbit.begin(), kFieldsEdited, kDefaultFieldBits);
    s.trigserialword = 0;
    s.triggroupword = 0;
}

} // namespace setup
