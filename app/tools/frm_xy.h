#pragma once
// The XY plot: one analog channel against another, from the screen values the timing views last
// drew for them, on a 250 x 250 pixel picture with a centre cross and ticks.

#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_controls.h"
#include "toolkit/picture_box.h"

namespace tools {

class frmXY : public tk::Form {
  public:
    frmXY();

    // Clears and redraws the whole plot.
    void XYplot();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    tk::PictureBox PicXY;
    tk::ControlArray<tk::ComboBox> cmbXYsrc; // (0) X, (1) Y: "A1".."A4"
    tk::Label Label1;                        // "X Axis"
    tk::Label Label2;                        // "Y Axis"

  private:
    void cmbXYsrc_Click(int index);
};

// After the menu item "&XY Plot ..." changed its check mark: opens and fills the window when it
// is now checked, unloads it when not.
void ApplyXyPlotItem(bool checked);

// The XY plot window, created hidden and loaded the first time it is touched; the IfLoaded form
// never creates it.
frmXY& XyWindow();
frmXY* XyWindowIfLoaded();

} // namespace tools
