#pragma once
// The trigger window: one trigger word at a time (word, source, lanes or analog level, board,
// BNC jack), eight rows of the trigger sequencer with the Update step, and a lower frame with
// the group editor or the serial-trigger editor. Positions are twips.
//
// Its handlers are grouped by area: trig_layout.cpp (opening, layout modes, lower frame),
// trig_words.cpp (word, source, level, board, BNC, group editor), trig_levels.cpp (sequencer
// rows and Update).

#include <memory>

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_controls.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_box.h"

namespace setup {

class SerialTriggerPanel;

class trig : public tk::Form {
  public:
    static constexpr int kRows = 8;   // sequencer rows shown
    static constexpr int kLanes = 32; // lane boxes

    trig();
    ~trig() override;

    // Upper area: the word.
    tk::ComboBox Combo1;                      // "Word0".."Word511"
    tk::ControlArray<tk::Label> Label8;       // (0) "Trigger Source", (1..7) "Board 2".."Board 8"
    tk::ComboBox Combo3;                      // the word's source
    tk::ControlArray<tk::TextBox> Text2;      // (0..31) lane texts
    tk::Label Label5, Label4, Label3, Label2; // lane captions
    tk::ScrollBar VScroll5;                   // analog level position 0..512
    tk::Label Label6;                         // level readout
    tk::CommandButton Command1;               // "Update"
    tk::Label Label19;
    tk::ComboBox Combo14; // trigger board
    tk::Label Label18;
    tk::ComboBox Combo13;                       // BNC jack
    tk::CommandButton Command4;                 // "Group edit"
    tk::ControlArray<tk::OptionButton> Option5; // (0) "Trigger group", (1) " Serial Trigger "

    // Sequencer rows 0..7.
    tk::ControlArray<tk::Label> Label10;    // "Level n   IF"
    tk::ControlArray<tk::ComboBox> Combo5;  // condition
    tk::ControlArray<tk::ComboBox> Combo8;  // edge
    tk::ControlArray<tk::ComboBox> Combo2;  // word
    tk::ControlArray<tk::ComboBox> Combo6;  // time unit
    tk::ControlArray<tk::TextBox> Text3;    // count
    tk::ControlArray<tk::Label> Label1;     // "then next level "
    tk::ControlArray<tk::ComboBox> Combo7;  // else
    tk::ControlArray<tk::ComboBox> Combo15; // AND/OR (hidden)
    tk::ScrollBar VScroll2;                 // first level shown, 0..504

    // Lower area: the group editor.
    tk::Frame Frame1;
    tk::Label Label7;                           // "Word" n
    tk::ScrollBar VScroll1;                     // group word 0..511
    tk::ControlArray<tk::ComboBox> Combo4;      // (0..3) groups
    tk::ControlArray<tk::TextBox> Text1;        // (0..3) values
    tk::ControlArray<tk::OptionButton> Option1; // (0) "Hex", (1) "Decimal"
    tk::CommandButton Command2;                 // "Update Word" n
    tk::CommandButton Command3;                 // "Update Word0-511"
    // Lower area: the serial-trigger editor's frame; its controls are the panel's.
    tk::Frame Frame2;
    std::unique_ptr<SerialTriggerPanel> serialPanel;

    // The menu item "Tr&igger": fills the window from the records and shows it.
    void Open();
    void SetTrigFormMode();
    void Option5_Click(int Index);
    // Rows 0..7 from level v on (the row display).
    void ShowRows(int v);
    // Lane boxes from, and into, the lanes of CurWord.
    void ShowLanes();
    // The source list follows the shown word's source.
    void ShowWordSource();
    void StoreLanes();

    // Word area.
    void Combo1_Click();
    void Combo3_Click();
    void VScroll5_Change();
    void Combo14_Click();
    void Combo13_Click();
    void Command4_Click();
    // Group editor.
    void VScroll1_Change();
    void Combo4_Click(int Index);
    void Text1_Change(int Index);
    void Option1_Click(int Index);
    void Command2_Click();
    void Command3_Click();
    // Sequencer rows and Update.
    void Combo5_Click(int Index);
    void Combo8_Click(int Index);
    void Combo2_Click(int Index);
    void Combo6_Click(int Index);
    void Text3_Change(int Index);
    // Leaving a count box: a text that is no count from 1 to 4095 is shown as the count the
    // level took, with a message.
    void Combo7_Click(int Index);
    void Combo15_Click(int Index);
    void VScroll2_Change();
    void Command1_Click();

  private:
    void PlaceDesign();
    void PlaceRows();
    void PlaceGroupEditor();
    void WireWordHandlers();
    void WireRowHandlers();
    // The level scroll set from the stored level of the word's source column; clamped to its
    // range.
    void ShowWordLevel(int source);
    // The visibility of row r's boxes for its condition.
    void ApplyRowCondition(int r);
    // The count text of row r as a number with a leading blank.
    void ShowCount(int r, std::int32_t count);
    // The four group rows, the radix and the captions of group word v.
    void ShowGroupWord(int v);
};

// The trigger window, created hidden and loaded the first time it is touched
// (app/mainwindow/windows.cpp); TrigWindowIfLoaded never creates it.
trig& TrigWindow();
trig* TrigWindowIfLoaded();

} // namespace setup
