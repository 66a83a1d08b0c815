// Colours of the open views and the Parameters window from the colour table, and the captions
// of the Parameters window's columns and the open views' Timing items.

#include <initializer_list>
#include <string>
#include <vector>

#include "app/views/color_scheme.h"
#include "tests/app/views/views_fixture.h"

namespace {

using views::form1;

// Every colour index holds a colour of its own, so a control painted with the wrong index shows.
tk::OleColor ColorOf(int index) {
    // The step of 7 gives each index a different value, for example 0x00100ED2 for 542. The values
    // used here also stay clear of the designed colours, such as 0x00800000, that the tests expect
    // on untouched controls.
    return 0x00100000u + static_cast<tk::OleColor>(index) * 7u;
}

class ColorTest : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        for (int i = 0; i < static_cast<int>(p.colors.Scolor.size()); ++i) {
            p.colors.Scolor[static_cast<std::size_t>(i)] = ColorOf(i);
        }
    }
};

// View 2 is open but not current, and view 1 is current but closed. The colouring therefore has to
// follow the open views and put the current index back when done. As with the redraw, a busy flag
// that was raised before the call ends at 0.
TEST_F(ColorTest, EveryNamedControlOfAnOpenViewTakesItsColour) {
    MakeViews(4, 3, 0);
    Open(2, true);
    p.views.WinIdx = 1;
    p.ui.BusyFlag = state::kBusy;
    views::ApplyColorScheme();
    EXPECT_EQ(p.views.WinIdx, 1);
    EXPECT_EQ(p.ui.BusyFlag, 0);

    form1& w = View(2);
    // Two backgrounds are in play: entry 0 for the window, its labels and combo boxes, entry 542
    // for the trace area and the row fields.
    const tk::OleColor screen = ColorOf(0);
    const tk::OleColor timing = ColorOf(542);
    EXPECT_EQ(w.BackColor(), screen);
    // Pointers to the common base let labels and combo boxes share one loop. The list type is
    // spelled out because a bare braced list of different pointer types gives the loop no single
    // type to deduce.
    for (const tk::Control* c : std::initializer_list<const tk::Control*>{
             &w.Label27, &w.Combo1,  &w.Combo2,  &w.Label50, &w.Label1,  &w.Label2,
             &w.Label3,  &w.Label4,  &w.Label5,  &w.Label6,  &w.Label7,  &w.Label8,
             &w.Label9,  &w.Label10, &w.Label11, &w.Label12, &w.Label13, &w.Label14,
             &w.Label15, &w.Label16, &w.Label17, &w.Label18, &w.Label19, &w.Label20}) {
        EXPECT_EQ(c->BackColor(), screen);
    }
    for (int i = 0; i < 38; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.LabelV1[i].BackColor(), timing);
        EXPECT_EQ(w.LabelV2[i].BackColor(), timing);
        EXPECT_EQ(w.LabelTrig[i].BackColor(), timing);
        EXPECT_EQ(w.LabelV1[i].ForeColor(), ColorOf(1));
        EXPECT_EQ(w.LabelV2[i].ForeColor(), ColorOf(2));
        EXPECT_EQ(w.LabelTrig[i].ForeColor(), ColorOf(5));
        EXPECT_EQ(w.Text1[i].BackColor(), timing);
        // Each row has a text colour of its own: rows 0 to 37 use entries 6 to 43.
        EXPECT_EQ(w.Text1[i].ForeColor(), ColorOf(6 + i));
    }
    // Rows beyond 37 keep their designed colours.
    EXPECT_EQ(w.LabelV1[38].ForeColor(), 0x00FFFF00u);
    // The two sets of eight boxes read separate stretches of the table, entries 423 to 430 and 525
    // to 532.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(w.Text17[i].BackColor(), timing);
        EXPECT_EQ(w.Text17[i].ForeColor(), ColorOf(423 + i));
        EXPECT_EQ(w.Text18[i].BackColor(), timing);
        EXPECT_EQ(w.Text18[i].ForeColor(), ColorOf(525 + i));
    }
    // A cursor keeps one colour wherever it appears: entry 1 serves Label1, Label6 and Line2,
    // entry 2 serves Label2, Label7 and Line3, and entry 5 serves Label3, Label8 and Line4. These
    // are also the entries of the row labels checked above.
    EXPECT_EQ(w.Label1.ForeColor(), ColorOf(1));
    EXPECT_EQ(w.Label2.ForeColor(), ColorOf(2));
    EXPECT_EQ(w.Label3.ForeColor(), ColorOf(5));
    EXPECT_EQ(w.Label6.ForeColor(), ColorOf(1));
    EXPECT_EQ(w.Label7.ForeColor(), ColorOf(2));
    EXPECT_EQ(w.Label8.ForeColor(), ColorOf(5));
    EXPECT_EQ(w.Label4.ForeColor(), ColorOf(3));
    EXPECT_EQ(w.Label5.ForeColor(), ColorOf(4));
    EXPECT_EQ(w.Line2.BorderColor(), ColorOf(1));
    EXPECT_EQ(w.Line3.BorderColor(), ColorOf(2));
    EXPECT_EQ(w.Line4.BorderColor(), ColorOf(5));
    // Line1 does not follow the table: it is expected to be plain white, which is not the colour
    // of any entry used here.
    EXPECT_EQ(w.Line1.BorderColor(), 0x00FFFFFFu);
    EXPECT_EQ(w.Picture1.BackColor(), timing);

    // Views not open keep their designed colours.
    EXPECT_EQ(View(1).BackColor(), 0x00808080u);
    EXPECT_EQ(View(1).Picture1.BackColor(), 0x00800000u);
}

