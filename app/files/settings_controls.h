#pragma once
// Values of the settings file that live in windows rather than in the program's records: window
// places, menu check marks, the choices of a few lists and boxes. The writer gathers them from
// the windows just before writing; the reader fills them and the loader puts them back.

#include <array>
#include <cstdint>
#include <string>

namespace files {

inline constexpr int kStoredViews = 4;    // the file holds timing views 0..3
inline constexpr int kViewTraceBoxes = 8; // name and math boxes per view
inline constexpr int kMeasureOptions = 4; // Option1(0..3) of the measurement items
inline constexpr int kThicknessItems = 3; // "&Normal", "&Thick line", "&Very Thick line"

// Check marks of the main window's menu items, in the file's order.
struct MenuMarks {
    bool ParaTall = false;          // "&Tall Parameters window"
    bool ParaWide = false;          // "&Wide Parameters window"
    bool ToolBar = false;           // "tool bar": the status-bar mark, written and read back
    bool StatusBar = false;         // "&Status Bar"
    bool Grid = false;              // "&Grid Display"
    bool Time = false;              // "Display &Time"
    bool Samples = false;           // "Display &Samples"
    bool Frequency = false;         // "Display &Frequency"
    bool Internal = false;          // "&Internal" clock
    bool Rising = false;            // "&Rising"
    bool Falling = false;           // "&Falling"
    bool Data2Timing = false;       // "Data1-10 to timing by &point"
    bool Data2TimingByAuto = false; // "Data1-10 to timing by &auto"
    bool TimingLine = false;        // "&Lines"
    bool TimingDot = false;         // "&Dots"
    bool TimingLineDot = false;     // "Lines a&nd Dots"
    std::array<bool, kThicknessItems> Thickness{};
    bool Filter = false;      // "&Filter"
    bool Persistence = false; // "&Persistence"
    bool Refresh = false;     // "&Refresh Screen"
    bool StateDis = false;    // "State of logic analyzer"
};

struct SettingsControls {
    // Main window left, top, width, height and Parameters window left, top, in twips.
    std::array<float, 4> MainPlace{};
    std::array<float, 2> ParamPlace{};
    std::int16_t Rate0 = -1; // the Parameters window's rate-list choice, -1 for none
    std::int16_t BufLen = 0; // the record-depth list's choice (Depth - 6)
    // Per stored view: the analog trace name boxes and the math-trace boxes.
    std::array<std::array<std::string, kViewTraceBoxes>, kStoredViews> NameA{};
    std::array<std::array<std::int16_t, kViewTraceBoxes>, kStoredViews> BackCha{};
    MenuMarks menus;
    std::array<bool, kMeasureOptions> Option1{};
    std::int16_t trigvoltage = 0; // the main window's trigger-level bar
    std::int32_t laJ313mode = 0;  // the expansion mode the file was written with
};

} // namespace files
