/*
 * Applies the colour table Scolor to the open timing views and the Parameters window, and
 * separately writes that window's captions and the data slots of the views. Colouring walks the
 * open views and then has the channel rows laid out again, because that pass gives the name boxes
 * in use the colours of their tracks. The caption routine does not depend on the colouring; it
 * reads the two routing menu items and stores one slot per open view.
 */
#include "app/views/color_scheme.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"
#include "app/views/channel_rows.h"
#include "app/views/form1.h"
#include "app/views/open_view_set.h"
#include "toolkit/text/conversions.h"

namespace views {

namespace {

// The index must lie inside Scolor; callers here pass the constants of the header, with a box
// number added for tracks, analog and math boxes.
tk::OleColor Color(int index) {
    return state::Program().colors.Scolor[static_cast<std::size_t>(index)];
}

void Back(std::initializer_list<tk::Control*> controls, int index) {
    for (tk::Control* c : controls) {
        c->SetBackColor(Color(index));
    }
}

// Both ends are included, and an index without a control is skipped, because a control array may
// have gaps.
template <class T> void BackOf(const tk::ControlArray<T>& array, int first, int last, int index) {
    for (int i = first; i <= last; ++i) {
        if (array.Exists(i)) {
            array[i].SetBackColor(Color(index));
        }
    }
}

// The Parameters window: its captions and lists take the screen background, its value fields
// and the lists of values the timing background.
void ColorParameterWindow(setup::Form2& f) {
    f.SetBackColor(Color(kScreenBackground));
    Back({&f.Label2, &f.Label5, &f.Label13, &f.Label14, &f.Label15}, kScreenBackground);
    BackOf(f.Combo1, 0, 0, kScreenBackground);
    BackOf(f.Combo3, 0, 0, kScreenBackground);
    Back({&f.Label29, &f.Label31, &f.Label32, &f.Label33, &f.Label34, &f.Label35},
         kScreenBackground);
    BackOf(f.Label3, 0, 1, kScreenBackground);
    Back({&f.Label17, &f.Label9, &f.Label21}, kTimingBackground);
    BackOf(f.Label1, 0, 1, kTimingBackground);
    Back({&f.Text1, &f.Text2}, kTimingBackground);
    Back({&f.Combo4, &f.Combo5}, kTimingBackground);
    BackOf(f.Combo7, 0, 1, kTimingBackground);
    Back({&f.Combo8, &f.Combo2, &f.Combo13}, kTimingBackground);
    BackOf(f.Combo10, 0, 3, kTimingBackground);
    BackOf(f.Combo16, 0, 3, kTimingBackground);
    Back({&f.Combo11, &f.Combo15}, kTimingBackground);
}

void ColorView(form1& w) {
    w.SetBackColor(Color(kScreenBackground));
    Back({&w.Label27}, kScreenBackground);
    Back({&w.Combo1, &w.Combo2, &w.Label50}, kScreenBackground);
    Back({&w.Label1,  &w.Label2,  &w.Label3,  &w.Label4,  &w.Label5,  &w.Label6,  &w.Label7,
          &w.Label8,  &w.Label9,  &w.Label10, &w.Label11, &w.Label12, &w.Label13, &w.Label14,
          &w.Label15, &w.Label16, &w.Label17, &w.Label18, &w.Label19, &w.Label20},
         kScreenBackground);
    for (int i = 0; i < kColoredRows; ++i) {
        Back({&w.LabelV1[i], &w.LabelV2[i], &w.LabelTrig[i]}, kTimingBackground);
    }
    // A name box takes the colour of its row position, whichever track the row shows.
    for (int i = 0; i < kColoredRows; ++i) {
        w.Text1[i].SetBackColor(Color(kTimingBackground));
        // This colour is provisional where channel rows are laid out: row 3 gets index 6 + 3 = 9
        // here, and LayoutChannelRows then gives a box in use the colour of the track it shows.
        // Eight-channel models skip that layout and keep this one.
        w.Text1[i].SetForeColor(Color(kFirstTrackColor + i));
    }
    for (int i = 0; i < kTraceBoxes; ++i) {
        w.Text17[i].SetBackColor(Color(kTimingBackground));
        // The foreground follows the box number: analog box 2 uses index 423 + 2 = 425, and math
        // box 2 below uses 525 + 2 = 527.
        w.Text17[i].SetForeColor(Color(kFirstAnalogColor + i));
    }
    for (int i = 0; i < kTraceBoxes; ++i) {
        w.Text18[i].SetBackColor(Color(kTimingBackground));
        w.Text18[i].SetForeColor(Color(kFirstMathColor + i));
    }
    const std::array<std::pair<tk::Label*, int>, 3> titles{
        {{&w.Label1, kCursorAColor}, {&w.Label2, kCursorBColor}, {&w.Label3, kTriggerBarColor}}};
    const std::array<std::pair<tk::Label*, int>, 3> readouts{
        {{&w.Label6, kCursorAColor}, {&w.Label7, kCursorBColor}, {&w.Label8, kTriggerBarColor}}};
    for (const auto& [label, index] : titles) {
        label->SetForeColor(Color(index));
    }
    for (const auto& [label, index] : readouts) {
        label->SetForeColor(Color(index));
    }
    for (int i = 0; i < kColoredRows; ++i) {
        // The values take their colour back from the title labels, so the titles loop must have
        // run before this one.
        w.LabelV1[i].SetForeColor(w.Label1.ForeColor());
        w.LabelV2[i].SetForeColor(w.Label2.ForeColor());
        w.LabelTrig[i].SetForeColor(w.Label3.ForeColor());
    }
    w.Line2.SetBorderColor(Color(kCursorAColor));
    w.Line3.SetBorderColor(Color(kCursorBColor));
    w.Line4.SetBorderColor(Color(kTriggerBarColor));
    w.Label4.SetForeColor(Color(kVolts1Color));
    w.Label5.SetForeColor(Color(kVolts2Color));
    w.Picture1.SetBackColor(Color(kTimingBackground));
}

} // namespace

void ApplyColorScheme() {
    {
        // The inner block ends this scope before LayoutChannelRows opens its own, so the two do
        // not nest.
        const model::BusyScope busy(model::BusyScope::LowerAtEnd);
        bool any = false;
        model::ForEachOpenView([&](int, form1& w) {
            ColorView(w);
            // The colours of this window depend on the table alone, so repeating the call for each
            // view gives the same result; making it in here leaves the window untouched when no
            // view is open.
            ColorParameterWindow(setup::Form2Window());
            any = true;
        });
        if (!any) {
            return;
        }
    }
    views::LayoutChannelRows();
}

void SetParameterCaptions() {
    setup::Form2& f = setup::Form2Window();
    const std::array<std::pair<tk::Label*, const char*>, 10> captions{{
        {&f.Label29, "Probe"},
        {&f.Label13, "V/div"},
        {&f.Label14, "Offset"},
        {&f.Label15, "Coupling"},
        {&f.Label31, "Trig ch"},
        {&f.Label32, "Voltage"},
        {&f.Label33, "Slope"},
        {&f.Label34, "Word"},
        {&f.Label35, "Mode"},
        {&f.Label2, "Memory"},
    }};
    for (const auto& [label, caption] : captions) {
        label->SetCaption(caption);
    }
    const bool routed = mainwindow::MainWindow().data2timing.Checked() ||
                        mainwindow::MainWindow().data2timingbyauto.Checked();
    state::ProgramState& p = state::Program();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    for (int v = 0; v <= LastView(); ++v) {
        if (!IsOpen(v)) {
            continue;
        }
        const std::string n = tk::Str(v + 1);
        main.munTiming[v].SetCaption("Timing" + n + (routed ? " <--data" + n : " <--data1"));
        // The slot counts from 0 but the caption from 1: with routing on, view 2 is captioned as
        // Timing 3 with data 3 and gets slot 2. Without routing the caption names data1 and the
        // slot is 0.
        p.data.DataSlot[static_cast<std::size_t>(v)] = routed ? v : 0;
    }
}

} // namespace views
