/*
 * Fills the main window's table of menu hooks with the file commands, so that a menu click reaches
 * them through that table. Most entries take the command function directly; two lambdas adapt
 * calls whose argument comes from a menu item or the shared printer.
 */
#include "app/files/file_hooks.h"

#include "app/files/channel_text_export.h"
#include "app/files/data_file_pair.h"
#include "app/files/frm_excel.h"
#include "app/files/frm_print.h"
#include "app/files/settings_commands.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/hooks.h"
#include "toolkit/services.h"

namespace files {

void InstallFileHooks() {
    auto& h = mainwindow::Hooks();
    h.mnuLoadSetting_Click = mnuLoadSetting_Click;
    h.mnuLoaddefaultSetting_Click = mnuLoaddefaultSetting_Click;
    h.mnuSaveSetting_Click = mnuSaveSetting_Click;
    h.mnuAutoSaveSetting_Click = [] {
        tk::MenuItem& item = mainwindow::MainWindow().mnuAutoSaveSetting;
        // The command receives the present check state, and what it returns becomes the new one.
        item.SetChecked(mnuAutoSaveSetting_Click(item.Checked()));
    };
    h.mnuFileOpen_Click = mnuFileOpen_Click;
    h.mnuFileSaveAs_Click = mnuFileSaveAs_Click;
    h.mnuLoaddata_Click = mnuLoaddata_Click;
    h.mnuSaveTxtCh_Click = mnuSaveTxtCh_Click;
    h.mnuExcel_Click = OpenExcelWindow;
    h.mnuPrintOut_Click = PrintMenuItem;
    // Every error of the printer dialog, Cancel included, is ignored.
    h.fileprintsetup_Click = [] { tk::ShowPrinter(tk::Printer()); };
}

} // namespace files
