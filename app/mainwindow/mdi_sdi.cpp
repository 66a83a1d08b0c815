#include "app/mainwindow/mdi_sdi.h"

#include <array>

namespace mainwindow {

namespace {

struct BoxPlace {
    const char* caption;
    double left, top, width, height; // twips
};

constexpr std::array<BoxPlace, kDemoModelBoxes> kDemoModelBoxPlaces{{
    {"DSO-Q702A_M2", 240, 120, 1695, 255},
    {"DSO-Q702A_M512", 240, 360, 1695, 255},
    {"DSO-Q702A_G2", 240, 600, 1575, 255},
    {"DSO-Q702A_G512", 240, 840, 1812, 255},
    {"DSO-Q704A_M2", 2160, 120, 1572, 255},
    {"DSO-Q704A_M512", 2160, 360, 1692, 255},
    {"DSO-Q704A_G2", 2160, 600, 1572, 255},
    {"DSO-Q704A_G512", 2160, 840, 1692, 255},
    {"DSO-Q704B_G512", 2160, 1080, 1692, 255},
    {"DSO-Q708A_G512", 3960, 120, 1692, 255},
    {"DSO-Q708B_G512", 3960, 360, 1692, 255},
}};

constexpr double kInnerWidth = 7152;
constexpr double kInnerHeight = 5472;

} // namespace

MDI_SDI::MDI_SDI() : tk::Form(tk::FormKind::Dialog), Frame3(*this, "Expand to 32 channels LA") {
    SetCaption("MDI_SDI selection");
    Move(Left(), Top(), kInnerWidth, kInnerHeight);
    for (int i = 0; i < kDemoModelBoxes; ++i) {
        const BoxPlace& p = kDemoModelBoxPlaces[static_cast<std::size_t>(i)];
        tk::CheckBox& box = Check1.Load(i, *this, p.caption);
        box.Move(p.left, p.top, p.width, p.height);
        box.SetVisible(false);
    }
    Frame3.Move(120, 1320, 3972, 732);
}

} // namespace mainwindow
