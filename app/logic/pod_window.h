#pragma once
// The pod window (`mode`): each present board's pod as logic-analyzer input or pattern-generator
// output, its three input thresholds or its output level, the play mode, and the way to the
// pattern editor. Its values stay in PodLevelEdit and the controls until "Update".

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_controls.h"
#include "toolkit/scroll_bar.h"

namespace logic {

class mode : public tk::Form {
  public:
    mode();

    tk::ControlArray<tk::Label> Label4;         // (b) "Board1".."Board8"
    tk::ControlArray<tk::ComboBox> Combo1;      // (b) "Pattern gen.", "Logic analyzer"
    tk::Label Label1, Label2, Label3;           // column heads, left to right
    tk::ControlArray<tk::ScrollBar> VScroll2;   // (3b + k) level of channel group k of board b
    tk::ControlArray<tk::Label> Label8;         // (3b + k) its readout
    tk::CommandButton Command2;                 // "Update"
    tk::Label Label9;                           // "Pattern mode"
    tk::ControlArray<tk::OptionButton> Option1; // (0) "Once", (2) "Continuous"
    tk::CommandButton Command1;                 // "Edit"
    tk::CheckBox Check1;                        // "Pattern view"

    // Fills the window from the records and shows it.
    void Open();
    // The readout of scroll bar i (0..23).
    void ShowPodThreshold(int i);
    // True when board b's list shows "Pattern gen.".
    bool PatternBoard(int b) const;

    void Command2_Click(); // "Update"

  private:
    void Combo1_Click(int b);
    void VScroll2_Change(int i);
    void Check1_Click();
    void Command1_Click();
    void ShowBoardLevels(int b); // the board's three bars from PodLevelEdit, with readouts
};

// The main window's "&Pod": opens the window.
void pod_Click();

} // namespace logic
