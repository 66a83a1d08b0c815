#pragma once
// The pattern editor (`pattern`): five text rows of the pattern memory (the logic rows of data
// slot 0) in binary or hex, and the channel copy, the stretch by two and the block copy. Every
// change goes into the capture buffer at once; closing the window marks the pattern for
// download at the next capture start.

#include "app/logic/pattern_ops.h"
#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_box.h"

namespace logic {

class pattern : public tk::Form {
  public:
    pattern();

    tk::Label Label1;                           // name of the edited channel
    tk::ScrollBar VScroll1;                     // channel edited
    tk::Label Label11;                          // its number
    tk::Label Label9;                           // name of the destination channel
    tk::ScrollBar VScroll2;                     // destination channel of "Copy"
    tk::Label Label10;                          // its number
    tk::Label Label12;                          // "Offset"
    tk::TextBox Text6;                          // destination address of the first copied sample
    tk::CommandButton Command1;                 // "Copy"
    tk::CommandButton Command2;                 // "Magnify"
    tk::Frame Frame2;                           // "Channel mode"
    tk::ControlArray<tk::OptionButton> Option1; // (0) binary, (1) hex
    tk::ControlArray<tk::Label> Label2;         // (k) address of row k's first sample
    tk::ControlArray<tk::TextBox> Text1;        // (k) row k
    tk::ScrollBar ScrollBar1;                   // first sample address shown
    tk::Frame Frame1;                           // "COPY"
    tk::Label Label3, Label5, Label6, Label4, Label7, Label8;
    tk::TextBox Text2, Text3;   // source block Start, Last
    tk::TextBox Text4, Text5;   // destination Start, "Loop to"
    tk::CommandButton Command3; // block copy

    // Fills the window from PatternState and the memory, places it and shows it.
    void Open();
    void ShowPatternRows();
    void StorePatternRows();
    void CopyPatternChannel();
    void MagnifyPattern();
    void CopyPatternBlock();

  protected:
    void Form_Unload(int& Cancel) override;

  private:
    bool Hex() const { return Option1[1].Value(); }
    int Step() const { return Hex() ? kHexStep : kBinaryStep; }
    std::size_t Length() const; // samples of the pattern memory within a row
    PatternLane Lane(int channel);
    void ApplyModeRanges();
    void ShowAddresses();
    void Option1_Click(int index);
    void ScrollBar1_Change();
    void VScroll1_Change();
    void VScroll2_Change();
    void Text1_Change(int k);
    // Leaving a row: characters its mode does not show are reported and the row shows what was
    // stored.
    void Text1_Validate(int k);
};

} // namespace logic
