// Layout of the instance block that running copies of the program share: where each field lives
// and the texts it holds. All text is single-byte characters without terminators.
#pragma once

#include <cstddef>
#include <string_view>

namespace acquisition::block {

inline constexpr int kSlotCount = 10;

// Per slot i: the status at 50 i (3 characters) and the marker at 500 + 50 i (6 characters).
inline constexpr std::size_t kSlotStride = 50;
inline constexpr std::size_t kStatusBase = 0;
inline constexpr std::size_t kMarkerBase = 500;
inline constexpr std::size_t kInitMark = 1010;   // "INITIA" once the block was initialised
inline constexpr std::size_t kOwnerDigit = 1020; // slot digit of the copy that took the token last

inline constexpr std::string_view kStatusBusy = "YES"; // inside a capture pass or detection
inline constexpr std::string_view kStatusIdle = "NOO";
inline constexpr std::string_view kStatusFree = "   ";
inline constexpr std::string_view kMarkerTaken = "EXSIST";
inline constexpr std::string_view kMarkerFree = "      ";
inline constexpr std::string_view kInitMarkText = "INITIA";
inline constexpr std::string_view kInitMarkBlank = "      ";

// The channel-settings mirror: per analog channel c = 0..7 one 2-character field at base + 2 c,
// then the one-channel flag in a field of its own right after the coupling fields.
inline constexpr int kMirrorChannels = 8;
inline constexpr std::size_t kMirrorFieldLen = 2;
inline constexpr std::size_t kMirrorProbe = 1030;    // P_attn
inline constexpr std::size_t kMirrorVdiv = 1050;     // Div
inline constexpr std::size_t kMirrorScale = 1070;    // S_val
inline constexpr std::size_t kMirrorCoupling = 1090; // Cp_val
inline constexpr std::size_t kMirrorOneChannel = 1106;

constexpr std::size_t StatusOffset(int slot) {
    return kStatusBase + kSlotStride * static_cast<std::size_t>(slot);
}
constexpr std::size_t MarkerOffset(int slot) {
    return kMarkerBase + kSlotStride * static_cast<std::size_t>(slot);
}
constexpr std::size_t MirrorOffset(std::size_t base, int channel) {
    return base + kMirrorFieldLen * static_cast<std::size_t>(channel);
}

} // namespace acquisition::block
