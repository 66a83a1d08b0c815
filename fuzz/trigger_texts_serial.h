// The serial frame's part of the trigger-text fuzz target.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/model/state/trigger_records.h"

namespace fuzz {

// Header bytes 8..17 choose the frame's mode, radix, order, period unit, channel, start word,
// analog channels, expansion and levels; the texts of `rest` are the period and the fields
// (each a width byte and its text).
void SerialFrame(state::TriggerProgram& t, const std::uint8_t* header, std::string_view& rest);

} // namespace fuzz
