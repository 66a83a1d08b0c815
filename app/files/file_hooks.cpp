#include "app/files/file_hooks.h"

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
        item.SetChecked(mnuAutoSaveSetting_Click(item.Checked()));
    };
    h.mnuExcel_Click = OpenExcelWindow;
    h.mnuPrintOut_Click = PrintMenuItem;
    // Every error of the printer dialog, Cancel included, is ignored.
    h.fileprintsetup_Click = [] { tk::ShowPrinter(tk::Printer()); };
}

} // namespace files
