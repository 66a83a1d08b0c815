// Colours as the program stores them: a 32-bit value 0x00BBGGRR (red in the low byte), or a
// system colour with the top bit set, 0x800000nn, whose low byte names an element of the
// desktop scheme (15 the button face, 5 the window background, 8 the window text, ...). A
// system colour is resolved through the application palette when it is applied, so it follows
// the desktop's scheme.
#pragma once

#include <cstdint>

#include <QColor>
#include <QPalette>

namespace tk {

using OleColor = uint32_t;

inline constexpr OleColor kSystemColorFlag = 0x80000000u;

// System colours the forms name.
inline constexpr OleColor kSysWindowBackground = kSystemColorFlag | 5;
inline constexpr OleColor kSysMenuBar = kSystemColorFlag | 4;
inline constexpr OleColor kSysWindowText = kSystemColorFlag | 8;
inline constexpr OleColor kSysButtonFace = kSystemColorFlag | 15;
inline constexpr OleColor kSysButtonText = kSystemColorFlag | 18;

inline constexpr bool IsSystemColor(OleColor c) {
    return (c & kSystemColorFlag) != 0;
}

// The palette role a system colour stands for; QPalette::Window for an unknown element.
QPalette::ColorRole SystemColorRole(OleColor c);

// A plain colour (no system flag) as a QColor; needs no palette, so any thread may use it.
QColor RgbColor(OleColor c);

// The colour to paint with: the RGB value, or the system colour looked up in `palette`.
QColor ToQColor(OleColor c, const QPalette& palette);
// The same against the application's palette.
QColor ToQColor(OleColor c);

// The stored form of a plain colour (alpha dropped).
OleColor ToOleColor(const QColor& c);

// A plain colour: a system colour resolved against the application's palette, any other as is.
OleColor ResolveColor(OleColor c);

} // namespace tk
