#pragma once
// The search window "Search data": finds the next sample of the current view whose logic
// channels match a pattern, forward or backward from cursor A, B or the trigger cursor, and
// moves that cursor there.

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_controls.h"
#include "toolkit/text_box.h"

namespace tools {

class frmSearch : public tk::Form {
  public:
    frmSearch();

    // Normalises the pattern boxes and builds SearchWords.
    void Text2Searchdata();
    void cmdTrans_Click();
    // i: 0 "Forward", 1 "Backward".
    void cmdSearch_Click(int i);

    tk::Frame Frame1;
    tk::ControlArray<tk::OptionButton> OptData;
    tk::CommandButton cmdTrans;
    tk::Frame Frame2;
    tk::ControlArray<tk::Label> lbQualify;
    tk::ControlArray<tk::OptionButton> optVbar;
    tk::ControlArray<tk::TextBox> TextSearch;
    tk::ControlArray<tk::CommandButton> cmdSearch;
    tk::CheckBox Check2;
    tk::CommandButton Command4;
    tk::Frame Frame3;
    tk::ControlArray<tk::ComboBox> Combo4;
    tk::ControlArray<tk::TextBox> Text1;
    tk::ControlArray<tk::OptionButton> Option1;
    tk::CommandButton Command2;

  private:
    void Check2_Click();
    void Command2_Click();
    int ChosenCursor() const;
};

// Places, labels and shows the search window for the logic mode in use: the body of the menu
// item "Search D15-D0 data".
void OpenSearchWindow();

frmSearch& SearchWindow();
frmSearch* SearchWindowIfLoaded();

} // namespace tools
