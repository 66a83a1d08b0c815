/*
 * Tests the conversion between stored colour numbers and Qt colours, then the colours a label
 * really shows, and finally the fixed-pitch font. Plain colours are checked in both directions
 * from a table. System colours are looked up in a palette, so their tests prepare or query one
 * instead of expecting fixed RGB values.
 */
#include "toolkit/color.h"
#include "toolkit/control.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>
#include <gtest/gtest.h>

#include "toolkit/form.h"
#include "toolkit/label.h"

namespace {

struct RgbCase {
    // Red sits in the low byte here and in the high byte of the QRgb below, so 0x00FFFF80 has red
    // 0x80, green 0xFF and blue 0xFF and is shown as 0x80FFFF.
    tk::OleColor stored;
    QRgb shown;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter, giving the
// stored number in hex.
void PrintTo(const RgbCase& c, std::ostream* os) {
    *os << std::hex << "0x" << c.stored;
}

class StoredColors : public ::testing::TestWithParam<RgbCase> {};

TEST_P(StoredColors, LowByteIsRed) {
    const QColor c = tk::ToQColor(GetParam().stored);
    // rgb() puts an opaque alpha of 0xFF in the top byte, which the table leaves out, so it is
    // masked off.
    EXPECT_EQ(c.rgb() & 0xFFFFFFu, GetParam().shown);
    EXPECT_EQ(tk::ToOleColor(c), GetParam().stored);
}

// Red, blue, navy and light cyan would expose swapped bytes; pink, black and white read the same
// either way.
INSTANTIATE_TEST_SUITE_P(Table, StoredColors,
                         ::testing::Values(RgbCase{0x000000FF, 0xFF0000}, // red
                                           RgbCase{0x00FF0000, 0x0000FF}, // blue
                                           RgbCase{0x00800000, 0x000080}, // navy
                                           RgbCase{0x00FFFF80, 0x80FFFF}, // light cyan
                                           RgbCase{0x00FF80FF, 0xFF80FF}, // pink
                                           RgbCase{0x00000000, 0x000000},
                                           RgbCase{0x00FFFFFF, 0xFFFFFF}));

struct SystemCase {
    tk::OleColor stored;
    QPalette::ColorRole role;
};

void PrintTo(const SystemCase& c, std::ostream* os) {
    *os << std::hex << "0x" << c.stored;
}

class SystemColors : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SystemColors, TopBitSetMapsToThePalette) {
    QPalette p;
    // Only the expected role gets this unusual colour, so a lookup through a different role should
    // not match it by accident.
    p.setColor(GetParam().role, QColor(1, 2, 3));
    EXPECT_TRUE(tk::IsSystemColor(GetParam().stored));
    EXPECT_EQ(tk::SystemColorRole(GetParam().stored), GetParam().role);
    EXPECT_EQ(tk::ToQColor(GetParam().stored, p), QColor(1, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(Table, SystemColors,
                         ::testing::Values(SystemCase{tk::kSysButtonFace, QPalette::Button},
                                           SystemCase{tk::kSysWindowBackground, QPalette::Base},
                                           SystemCase{tk::kSysWindowText, QPalette::Text},
                                           SystemCase{tk::kSysButtonText, QPalette::ButtonText},
                                           SystemCase{tk::kSysMenuBar, QPalette::Window},
                                           SystemCase{0x8000000D, QPalette::Highlight},
                                           SystemCase{0x800000FF,
                                                      QPalette::Window})); // unknown element

TEST(Colors, ControlColoursFollowTheStoredValueAndThePalette) {
    struct F : tk::Form {
        F() : tk::Form(tk::FormKind::Free) {}
        tk::Label Label4{*this, "V1"};
    } f;
    f.Label4.SetForeColor(0x00FFFF80);
    f.Label4.SetBackColor(tk::kSysButtonFace);
    const QPalette p = f.Label4.Widget()->palette();
    EXPECT_EQ(p.color(QPalette::WindowText).rgb() & 0xFFFFFFu, 0x80FFFFu);
    // Compared with the application's palette for this widget, because the button colour depends
    // on the style in use.
    EXPECT_EQ(p.color(QPalette::Window),
              QApplication::palette(f.Label4.Widget()).color(QPalette::Button));
    // The getter gives back the number in stored byte order, not the 0x80FFFF that the palette
    // holds.
    EXPECT_EQ(f.Label4.ForeColor(), 0x00FFFF80u);
}

} // namespace

namespace {

TEST(Fonts, FixedFontIsFixedPitchAtTheGivenSize) {
    const QFont f = tk::FixedFont(9.6);
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 9.6);
    // QFontInfo describes the font actually matched on this machine, whereas QFont only holds what
    // was requested.
    EXPECT_TRUE(QFontInfo(f).fixedPitch());
    const QFontMetrics m(f);
    // A narrow and a wide letter take equal room only if the pitch really is fixed.
    EXPECT_EQ(m.horizontalAdvance("iiii"), m.horizontalAdvance("WWWW"));
}

} // namespace
