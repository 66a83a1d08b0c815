// The channel-settings mirror in the instance block: the probe, volts/div, scale and coupling of
// the eight analog channels and the one-channel flag, which a copy publishes when it changed them
// and every copy adopts before its next capture pass.
//
// A field holds its value's decimal digits, left-aligned and padded with a blank ("3 ", "15");
// it reads back as the number its leading digits make (blanks skipped, no digits 0).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/acquisition/instance_block.h"
#include "app/model/state/acquisition_settings.h"
#include "app/model/state/channel_settings.h"

namespace acquisition {

std::string MirrorField(int value);
int ReadMirrorField(std::string_view field);

void PublishChannelSettings(SharedInstanceBlock& block, const state::ChannelSettings& channels,
                            const state::AcquisitionSettings& acquisition);
// Adopts the mirror's values; sets and returns `SettingsReceived` (1 when any value changed).
// A value outside its setting's range is not adopted.
std::int32_t ReceiveChannelSettings(SharedInstanceBlock& block, state::ChannelSettings& channels,
                                    state::AcquisitionSettings& acquisition);

// The same on the program's block and records; receiving also shows adopted values in the
// Parameters window and the main window.
void PublishChannelSettings();
void ReceiveChannelSettings();

} // namespace acquisition
