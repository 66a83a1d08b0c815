#pragma once
// Colours of the open timing views and of the Parameters window from the colour table, and the
// captions that name the Parameters window's columns and the open views' data slots.

namespace views {

// Colour indexes of Scolor that the views use.
inline constexpr int kScreenBackground = 0;
inline constexpr int kCursorAColor = 1;
inline constexpr int kCursorBColor = 2;
inline constexpr int kVolts1Color = 3;
inline constexpr int kVolts2Color = 4;
inline constexpr int kTriggerBarColor = 5;
inline constexpr int kFirstTrackColor = 6;    // + track row 0..37
inline constexpr int kFirstAnalogColor = 423; // + analog channel 0..7
inline constexpr int kFirstMathColor = 525;   // + math channel 0..7
inline constexpr int kTimingBackground = 542;
inline constexpr int kColoredRows = 38; // Text1, LabelV1, LabelV2, LabelTrig 0..37

// Paints every open view and, for each, the Parameters window with the colours of the colour
// table; with no view open nothing changes. Then lays the channel rows out again, so that the
// name boxes take their tracks' colours as the traces are painted. WinIdx ends as it was,
// BusyFlag at 0.
void ApplyColorScheme();

// Captions of the Parameters window's column labels, and of the open views' Timing menu items
// with the fixed data slot of each open view: slot i with a routing item checked, else slot 0.
void SetParameterCaptions();

} // namespace views
