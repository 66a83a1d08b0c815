/*
 * Sizes the About box in twips, titles it, and places its hardware-version label, whose text is
 * set elsewhere.
 */
#include "app/mainwindow/frm_about.h"

namespace mainwindow {

namespace {

constexpr double kWidth = 6072;
constexpr double kHeight = 4500;

} // namespace

frmAbout::frmAbout() : tk::Form(tk::FormKind::Dialog), Label13(*this) {
    SetCaption("About dsoQ7xx");
    Move(Left(), Top(), kWidth, kHeight);
    Label13.Move(3600, 1020, 2055, 255);
}

} // namespace mainwindow
