#pragma once
// The Parameters window: channel pair, probes, volts/div, coupling, positions, sample rate,
// record depth, one-channel and 32-channel modes and the simple trigger. Positions inside it are
// pixels; its own size is twips.
//
// Its handlers are grouped by concern: form2_lifecycle.cpp (load and unload),
// form2_channels.cpp (the channel pair), form2_timebase.cpp (rate, depth and channel modes),
// form2_trigger.cpp (the simple trigger).

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_controls.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_box.h"

namespace setup {

class Form2 : public tk::Form {
  public:
    Form2();

    tk::ScrollBar HScroll1;             // channel-pair page
    tk::ControlArray<tk::Label> Label3; // (0..1) names of the pair's channels
    tk::Label Label29, Label13, Label15, Label14;
    tk::ComboBox Combo11, Combo15;                   // probes
    tk::ControlArray<tk::ComboBox> Combo10, Combo16; // (0..3) volts/div per probe
    tk::ComboBox Combo8, Combo13;                    // coupling
    tk::Label Label9, Label17;                       // position readouts
    tk::ControlArray<tk::ScrollBar> VScroll1;        // (0..1) positions
    tk::Label Label4;                                // channel-mode caption
    tk::ComboBox Combo2;                             // one-channel "NO"/"YES"
    tk::Label Label7;                                // "32 CH"
    tk::ComboBox Combo9;
    tk::Label Label19; // trigger board
    tk::ComboBox Combo14;
    tk::Label Label31, Label32, Label33, Label34, Label35; // trigger row captions
    tk::ControlArray<tk::ComboBox> Combo7;                 // (0..1) trigger source lists
    tk::Label Label21;                                     // level readout
    tk::ControlArray<tk::Label> Label1;                    // (0..1) threshold readouts
    tk::ScrollBar VScroll6;                                // trigger level
    tk::ControlArray<tk::ScrollBar> VScroll2;              // (0..1) logic thresholds
    tk::ComboBox Combo5;                                   // slope
    tk::TextBox Text1, Text2;                              // trigger words D7-D0, D15-D8
    tk::ComboBox Combo4;                                   // capture mode
    tk::Label Label2;
    tk::ControlArray<tk::ComboBox> Combo3; // (0) memory list
    tk::Label Label5;
    tk::ControlArray<tk::ComboBox> Combo1; // (0) rate list
    tk::CommandButton Command1;

    // Called by the main window's parameter strip: volts/div of the pair's left and right channel.
    void setdisdiv(int index);
    void setdisdiv1(int index);

    // Window.
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // Channel pair.
    void HScroll1_Change();
    void Combo10_Click();
    void Combo16_Click();
    void Combo11_Click();
    void Combo15_Click();
    void Combo8_Click();
    void Combo13_Click();
    void VScroll1_Change(int Index);

    // Time base, record depth and channel modes.
    void Combo1_Click();
    void Combo3_Change();
    void Combo3_Click();
    void Combo2_Click();
    void Combo9_Click();

    // The simple trigger.
    void Combo7_click(int Index);
    void VScroll6_Change();
    void VScroll2_Change(int Index);
    void Combo5_Click();
    void Combo4_Click();
    void Text1_Change();
    void Text2_Change();
    void Text1_Validate();
    void Text2_Validate();
    void Combo14_Change();
    void Combo14_Click();
    void Command1_Click();

  private:
    // Design sizes of the channel and time-base controls.
    void PlaceDesign();
    void WireChannelHandlers();
    void WireTimebaseHandlers();
    void PlaceTriggerDesign();
    void WireTriggerHandlers();
    // The channel half's probe switch: shows the volts/div list of `probe` among `lists`.
    void ApplyProbe(tk::ControlArray<tk::ComboBox>& lists, int side, int probe);
    // The volts/div lists' common steps: the strip's twin bar, the pair's value, scales, redraw.
    void ApplyVdivChoice(const tk::ComboBox* list, tk::ScrollBar& strip, int side);
    // Rate-list steps shared by the rate and one-channel handlers: stores the list's index as
    // Rate or Rate1ch and moves the strip's rate bar to it.
    void StoreRateIndex();
};

// The Parameters window, created hidden and loaded the first time it is touched
// (app/mainwindow/windows.cpp).
Form2& Form2Window();

// Names of the shown pair from the current view's trace-name boxes, the trigger-source list and
// the slope list from the trigger records.
void ShowChannelPairNames();

} // namespace setup
