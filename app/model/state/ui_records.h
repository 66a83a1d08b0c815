#pragma once
// Main-window state: the busy flag that guards handlers against code-made changes, the
// settings-changed flag, the colour table and the hardware-debug form's choices.

#include <array>
#include <cstdint>
#include <string>

namespace state {

inline constexpr std::uint8_t kBusy = 33; // BusyFlag while code changes controls itself

struct UiState {
    std::uint8_t BusyFlag = 0;
    std::uint8_t SettingsChanged = 0;
    std::int32_t DemoModelChoice = 0;
    std::string MdiSdiReply;
};

struct ColorTable {
    std::array<std::uint32_t, 1001> Scolor{}; // 0x00BBGGRR per index 0..1000
    std::array<std::uint8_t, 51> Trans{};     // element 32 = 1 draws the grid
    std::uint32_t WhiteColor = 0;
    std::array<std::uint32_t, 48> UserColor{};
};

struct HardwareTest {
    std::string TestCodeText;
    std::uint8_t TestMode = 0;
    std::uint8_t TestMode2 = 0;
};

} // namespace state
