/*
 * Owns the program's single windows in one static record and hands out references to them. Most
 * accessors go through Touch, which makes the form's slot on first use and then asks the slot for
 * the form; the main window is held directly, without a slot. An accessor called after
 * DestroyWindows would build a new window, and references taken before it no longer hold.
 */
#include "app/mainwindow/windows.h"

#include <memory>

#include "app/mainwindow/about_box.h"
#include "app/mainwindow/color_setup.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/hardware_debug.h"
#include "app/mainwindow/mdi_sdi.h"
#include "app/setup/form2.h"
#include "app/setup/trig.h"
#include "app/tools/frm_function.h"

namespace mainwindow {

namespace {

struct Windows {
    std::unique_ptr<DsoQ7> main;
    std::unique_ptr<tk::FormSlot<setup::Form2>> form2;
    std::unique_ptr<tk::FormSlot<setup::trig>> trig;
    std::unique_ptr<tk::FormSlot<tools::frmFunction>> function;
    std::unique_ptr<tk::FormSlot<Color>> color;
    std::unique_ptr<tk::FormSlot<frmAbout>> about;
    std::unique_ptr<tk::FormSlot<testhardware>> hardwareDebug;
    std::unique_ptr<tk::FormSlot<MDI_SDI>> startup;
};

Windows& All() {
    static Windows windows;
    return windows;
}

template <class F> F& Touch(std::unique_ptr<tk::FormSlot<F>>& slot) {
    if (!slot) {
        slot = std::make_unique<tk::FormSlot<F>>();
    }
    return (*slot)();
}

} // namespace

DsoQ7& MainWindow() {
    auto& main = All().main;
    if (!main) {
        main = std::make_unique<DsoQ7>();
    }
    return *main;
}

Color& ColorWindow() {
    return Touch(All().color);
}

// Looks without creating: with no slot yet the result is null, otherwise the slot itself answers.
Color* ColorWindowIfLoaded() {
    const auto& slot = All().color;
    return slot ? slot->IfLoaded() : nullptr;
}

frmAbout& AboutWindow() {
    return Touch(All().about);
}

testhardware& HardwareDebugWindow() {
    return Touch(All().hardwareDebug);
}

MDI_SDI& StartupDialog() {
    return Touch(All().startup);
}

// Goes through the owners in the reverse of their declaration order, so the main window is still
// there while the others end. A window that was never touched has an empty owner, and its reset
// does nothing.
void DestroyWindows() {
    Windows& w = All();
    w.startup.reset();
    w.hardwareDebug.reset();
    w.about.reset();
    w.color.reset();
    w.function.reset();
    w.trig.reset();
    w.form2.reset();
    w.main.reset();
}

} // namespace mainwindow

namespace setup {
Form2& Form2Window() {
    return mainwindow::Touch(mainwindow::All().form2);
}
trig& TrigWindow() {
    return mainwindow::Touch(mainwindow::All().trig);
}
} // namespace setup

namespace tools {
frmFunction& FunctionWindow() {
    return mainwindow::Touch(mainwindow::All().function);
}
} // namespace tools
