#pragma once
// The "State of logic analyzer" switch: shows or hides the state listing in every timing view
// and re-arranges the open views for it.

namespace logic {

// What the switch sets in the views, from the menu item's check mark and the hardware.
struct StateListLayout {
    bool listing = false;    // the listing controls are shown
    int windowHeight = 0;    // of an open view, twips
    int rowsShown = 0;       // channel rows of an open view
    int pictureHeight = 0;   // of an open view's trace picture, pixels
    bool recordRows = false; // the rows-shown entry of the cursor table is written directly
};

StateListLayout PlanStateList(bool checked, int analogCount, bool expansion, int rowCount);

// The menu item's handler: inverts its check mark and applies PlanStateList to every view.
void munsTATEview_Click();

} // namespace logic
