/*
 * Carries the channel settings between copies as short decimal fields in the instance block. One
 * table pairs each mirrored array with its place in the block and its largest value; publishing
 * and receiving both walk it, so the two directions agree on the layout. Publishing writes every
 * field whether it changed or not. Receiving adopts only fields that differ and are in range and
 * notes this in SettingsReceived, which decides whether the windows are refreshed.
 */
#include "app/acquisition/channel_mirror.h"

#include <array>
#include <cctype>

#include "app/acquisition/instance_block_layout.h"
#include "app/acquisition/received_settings_view.h"
#include "app/model/state/program_state.h"

namespace acquisition {

using namespace block;

namespace {

using ChannelArray = std::array<std::uint8_t, state::kChannelCodes>;

// The mirrored channel arrays in mirror order, with the largest value each setting takes.
struct MirroredArray {
    std::size_t base;
    ChannelArray state::ChannelSettings::*values;
    int maxValue;
};

constexpr std::array<MirroredArray, 4> kMirroredArrays{{
    {kMirrorProbe, &state::ChannelSettings::P_attn, 3},    // x1 .. x1000
    {kMirrorVdiv, &state::ChannelSettings::Div, 8},        // volts/div list index
    {kMirrorScale, &state::ChannelSettings::S_val, 21},    // scale code on the ladder
    {kMirrorCoupling, &state::ChannelSettings::Cp_val, 2}, // AC, DC, GND
}};
constexpr int kOneChannelMax = 1;

constexpr int kFieldLimit = 100; // two decimal digits

} // namespace

// Limits the value to 0..99 before padding. Without the upper limit the resize would cut off a
// digit and another number would be read back: 120 is written as 99, not as 12.
std::string MirrorField(int value) {
    std::string digits = std::to_string(value < 0              ? 0
                                        : value >= kFieldLimit ? kFieldLimit - 1
                                                               : value);
    digits.resize(kMirrorFieldLen, ' ');
    return digits;
}

// Stops at the first character that is not a digit, so " 7x" gives 7. An empty or blank field
// gives 0, which the receiver treats like any other value.
int ReadMirrorField(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    int value = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
        value = value * 10 + (field[i] - '0');
    return value;
}

void PublishChannelSettings(SharedInstanceBlock& block, const state::ChannelSettings& channels,
                            const state::AcquisitionSettings& acquisition) {
    for (int c = 0; c < kMirrorChannels; ++c)
        for (const MirroredArray& a : kMirroredArrays)
            block.Write(MirrorOffset(a.base, c), MirrorField((channels.*a.values)[c]));
    block.Write(kMirrorOneChannel, MirrorField(acquisition.onechannel));
}

std::int32_t ReceiveChannelSettings(SharedInstanceBlock& block, state::ChannelSettings& channels,
                                    state::AcquisitionSettings& acquisition) {
    acquisition.SettingsReceived = 0;
    // SettingsReceived is already 0 here, so a copy without a mapped block reports no change and
    // keeps its own settings.
    if (block.MemMapView == nullptr)
        return 0;
    for (int c = 0; c < kMirrorChannels; ++c) {
        for (const MirroredArray& a : kMirroredArrays) {
            const int value = ReadMirrorField(block.Read(MirrorOffset(a.base, c), kMirrorFieldLen));
            std::uint8_t& own = (channels.*a.values)[c];
            // An upper bound is enough because the field parser accepts no minus sign. A probe
            // field of "7 " exceeds 3 and leaves the old value standing.
            if (value != own && value <= a.maxValue) {
                own = static_cast<std::uint8_t>(value);
                acquisition.SettingsReceived = 1;
            }
        }
    }
    const int one = ReadMirrorField(block.Read(kMirrorOneChannel, kMirrorFieldLen));
    if (one != acquisition.onechannel && one <= kOneChannelMax) {
        acquisition.onechannel = one;
        acquisition.SettingsReceived = 1;
    }
    return acquisition.SettingsReceived;
}

void PublishChannelSettings() {
    state::ProgramState& p = state::Program();
    PublishChannelSettings(InstanceBlock(), p.channels, p.acquisition);
}

void ReceiveChannelSettings() {
    state::ProgramState& p = state::Program();
    if (ReceiveChannelSettings(InstanceBlock(), p.channels, p.acquisition) == 1)
        ShowReceivedSettings();
}

} // namespace acquisition
