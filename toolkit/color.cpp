#include "toolkit/color.h"

#include <QGuiApplication>

namespace tk {

namespace {

// Scheme elements 0..24 in the desktop's numbering, mapped to the nearest palette role.
constexpr QPalette::ColorRole kSystemRoles[] = {
    QPalette::Button,          // 0 scroll bars
    QPalette::Window,          // 1 desktop
    QPalette::Highlight,       // 2 active title bar
    QPalette::Mid,             // 3 inactive title bar
    QPalette::Window,          // 4 menu bar
    QPalette::Base,            // 5 window background
    QPalette::Shadow,          // 6 window frame
    QPalette::WindowText,      // 7 menu text
    QPalette::Text,            // 8 window text
    QPalette::HighlightedText, // 9 title bar text
    QPalette::Light,           // 10 active border
    QPalette::Midlight,        // 11 inactive border
    QPalette::Dark,            // 12 application workspace
    QPalette::Highlight,       // 13 highlight
    QPalette::HighlightedText, // 14 highlighted text
    QPalette::Button,          // 15 button face
    QPalette::Dark,            // 16 button shadow
    QPalette::PlaceholderText, // 17 grey text
    QPalette::ButtonText,      // 18 button text
    QPalette::Mid,             // 19 inactive title text
    QPalette::Light,           // 20 3-D highlight
    QPalette::Shadow,          // 21 3-D dark shadow
    QPalette::Midlight,        // 22 3-D light
    QPalette::ToolTipText,     // 23 tool tip text
    QPalette::ToolTipBase,     // 24 tool tip background
};

} // namespace

QPalette::ColorRole SystemColorRole(OleColor c) {
    const uint32_t element = c & 0xFFu;
    return element < std::size(kSystemRoles) ? kSystemRoles[element] : QPalette::Window;
}

QColor RgbColor(OleColor c) {
    return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                  static_cast<int>((c >> 16) & 0xFFu));
}

QColor ToQColor(OleColor c, const QPalette& palette) {
    return IsSystemColor(c) ? palette.color(SystemColorRole(c)) : RgbColor(c);
}

QColor ToQColor(OleColor c) {
    return ToQColor(c, QGuiApplication::palette());
}

OleColor ToOleColor(const QColor& c) {
    return static_cast<OleColor>(c.red()) | (static_cast<OleColor>(c.green()) << 8) |
           (static_cast<OleColor>(c.blue()) << 16);
}

OleColor ResolveColor(OleColor c) {
    return IsSystemColor(c) ? ToOleColor(ToQColor(c)) : c;
}

} // namespace tk
