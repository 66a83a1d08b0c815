#pragma once
// A timing view: traces of one data slot with cursors, bars, zoom and scrolling, channel-name
// rows and readouts. One window class in two variants: a child of the main window (one
// monitor) or a free window (several monitors); they differ only in their designed width, the
// designed texts of analog boxes 5..8 and the designed place of VScroll4.
//
// Places inside the window are pixels from construction on: every designed size and place is
// given in pixels, and the view's drawing width read from ScaleWidth must never be twips.

#include <array>
#include <memory>
#include <string>

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/line_item.h"
#include "toolkit/list_controls.h"
#include "toolkit/picture_box.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_box.h"

namespace views {

inline constexpr int kRowBoxes = 70;          // Text1, LabelV1, LabelV2, LabelTrig (0..69)
inline constexpr int kTraceBoxes = 8;         // Text17, Check1, Text18, Check2 (0..7)
inline constexpr int kFirstLargeNameBox = 36; // Text1 36..69 use the larger font

enum class ViewVariant { Child, Free };

class form1 : public tk::Form {
  public:
    // A view inside the main window's MDI area (`form1`).
    explicit form1(tk::MdiForm& parent);
    // A free top-level view (`sdiform1`).
    struct FreeWindow {};
    explicit form1(FreeWindow);

    ViewVariant Variant() const { return variant_; }

    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

    // Reports each repaint of the view's traces, after it (like the picture box's TextDrawn,
    // for whoever watches the view; the program itself needs no notice).
    tk::Event<> Painted;

    // Declared first: the trace area holds ScrollBar1 and the three buttons.
    tk::PictureBox Picture1{*this}; // the trace area

    tk::Label Label1{*this}, Label6{*this};                // cursor A: title, position
    tk::ScrollBar HScroll3{*this, Qt::Horizontal};         // cursor A
    tk::Label Label2{*this}, Label7{*this};                // cursor B
    tk::ScrollBar HScroll5{*this, Qt::Horizontal};         // cursor B
    tk::Label Label3{*this}, Label8{*this};                // trigger cursor (or trigger delay)
    tk::ScrollBar HScroll6{*this, Qt::Horizontal};         // trigger cursor
    tk::ScrollBar HScroll7{*this, Qt::Horizontal};         // trigger delay
    tk::Label Label4{*this}, Label9{*this};                // V1 bar: title, value
    tk::ScrollBar VScroll2{*this, Qt::Vertical};           // V1 bar row
    tk::Label Label16{*this}, Label20{*this};              // V1 - V2
    tk::Label Label5{*this}, Label10{*this};               // V2 bar
    tk::ScrollBar VScroll3{*this, Qt::Vertical};           // V2 bar row
    tk::Label Label13{*this}, Label17{*this};              // A - B
    tk::Label Label14{*this}, Label18{*this};              // A - T
    tk::Label Label15{*this}, Label19{*this};              // B - T
    tk::ComboBox Combo1{*this};                            // object kept in sight
    tk::ComboBox Combo2{*this};                            // zoom
    tk::Label Label50{*this}, Label27{*this};              // time/div
    tk::Label Label11{*this}, Label12{*this};              // screen start
    tk::ScrollBar HScroll1{*this, Qt::Horizontal};         // screen start, the overview bar
    tk::LineItem Line1{*this};                             // overview mark of the screen
    tk::LineItem Line2{*this}, Line3{*this}, Line4{*this}; // overview marks of A, B, T
    tk::ControlArray<tk::CheckBox> Check1;                 // analog traces shown
    tk::ControlArray<tk::TextBox> Text17;                  // analog trace names
    tk::ControlArray<tk::CheckBox> Check2;                 // math traces shown
    tk::ControlArray<tk::TextBox> Text18;                  // math trace names
    tk::CommandButton Command3{Picture1}, Command2{Picture1}, Command1{Picture1}; // state list
    tk::ScrollBar ScrollBar1{Picture1, Qt::Vertical};        // state-list position
    tk::ControlArray<tk::TextBox> Text1;                     // channel-name boxes
    tk::ControlArray<tk::Label> LabelV1, LabelV2, LabelTrig; // row values at A, B, T
    // The level ('0' or '1') each of LabelV1, LabelV2, LabelTrig shows, in that order, kept
    // beside them so that a repaint touches only the labels whose level changed. The cursor
    // values are the only writer of those captions and keep this in step.
    std::array<std::array<char, kRowBoxes>, 3> RowLevelShown{};
    tk::ScrollBar VScroll1{*this, Qt::Vertical}; // first channel row shown
    tk::ScrollBar VScroll4{*this, Qt::Vertical}; // channel rows shown after it

    // The mouse on the trace area (view_mouse.cpp) and on the overview bar, the window's
    // surface (overview_mouse.cpp).
    void Picture1_MouseDown(int Button, int Shift, double X, double Y);
    void Picture1_MouseMove(int Button, int Shift, double X, double Y);
    void Picture1_MouseUp(int Button, int Shift, double X, double Y);
    void Form_MouseDown(int Button, int Shift, double X, double Y) override;
    void Form_MouseMove(int Button, int Shift, double X, double Y) override;

  private:
    void Build();
    // The handlers of the mouse and of the controls act across windows: they and their wiring
    // sit with the cross-window routines (app/routines/view_mouse.cpp, view_controls.cpp).
    void WireMouse();
    void WireControls();

    ViewVariant variant_;
};

// A view window of the variant that `oneMonitor` chooses: a child of the main window when true,
// else a free window.
std::unique_ptr<form1> MakeTimingView(bool oneMonitor);

} // namespace views
