#pragma once
// The Group Setup window: one logic-analyzer group at a time (name, display base, width, the
// channel of each bit) and one USER mnemonic entry at a time (its 24-bit pattern in three
// lanes and its mnemonic). Every change is stored at once; places are twips.

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_controls.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_box.h"

namespace logic {

inline constexpr int kBitRows = 32;

class state : public tk::Form {
  public:
    state();

    tk::Label Label2, Label3, Label4, Label5; // column heads
    tk::ControlArray<tk::Label> Label1;       // (0) "Group"
    tk::Label Label9;                         // the shown group number
    tk::ScrollBar VScroll2;                   // group selector 0..29
    tk::ControlArray<tk::TextBox> Text1;      // (0) group name
    tk::ControlArray<tk::ComboBox> Combo1;    // (0) display base
    tk::ControlArray<tk::ComboBox> Combo2;    // (0) highest bit number
    tk::Label Label7;                         // "Channel combination"
    tk::ControlArray<tk::Label> Label8;       // (0..31) "Bit b"
    tk::ControlArray<tk::ComboBox> Combo4;    // (0..31) channel of bit b
    tk::CommandButton Command1;               // "OK"
    tk::CommandButton Command2;               // "Refresh screen"
    tk::Label Label11, Label10, Label12;      // heads of the USER row
    tk::ComboBox Combo5;                      // USER table
    tk::ScrollBar VScroll1;                   // USER entry 0..255
    tk::Label Label13;                        // the shown entry number
    tk::ControlArray<tk::TextBox> Text2;      // (0..2) pattern lanes, bits 7..0 in lane 0
    tk::TextBox Text3;                        // mnemonic

    // Shows group g: its bit rows, name, base and width.
    void ShowGroup(int g);
    // Bit rows 0..width visible with their channels, the rows above hidden.
    void ShowBitRows(int g);
    // Shows entry m of the chosen USER table in the lanes and the mnemonic box.
    void ShowUserEntry(int m);

  private:
    void VScroll2_Change();
    void Text1_Change(int index);
    void Combo1_Click(int index);
    void Combo2_Click(int index);
    void Combo4_Click(int b);
    void Command1_Click();
    void Command2_Click();
    void Combo5_Click();
    void VScroll1_Change();
    void Text2_Change(int k);
    void Text3_Change();
    void NormalizeLaneText(int k);

    int UserTable() const { return Combo5.ListIndex(); }
    int ShownEntry() const;
};

// The main window's "Group edit": opens the window afresh.
void munsTATE_Click();

} // namespace logic
