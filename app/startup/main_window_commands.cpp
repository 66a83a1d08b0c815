// The main window's menu items and toolbar keys that run the routines of the other parts of the
// program: each item calls its owning routine directly. The main window wires them as it is
// built (DsoQ7::WireCommands), so an item acts in every copy of the window, the tests' included.
#include <utility>

#include "app/files/frm_excel.h"
#include "app/files/frm_print.h"
#include "app/logic/group_setup_window.h"
#include "app/logic/pod_window.h"
#include "app/logic/track_window.h"
#include "app/mainwindow/dso_q7.h"
#include "app/routines/files/channel_text_export.h"
#include "app/routines/files/data_file_pair.h"
#include "app/routines/files/settings_commands.h"
#include "app/routines/logic/state_list_switch.h"
#include "app/routines/tools/tool_menus.h"
#include "app/routines/acquisition/toolbar_keys.h"
#include "app/setup/trig.h"
#include "app/startup/lifecycle.h"
#include "app/tools/frm_function.h"
#include "app/tools/frm_measure.h"
#include "app/tools/frm_search.h"
#include "toolkit/services.h"

namespace mainwindow {

namespace {

using Action = void (*)();
using Indexed = void (*)(int);

// The handler takes the present check state and returns the one to show, so the tick changes only
// through its result. The command table passes no window, hence the lookup through MainWindow().
void AutoSaveSetting() {
    tk::MenuItem& item = MainWindow().mnuAutoSaveSetting;
    item.SetChecked(files::mnuAutoSaveSetting_Click(item.Checked()));
}

// Every error of the printer dialog, Cancel included, is ignored.
void PrinterSetup() {
    tk::ShowPrinter(tk::Printer());
}

// Open is a member function and the table holds plain function pointers, so this wrapper supplies
// the window, which TrigWindow creates on first use.
void OpenTriggerWindow() {
    setup::TrigWindow().Open();
}

// Pairs a menu item, named by member pointer, with a function that takes no arguments. Member
// pointers belong to no particular window, so one table serves each DsoQ7 object. An item should
// appear once: a later entry would replace the Click of an earlier one.
constexpr std::pair<tk::MenuItem DsoQ7::*, Action> kCommandItems[] = {
    {&DsoQ7::mnuFileOpen, files::mnuFileOpen_Click},
    {&DsoQ7::mnuFileSaveAs, files::mnuFileSaveAs_Click},
    {&DsoQ7::mnuExcel, files::OpenExcelWindow},
    {&DsoQ7::mnuLoadSetting, files::mnuLoadSetting_Click},
    {&DsoQ7::mnuLoaddefaultSetting, files::mnuLoaddefaultSetting_Click},
    {&DsoQ7::mnuSaveSetting, files::mnuSaveSetting_Click},
    {&DsoQ7::mnuAutoSaveSetting, AutoSaveSetting},
    {&DsoQ7::fileprintsetup, PrinterSetup},
    {&DsoQ7::runprogram, startup::runprogram_Click},
    {&DsoQ7::fileexit, startup::Shutdown},
    {&DsoQ7::mnuSearch, tools::OpenSearchWindow},
    {&DsoQ7::munsTATE, logic::munsTATE_Click},
    {&DsoQ7::munsTATETIMING, logic::munsTATETIMING_Click},
    {&DsoQ7::munsTATEview, logic::munsTATEview_Click},
    {&DsoQ7::instantshow, acquisition::instantshow_Click},
    {&DsoQ7::pod, logic::pod_Click},
    {&DsoQ7::mnubackup, tools::OpenFunctionWindow},
    {&DsoQ7::mnuMeasureSetup, tools::OpenMeasureItems},
    {&DsoQ7::mDisplay_Measurements, tools::mDisplay_Measurements_Click},
    {&DsoQ7::mnutrigger, OpenTriggerWindow},
    {&DsoQ7::mnuXYplot, tools::mnuXYplot_Click},
    {&DsoQ7::mnuMeasure, tools::mnuMeasure_Click},
    {&DsoQ7::menureset, startup::menureset_Click},
};

// The same pairing for menu control arrays, whose functions receive the index of the clicked
// element.
constexpr std::pair<tk::ControlArray<tk::MenuItem> DsoQ7::*, Indexed> kCommandArrays[] = {
    {&DsoQ7::mnuLoaddata, files::mnuLoaddata_Click},
    {&DsoQ7::menutime, acquisition::menutime_Click},
    {&DsoQ7::mnuSaveTxtCh, files::mnuSaveTxtCh_Click},
    {&DsoQ7::mnuPrintOut, files::PrintMenuItem},
    {&DsoQ7::mnuCount, tools::mnuCount_Click},
    {&DsoQ7::mnuCountRes, tools::mnuCountRes_Click},
    {&DsoQ7::mnuCountppm, tools::mnuCountppm_Click},
    {&DsoQ7::mnuPjitter, tools::mnuPjitter_Click},
    {&DsoQ7::mnuFFTopt, tools::mnuFFTopt_Click},
};

} // namespace

// Resolves the member pointers against this window and sets the Click handlers, then leaves the
// toolbar to its own routine. A new command needs only a table entry, in the table that matches
// its signature.
void DsoQ7::WireCommands() {
    for (const auto& [item, command] : kCommandItems) {
        (this->*item).Click = command;
    }
    for (const auto& [items, command] : kCommandArrays) {
        (this->*items).Wire(&tk::MenuItem::Click, command);
    }
    acquisition::WireToolbar(*this);
}

void DsoQ7::MDIForm_Unload(int& Cancel) {
    (void)Cancel;
    // Takes the same path as the exit item: settings are saved and the instance slot is freed
    // before the process is asked to end. Cancel is left as it came, so this handler never refuses
    // the close.
    startup::Shutdown();
}

} // namespace mainwindow
