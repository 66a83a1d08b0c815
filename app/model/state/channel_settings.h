#pragma once
// Per-channel vertical settings (by channel code 0..50: 0..7 analog, 36..39 logic groups) and the
// channel pair shown in the Parameters window.

#include <array>
#include <cstdint>
#include <string>

namespace state {

inline constexpr int kChannelCodes = 51;
inline constexpr int kAnalogChannels = 8;
inline constexpr int kSlopeCodes = 65;  // TrigSlop 0..64: any TrigCh, the logic source's 8 too
inline constexpr int kAnalogTexts = 16; // VdivText and PosText 0..15

struct ChannelSettings {
    std::array<std::uint8_t, kChannelCodes> P_attn{};  // probe 0 x1, 1 x10, 2 x100, 3 x1000
    std::array<std::uint8_t, kChannelCodes> Div{};     // volts/div list index 0..8
    std::array<std::uint8_t, kChannelCodes> S_val{};   // scale code 0..21 on the ladder
    std::array<std::uint8_t, kChannelCodes> Cp_val{};  // 0 AC, 1 DC, 2 GND
    std::array<std::int32_t, kChannelCodes> VOffDex{}; // position as a screen row, 128 centre
    std::array<std::uint8_t, kSlopeCodes> TrigSlop{};  // 0 positive, 1 negative
    std::array<double, kChannelCodes> ChanScale{};     // millivolts per pixel
    double UvPerPixel = 0;    // microvolts per pixel of the last scale computation
    std::int32_t SelChan = 0; // analog channel of the readouts
    std::int32_t ChPair = 0;  // pair 0..3 shown in the Parameters window
    // Cells of the pair routine ShowPairVdiv: (left, right) volts/div and probe in, codes and
    // captions out.
    std::array<std::int32_t, 2> PairDiv{};
    std::array<std::int32_t, 2> PairAttn{};
    std::int32_t VdivCode = 0;
    std::int32_t VdivCode2 = 0;
    std::array<std::string, 2> PairVdiv{};
    std::string VdivCaption;
    std::array<std::string, kAnalogTexts> PosText{};  // per analog channel
    std::array<std::string, kAnalogTexts> VdivText{}; // caption above each trace
    double VbarDiff = 0;                              // V2 row minus V1 row
};

} // namespace state