TEST_F(ColorTest, TheParametersWindowTakesTheScreenAndTimingBackgrounds) {
    // One view has to be open for the Parameters window to be coloured at all; the next test
    // covers the case with none.
    MakeViews(2, 1, 1);
    views::ApplyColorScheme();
    setup::Form2& f = F2();
    const tk::OleColor screen = ColorOf(0);
    const tk::OleColor timing = ColorOf(542);
    EXPECT_EQ(f.BackColor(), screen);
    for (const tk::Control* c : std::initializer_list<const tk::Control*>{
             &f.Label2, &f.Label5, &f.Label13, &f.Label14, &f.Label15, &f.Label29, &f.Label31,
             &f.Label32, &f.Label33, &f.Label34, &f.Label35, &f.Label3[0], &f.Label3[1],
             &f.Combo1[0], &f.Combo3[0]}) {
        EXPECT_EQ(c->BackColor(), screen);
    }
    for (const tk::Control* c : std::initializer_list<const tk::Control*>{
             &f.Label17, &f.Label9, &f.Label21, &f.Label1[0], &f.Label1[1], &f.Text1, &f.Text2,
             &f.Combo4, &f.Combo5, &f.Combo7[0], &f.Combo7[1], &f.Combo8, &f.Combo2, &f.Combo13,
             &f.Combo11, &f.Combo15}) {
        EXPECT_EQ(c->BackColor(), timing);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.Combo10[i].BackColor(), timing);
        EXPECT_EQ(f.Combo16[i].BackColor(), timing);
    }
}

TEST_F(ColorTest, WithNoViewOpenNothingChangesNotEvenTheParametersWindow) {
    MakeViews(2, 1, 0);
    const tk::OleColor before = F2().Label2.BackColor();
    views::ApplyColorScheme();
    EXPECT_EQ(F2().Label2.BackColor(), before);
    EXPECT_EQ(View(0).Picture1.BackColor(), 0x00800000u);
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

struct CaptionCase {
    const char* name;
    bool point, autoRouting;
    std::vector<int> open;
    std::vector<std::string> captions; // of items 0..3
    std::vector<int> dataSlots;        // of views 0..3
};

// Under point or auto routing an open view takes the slot of its own number: view 3 gets slot 3
// and "Timing 4 <--data 4". With neither, the open views share slot 0 and their captions end in
// "data1", without the blank. A closed view keeps both its caption and its slot, here the 9 put in
// beforehand.
const CaptionCase kCaptions[] = {
    {"point routing, views 0 and 1 open",
     true,
     false,
     {0, 1},
     {"Timing 1 <--data 1", "Timing 2 <--data 2", "Timing&3", "Timing&4"},
     {0, 1, 9, 9}},
    {"auto routing, views 1 and 3 open",
     false,
     true,
     {1, 3},
     {"Timing&1", "Timing 2 <--data 2", "Timing&3", "Timing 4 <--data 4"},
     {9, 1, 9, 3}},
    {"no routing",
     false,
     false,
     {0, 2, 3},
     {"Timing 1 <--data1", "Timing&2", "Timing 3 <--data1", "Timing 4 <--data1"},
     {0, 9, 0, 0}},
};

TEST_F(ViewsTest, ParameterCaptionsNameColumnsAndTheOpenViewsSlots) {
    for (const CaptionCase& c : kCaptions) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt for each case so that captions, open views and routing do not
        // carry over. GoogleTest also calls SetUp before the body and TearDown after it, so SetUp
        // has to bear running twice in a row at the start, and TearDown at the end.
        SetUp();
        MakeViews(4, 3, 0);
        for (int v = 0; v < 4; ++v) {
            Main().munTiming[v].SetCaption("Timing&" + std::to_string(v + 1));
            p.data.DataSlot[static_cast<std::size_t>(v)] = 9;
        }
        for (int v : c.open) {
            Open(v, true);
        }
        SetPointRouting(c.point);
        SetAutoRouting(c.autoRouting);
        views::SetParameterCaptions();
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(Main().munTiming[v].Caption(), c.captions[static_cast<std::size_t>(v)]);
            EXPECT_EQ(p.data.DataSlot[static_cast<std::size_t>(v)],
                      c.dataSlots[static_cast<std::size_t>(v)]);
        }
        // The column captions do not depend on the routing, so the same texts are expected in each
        // case.
        EXPECT_EQ(F2().Label29.Caption(), "Probe");
        EXPECT_EQ(F2().Label13.Caption(), "V/div");
        EXPECT_EQ(F2().Label14.Caption(), "Offset");
        EXPECT_EQ(F2().Label15.Caption(), "Coupling");
        EXPECT_EQ(F2().Label31.Caption(), "Trig ch");
        EXPECT_EQ(F2().Label32.Caption(), "Voltage");
        EXPECT_EQ(F2().Label33.Caption(), "Slope");
        EXPECT_EQ(F2().Label34.Caption(), "Word");
        EXPECT_EQ(F2().Label35.Caption(), "Mode");
        EXPECT_EQ(F2().Label2.Caption(), "Memory");
        TearDown();
    }
}

} // namespace
