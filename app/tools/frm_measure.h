#pragma once
// The measurements box: amplitude and timing measurements of A1 and A2 over one screen of a
// chosen view, and the item window that chooses them.

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/scroll_bar.h"

namespace tools {

inline constexpr int kMeasPairs = 24;

class frmMeasure : public tk::Form {
  public:
    frmMeasure();
    // Measures A1 and A2 of MeasView and rewrites the box.
    void TestCh();
    void Form_Unload(int& Cancel) override;

    tk::ControlArray<tk::Label> LbItem;
    tk::ControlArray<tk::Label> LbTest;
};

class frmTestItem : public tk::Form {
  public:
    frmTestItem();

    tk::ControlArray<tk::Label> TsItem;
    tk::Label LabelA1;
    tk::Label Label2;
    tk::ControlArray<tk::CheckBox> CheckA1;
    tk::ControlArray<tk::CheckBox> CheckA2;
    tk::Frame Frame1;
    tk::Frame Frame2;
    tk::ControlArray<tk::OptionButton> Option1;
    tk::Label Label1;
    tk::Label Label7;
    tk::Label Label8;
    tk::ScrollBar VScroll2;
    tk::CommandButton Command1;

  private:
    void Command1_Click();
};

// The bodies of the menu items: "&Measure Box" (with the view background colours) and
// "&Display Measurements" open the box and measure; closing it is `CloseMeasureBox`.
// "&Measurements" opens the item window from the record.
void OpenMeasureBox(bool viewColors);
void CloseMeasureBox();
void OpenMeasureItems();
// After a completed capture: measures again while the box is shown.
void RefreshMeasureBox();

frmMeasure& MeasureWindow();
frmMeasure* MeasureWindowIfLoaded();
frmTestItem& TestItemWindow();

} // namespace tools
