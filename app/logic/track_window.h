#pragma once
// The Channel / State / Timing Edit window: logic channel names, and per timing view its state
// rows (group, shown or hidden) and its timing tracks (source, name, shown or hidden, height).
// Edits are stored at once; track names reach the views through the channel-row layout.

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_controls.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_box.h"

namespace logic {

class channel : public tk::Form {
  public:
    channel();

    tk::Label Label15;                     // "Channel Edit"
    tk::ScrollBar VScroll5;                // channel selector
    tk::Label Label6;                      // the shown channel
    tk::TextBox Text5;                     // its name
    tk::CommandButton Command4;            // "Group Edit"
    tk::CommandButton Command2;            // "Refresh Screen"
    tk::Frame Frame1;                      // "Timing View n"
    tk::ScrollBar VScroll1;                // view selector
    tk::ControlArray<tk::Label> Label14;   // (0) "State r", (1) "Timing Track t"
    tk::ScrollBar VScroll3;                // state row 0..15
    tk::ComboBox Combo6;                   // group of the state row
    tk::ControlArray<tk::ComboBox> Combo3; // (0) state row shown or hidden
    tk::ScrollBar VScroll4;                // track selector
    tk::ComboBox Combo7;                   // source of the track: groups, then channels
    tk::TextBox Text4;                     // name of a channel track
    tk::ComboBox Combo9;                   // track shown or hidden
    tk::ComboBox Combo8;                   // track height step

    // Entries 0..29 of the group lists Combo6 and Combo7 := the group names.
    void ListGroupNames();
    // Sets the source list to the groups and channels 0..RowCount.
    void ListSources();
    // Shows the given view's track t or state row r in the controls.
    void ShowStateRow();
    void ShowTrack();
    // Combo7 := the track's source while the track is being loaded.
    void LoadTrackSource();

  private:
    void VScroll5_Change();
    void Text5_Change();
    void VScroll1_Change();
    void VScroll3_Change();
    void Combo6_Click();
    void Combo3_Click(int index);
    void VScroll4_Change();
    void Combo7_Click();
    void Combo7_ChangeStep();
    void Text4_Change();
    void Combo9_Click();
    void Combo8_Click();
    void Command2_Click();

    // Text4 visible only for a channel track.
    void ShowNameForChannelTrack();
    void ShowChannel(const char* prefix);
};

// The main window's "Channel/State/Timing setup": fills and shows the window.
void munsTATETIMING_Click();

} // namespace logic
