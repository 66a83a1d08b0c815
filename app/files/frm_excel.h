#pragma once
// "Data Output Option": the spreadsheet transfer of up to two analog channels and one logic byte
// of the current view, each in the checked number formats, into a new workbook that the
// desktop's spreadsheet application then opens.

#include <cstdint>

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/text_box.h"

namespace files {

class frmExcel : public tk::Form {
  public:
    frmExcel();

    void Command1_Click();
    void cmdOk_Click();
    void cmdAbort_Click();
    void Form_Unload(int& Cancel) override;

    tk::ControlArray<tk::CheckBox> ChkCh; // (0), (1) the analog blocks, (2) the logic block
    tk::ControlArray<tk::CheckBox> ChkA1; // formats of the first block, (4) "Inverse data"
    tk::ControlArray<tk::CheckBox> ChkA2;
    tk::ControlArray<tk::CheckBox> ChkLA;
    tk::Frame Frame1; // "Buffer"
    tk::ControlArray<tk::TextBox> TxtAdds;
    tk::ControlArray<tk::Label> Label1; // "From", "to"
    tk::CommandButton Command1;
    tk::CommandButton cmdAbort;
    tk::CommandButton cmdOk;

    std::int16_t ExcelRunning = 0; // 1 while a transfer runs

    // The captions of the page button and the two analog boxes for channel page `page`.
    void ShowPage(int page);
};

// Prepares and shows the transfer window: the body of "Transfer data to &Excel".
void OpenExcelWindow();

frmExcel& ExcelWindow();

} // namespace files
