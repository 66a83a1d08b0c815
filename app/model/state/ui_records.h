#pragma once
// Main-window state: the busy flag that guards handlers against code-made changes, the
// settings-changed flag, the colour table and the hardware-debug window's choices.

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

// Indexes of Scolor.
inline constexpr int kColorScreen = 0;     // view and Parameters-window background
inline constexpr int kColorCursorA = 1;    // 1..5: cursors A, B, volts V1, V2, trigger bar
inline constexpr int kColorTrigBar = 5;    //
inline constexpr int kColorTrack0 = 6;     // 6 + n: timing track n, n = 0..37
inline constexpr int kColorTracks = 38;    //
inline constexpr int kColorDot0 = 404;     // 404 + i: dots of analog channel i, i = 0..7
inline constexpr int kColorLine0 = 423;    // 423 + i: lines and name box of analog channel i
inline constexpr int kColorMath0 = 525;    // 525 + k: math channel k, k = 0..7
inline constexpr int kColorPerGroup = 8;   // analog and math channels per colour group
inline constexpr int kColorGrid = 541;     //
inline constexpr int kColorTimingBg = 542; // trace area and readout background
inline constexpr int kTransGrid = 32;      // Trans element: 1 draws the grid
inline constexpr int kPaletteColors = 48;  // UserColor 0..47

// A colour is 0x00BBGGRR; a value with the top bit set names a system colour.
struct ColorTable {
    std::array<std::uint32_t, 1001> Scolor{};
    std::array<std::uint8_t, 51> Trans{};
    std::array<std::uint32_t, 61> UserColor{}; // 0..47 the colour window's palette
    std::uint32_t ColorTmp = 0;                // the colour last picked from the palette
    std::uint32_t WhiteColor = 0;
};

// Hardware self-test choices: index into the test list, "NO" the last.
inline constexpr std::uint8_t kTestNone = 6;
inline constexpr const char* kTestCodeStart = "xxxx";

// The code that unlocks the hardware tests: a program setting of 8 decimal digits, kept in
// this one place. The hardware-debug window and the capture loop's test-mode swap both
// compare TestCodeText with it here.
inline constexpr const char* kTestAccessCode = "58061947";

inline bool TestCodeAccepted(const std::string& text) {
    return text == kTestAccessCode;
}

// TestMode starts at "NO": typing the access code alone must not start a test that alters
// captures.
struct HardwareTest {
    std::uint8_t TestMode = kTestNone;
    std::uint8_t TestMode2 = 0; // 0 "Amplify adjust", 1 "Amplify not adjust"
    std::string TestCodeText = kTestCodeStart;
};

} // namespace state
