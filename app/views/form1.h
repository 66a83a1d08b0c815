#pragma once
// A timing view: traces of one data slot with cursors, bars, zoom and scrolling, channel-name
// rows and readouts. Places inside it are pixels.

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_controls.h"
#include "toolkit/picture_box.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_box.h"

namespace views {

inline constexpr int kRowBoxes = 70;  // Text1, LabelV1, LabelV2, LabelTrig (0..69)
inline constexpr int kTraceBoxes = 8; // Text17, Check1, Text18, Check2 (0..7)

class form1 : public tk::Form {
  public:
    // A view inside the main window's MDI area.
    explicit form1(tk::MdiForm& parent);

    tk::PictureBox Picture1;                              // the trace area
    tk::ComboBox Combo1;                                  // object kept in sight
    tk::ComboBox Combo2;                                  // zoom
    tk::Label Label27;                                    // time/div
    tk::ScrollBar HScroll1;                               // screen start
    tk::ScrollBar HScroll3, HScroll5, HScroll6, HScroll7; // cursors A, B, T, trigger delay
    tk::Label Label6, Label7, Label8, Label12;            // A, B, T and screen positions
    tk::ScrollBar VScroll1;                               // first channel row shown
    tk::ScrollBar VScroll2, VScroll3;                     // V1 and V2 bars
    tk::Label Label9, Label10, Label20;                   // V1, V2, V1 - V2
    tk::ControlArray<tk::TextBox> Text1;                  // channel-name boxes
    tk::ControlArray<tk::Label> LabelV1, LabelV2, LabelTrig;
    tk::ControlArray<tk::TextBox> Text17; // analog trace names
    tk::ControlArray<tk::CheckBox> Check1;
    tk::ControlArray<tk::TextBox> Text18; // math trace names
    tk::ControlArray<tk::CheckBox> Check2;
};

} // namespace views
