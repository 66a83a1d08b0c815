#pragma once
// The colour window: edits a working copy of the colour table on its option buttons (one per
// colour, the colour shown as the text or background) and writes it back on "OK". Closing it
// any other way discards the edits. It is created afresh at every opening.

#include <cstdint>
#include <vector>

#include "app/model/state/ui_records.h"
#include "toolkit/buttons.h"
#include "toolkit/form.h"

namespace mainwindow {

inline constexpr int kDisplayGridBox = 32;  // Check(32) "Display Grid"
inline constexpr int kEditUserColorBox = 8; // Check(8) "Edit user color"

// Every option index of the window: 0..43, 404..411, 423..430, 525..532, 541, 542.
const std::vector<int>& ColorOptionIndexes();
// The options whose text shows their colour (all but 0 and 542, which show it as background).
bool ShowsColorAsText(int index);
// Options hidden for the logic-analyzer expansion state (`expansion` = laJ313mode 1).
bool ColorOptionHidden(int index, bool expansion);

// The colours the window is designed with: the dots, math channels, grid and timing
// background, the 48 palette colours and the grid flag. Start-up takes them into the table.
void SetDesignColors(state::ColorTable& table);

class Color : public tk::Form {
  public:
    Color();

    tk::ControlArray<tk::OptionButton> ColorSys;      // by Scolor index
    tk::ControlArray<tk::CheckBox> Check;             // (8) edit user colour, (32) display grid
    tk::ControlArray<tk::CommandButton> CommandColor; // (0..47) the palette
    tk::CommandButton ColorOk;

    // Fills the window from the colour table.
    void ColorInitial();

    void CommandColor_Click(int index);
    void ColorOk_Click();

  private:
    // The selected option's index, or -1.
    int Selected() const;
};

// The colour window, created on first use and afresh after it closed
// (app/mainwindow/windows.cpp); nullptr while it does not exist.
Color& ColorWindow();
Color* ColorWindowIfLoaded();

} // namespace mainwindow
