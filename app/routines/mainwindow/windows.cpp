/*
 * Owns the program's single-instance windows in one static record and hands out references to
 * them. Most accessors go through Touch, which makes the form's slot on first use and then asks
 * the slot for the form; the IfLoaded variants make no slot and return null when there is nothing
 * to return. The timing views take another path: they are built by the caller and moved in by
 * AdoptViewWindow. Accessors in the setup, tools and files namespaces reach the same record.
 * DestroyWindows empties it in a fixed order, the main window last.
 */
#include "app/routines/mainwindow/windows.h"

#include <array>
#include <memory>

#include "app/model/state/program_state.h"

#include "app/files/frm_excel.h"
#include "app/files/frm_print.h"
#include "app/files/frm_print_preview.h"
#include "app/mainwindow/about_box.h"
#include "app/mainwindow/color_setup.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/hardware_debug.h"
#include "app/mainwindow/mdi_sdi.h"
#include "app/setup/form2.h"
#include "app/setup/trig.h"
#include "app/tools/frm_fft.h"
#include "app/tools/frm_function.h"
#include "app/tools/frm_measure.h"
#include "app/tools/frm_search.h"
#include "app/tools/frm_xy.h"
#include "app/views/form1.h"

namespace mainwindow {

namespace {

// Each pointer starts null, so building the record creates no window. Members end in reverse order
// of declaration, so `main` stays first: it then outlives the others even if the record is
// destroyed without DestroyWindows.
struct Windows {
    std::unique_ptr<DsoQ7> main;
    std::array<std::unique_ptr<views::form1>, kViewWindows> views; // Wins, owned here
    std::unique_ptr<tk::FormSlot<setup::Form2>> form2;
    std::unique_ptr<tk::FormSlot<setup::trig>> trig;
    std::unique_ptr<tk::FormSlot<tools::frmFunction>> function;
    std::unique_ptr<tk::FormSlot<Color>> color;
    std::unique_ptr<tk::FormSlot<frmAbout>> about;
    std::unique_ptr<tk::FormSlot<testhardware>> hardwareDebug;
    std::unique_ptr<tk::FormSlot<MDI_SDI>> startup;
    std::unique_ptr<tk::FormSlot<tools::frmFFT>> fft;
    std::unique_ptr<tk::FormSlot<tools::frmXY>> xy;
    std::unique_ptr<tk::FormSlot<tools::frmMeasure>> measure;
    std::unique_ptr<tk::FormSlot<tools::frmSearch>> search;
    std::unique_ptr<tk::FormSlot<files::frmExcel>> excel;
    std::unique_ptr<tk::FormSlot<files::frmPrint>> print;
    std::unique_ptr<tk::FormSlot<files::frmPrintPreview>> preview;
    std::unique_ptr<tk::FormSlot<tools::frmTestItem>> testItem;
};

// A function-local static is built on the first call, so the accessors do not depend on the order
// in which other source files initialise their globals.
Windows& All() {
    static Windows windows;
    return windows;
}

// Works in two steps: the slot is made here if missing, then its call operator yields the form.
// DestroyWindows leaves the pointers null, so a touch after it would start again with a new slot.
template <class F> F& Touch(std::unique_ptr<tk::FormSlot<F>>& slot) {
    if (!slot) {
        slot = std::make_unique<tk::FormSlot<F>>();
    }
    return (*slot)();
}

} // namespace

// `main` is set only after the DsoQ7 constructor has returned, so that constructor must not call
// MainWindow(): it would find null and start a second construction.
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

// Null has two causes: the slot was never made, or the slot reports no loaded form.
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

MDI_SDI* StartupDialogIfLoaded() {
    const auto& slot = All().startup;
    return slot ? slot->IfLoaded() : nullptr;
}

// `window` must not be null, since it is dereferenced on return. at() throws for v outside 0..19;
// a negative v becomes a huge index and throws too. Wins is not written here.
views::form1& AdoptViewWindow(int v, std::unique_ptr<views::form1> window) {
    auto& held = All().views.at(static_cast<std::size_t>(v));
    held = std::move(window);
    return *held;
}

void DestroyViewWindows() {
    // Wins is emptied before the windows end, so code that runs during their destruction finds
    // null there and not a pointer to a dead view.
    state::Program().views.Wins.fill(nullptr);
    for (auto& view : All().views) {
        view.reset();
    }
}

// reset() on a null pointer does nothing, so windows that were never opened need no test and the
// function can run twice.
void DestroyWindows() {
    Windows& w = All();
    DestroyViewWindows(); // children of the main window: they go first
    w.startup.reset();
    w.hardwareDebug.reset();
    w.about.reset();
    w.color.reset();
    w.preview.reset();
    w.print.reset();
    w.excel.reset();
    w.search.reset();
    w.testItem.reset();
    w.measure.reset();
    w.xy.reset();
    w.fft.reset();
    w.function.reset();
    w.trig.reset();
    w.form2.reset();
    w.main.reset();
}

} // namespace mainwindow

namespace setup {
// Touch and All sit in mainwindow's unnamed namespace, so these accessors can reach them only from
// within this source file.
Form2& Form2Window() {
    return mainwindow::Touch(mainwindow::All().form2);
}
trig& TrigWindow() {
    return mainwindow::Touch(mainwindow::All().trig);
}
trig* TrigWindowIfLoaded() {
    const auto& slot = mainwindow::All().trig;
    return slot ? slot->IfLoaded() : nullptr;
}
} // namespace setup

namespace tools {
frmFunction& FunctionWindow() {
    return mainwindow::Touch(mainwindow::All().function);
}
frmFFT& FftWindow() {
    return mainwindow::Touch(mainwindow::All().fft);
}
frmMeasure& MeasureWindow() {
    return mainwindow::Touch(mainwindow::All().measure);
}
frmMeasure* MeasureWindowIfLoaded() {
    const auto& slot = mainwindow::All().measure;
    return slot ? slot->IfLoaded() : nullptr;
}
frmSearch& SearchWindow() {
    return mainwindow::Touch(mainwindow::All().search);
}
frmSearch* SearchWindowIfLoaded() {
    const auto& slot = mainwindow::All().search;
    return slot ? slot->IfLoaded() : nullptr;
}
frmTestItem& TestItemWindow() {
    return mainwindow::Touch(mainwindow::All().testItem);
}
frmXY& XyWindow() {
    return mainwindow::Touch(mainwindow::All().xy);
}
frmXY* XyWindowIfLoaded() {
    const auto& slot = mainwindow::All().xy;
    return slot ? slot->IfLoaded() : nullptr;
}
frmFFT* FftWindowIfLoaded() {
    const auto& slot = mainwindow::All().fft;
    return slot ? slot->IfLoaded() : nullptr;
}
} // namespace tools

namespace files {
frmExcel& ExcelWindow() {
    return mainwindow::Touch(mainwindow::All().excel);
}
frmPrint& PrintWindow() {
    return mainwindow::Touch(mainwindow::All().print);
}
frmPrintPreview& PrintPreviewWindow() {
    return mainwindow::Touch(mainwindow::All().preview);
}
// For callers that want to act on a preview only if there is one; PrintPreviewWindow would create
// it.
frmPrintPreview* PrintPreviewIfLoaded() {
    const auto& slot = mainwindow::All().preview;
    return slot ? slot->IfLoaded() : nullptr;
}
} // namespace files
