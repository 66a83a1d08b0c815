#pragma once
// The serial-trigger frame of the trigger window ("Trigger edit for serial"): frame mode,
// radix and bit order, four field rows over the 128 fields, baud rate and bit period, the data
// and clock channels, the start index, "Go" (the compiler) and "Clear trigger".
//
// The panel builds its controls inside the frame it is given and sizes it; the owning window
// places, shows or hides the frame and calls ShowSettings when it is shown. The panel works the
// rest of its window (the word list, the sequencer rows, the trigger board list) directly.

#include <array>
#include <string>
#include <vector>

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_controls.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_box.h"

namespace setup {

class trig;

inline constexpr int kFieldRows = 4;

class SerialTriggerPanel {
  public:
    SerialTriggerPanel(tk::Frame& frame, trig& owner);

    // Fills the frame from the records: the radix and order boxes (busy flag raised), the channel
    // list, the period, the start index, the field view, and the mode option, whose presets do
    // not overwrite the stored field texts and widths.
    void ShowSettings();

    // Selects the mode option (its handler lays out the frame and loads the mode's presets).
    void SelectMode(int mode);

    tk::Frame& Frame2;
    tk::ControlArray<tk::OptionButton> Option3;
    tk::CheckBox Check1{Frame2, "Hex"};
    tk::CheckBox Check2{Frame2, "Decimal"};
    tk::CheckBox Check3{Frame2, "LSB sensor first"};
    tk::CheckBox Check4{Frame2, "MSB sensor first"};
    tk::Label Label9{Frame2, "0"};
    tk::ControlArray<tk::TextBox> Text4;
    tk::ControlArray<tk::ComboBox> Combo9;
    tk::Label Label12{Frame2};
    tk::Label Label13{Frame2};
    tk::Label Label14{Frame2};
    tk::Label Label15{Frame2};
    tk::ScrollBar VScroll4{Frame2, Qt::Vertical};
    tk::Label Label11{Frame2, "Baudrate"};
    tk::ComboBox Combo11{Frame2};
    tk::Label Label16{Frame2, "Period"};
    tk::ComboBox Combo10{Frame2};
    tk::TextBox Text5{Frame2};
    tk::ComboBox Combo12{Frame2};
    tk::ScrollBar VScroll3{Frame2, Qt::Vertical};
    tk::CommandButton Go{Frame2, "Go to level 0"};
    tk::CommandButton Command5{Frame2, "Clear trigger"};

    // The caption label of field row r (Label12 .. Label15).
    tk::Label& FieldCaption(int r);

    void Option3_Click(int index);
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Text4_Change(int r);
    void Combo9_Click(int r);
    void VScroll4_Change();
    void Combo11_Click();
    void Combo10_Click();
    void Text5_Change();
    void Combo12_Click();
    void VScroll3_Change();
    void Go_Click();
    void Command5_Click();

  private:
    trig& owner_;
    void Place();
    void Wire();
    // Check box `clicked` of a pair just changed: the other takes the opposite value.
    void PairClicked(tk::CheckBox& clicked, tk::CheckBox& other);
    void ShowChannelChoice();
    void ShowFields();
    void ShowFieldWidths();
    void ShowFieldCaptions();
    void SetChannelItems(const std::vector<std::string>& items);
    // The positions the compiler reads: the unit list's, and the channel list's, each falling
    // back to the stored choice while its list has no selection.
    int UnitPosition() const;
    int ChannelPosition() const;
};

} // namespace setup
