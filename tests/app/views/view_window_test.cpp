// The timing view's window in both variants: every control as designed (caption, tool tip,
// size, range, colours), the lists, and the trace area that shows what is drawn into it.

#include <functional>
#include <string>

#include <QImage>
#include <QPixmap>

#include "app/views/view_lists.h"
#include "tests/app/views/views_fixture.h"

namespace {

using views::form1;

// Builds each form of the timing window through the fixture and compares it with tables of
// expected values. A row of the common table pairs a control's name with a function that finds it
// in a given window, and the first test walks those rows and then the fields that differ by
// variant. The second test checks array sizes, lists, ranges and colours against values written in
// its body. The last two tests leave the design aside and check pixels drawn in the trace area and
// the memory layout of the track codes. Each test calls MakeViews before it touches a window.
struct ControlCase {
    const char* name;
    // A function rather than a member pointer, because the controls have different types and some
    // are array elements. It is called on the window under test, so one table serves both
    // variants.
    std::function<tk::Control&(form1&)> control;
    std::string caption; // label, button or text box; "" for others
    std::string toolTip;
    double width, height;
};

// Tries the text-bearing types in turn and returns the first match's text. An empty result can
// mean an empty caption or a control of none of these types, so a "" row for a scroll bar says
// nothing about its text.
std::string CaptionOf(tk::Control& c) {
    if (auto* l = dynamic_cast<tk::Label*>(&c)) {
        return l->Caption();
    }
    if (auto* b = dynamic_cast<tk::CaptionedButton*>(&c)) {
        return b->Caption();
    }
    if (auto* t = dynamic_cast<tk::TextBox*>(&c)) {
        return t->Text();
    }
    return "";
}

// Supplies the first two fields of a ControlCase at once, the name and the finder. The name keeps
// the index as written, so CTRL(Text17[3]) is reported as "Text17[3]".
#define CTRL(member) #member, [](form1 & w) -> tk::Control& { return w.member; }

// The controls that both variants design alike.
const ControlCase kCommonControls[] = {
    {CTRL(Label1), "Cursor A", "CursorA to window", 57, 17},
    {CTRL(Label6), "100", "Window to  CursorA ", 61, 17},
    {CTRL(HScroll3), "", "CursorA Scroll", 113, 14},
    {CTRL(Label2), "Cursor B", "CursorB to window", 49, 17},
    {CTRL(Label7), "300", "Window to  CursorB", 57, 17},
    {CTRL(HScroll5), "", "CursorB Scroll", 113, 14},
    {CTRL(Label3), "Trigger", "CursorT to window", 41, 17},
    {CTRL(Label8), "200", "Window to  CursorT", 69, 17},
    {CTRL(HScroll6), "", "Trigger Scroll", 113, 14},
    {CTRL(HScroll7), "", "Trigger Delay Scroll(tolerance 20 clock)", 113, 14},
    {CTRL(Label4), "V1", "", 21, 17},
    {CTRL(Label9), "10", "", 49, 17},
    {CTRL(VScroll2), "", "", 17, 25},
    {CTRL(Label16), "V1-V2", "", 33, 17},
    {CTRL(Label20), "1.000V", "", 61, 17},
    {CTRL(Label5), "V2", "", 21, 17},
    {CTRL(Label10), "242", "", 49, 17},
    {CTRL(VScroll3), "", "", 17, 25},
    {CTRL(Label13), "A-B", "", 25, 17},
    {CTRL(Label17), "500.0000NS", "", 69, 17},
    {CTRL(Label14), "A-T", "", 25, 17},
    {CTRL(Label18), "500.0000NS", "", 69, 17},
    {CTRL(Label15), "B-T", "", 25, 17},
    {CTRL(Label19), "500.0000NS", "", 65, 17},
    {CTRL(Combo1), "", "Select a object to handle", 113, 19},
    {CTRL(Combo2), "", "Zoom factor", 113, 19},
    {CTRL(Label50), "Time/div", "", 49, 17},
    {CTRL(Label27), "Label27", "", 65, 17},
    {CTRL(Label11), "Screen", "CursorA,B,T to window", 41, 17},
    {CTRL(Label12), "0", "", 61, 17},
    {CTRL(HScroll1), "", "Screen Scroll", 304.8, 7},
    {CTRL(Picture1), "", "", 3200, 277},
    {CTRL(Command3), "A", "", 17, 25},
    {CTRL(Command2), "B", "", 17, 25},
    {CTRL(Command1), "T", "", 17, 25},
    {CTRL(ScrollBar1), "", "", 9, 201},
    {CTRL(VScroll1), "", "", 9, 193},
    {CTRL(VScroll4), "", "", 9, 65},
    {CTRL(Text17[0]), "A1", "Edit chA1 name", 28.8, 16},
    {CTRL(Text17[3]), "A4", "Edit chA4 name", 28.8, 16},
    {CTRL(Text18[0]), "M1", "Edit chM1 name", 28.8, 16},
    {CTRL(Text18[2]), "M3", "Edit chM3 name", 28.8, 16},
    {CTRL(Text18[3]), "M4", "Edit chM4 name", 28.8, 16},
    {CTRL(Text18[7]), "M8", "Edit chM4 name", 28.8, 16},
    {CTRL(Check1[7]), "", "", 9, 13},
    {CTRL(Check2[0]), "", "", 9, 13},
    {CTRL(Text1[0]), "", "Edit channel name", 73, 15},
    {CTRL(Text1[35]), "", "Edit channel name", 73, 15},
    {CTRL(Text1[36]), "", "Edit channel name", 73, 19},
    {CTRL(Text1[69]), "", "Edit channel name", 73, 19},
    {CTRL(LabelV1[0]), "1", "V1bar D0", 10, 17},
    {CTRL(LabelV2[69]), "0", "V2bar D0", 10, 17},
    {CTRL(LabelTrig[37]), "1", "Trigger D0", 10, 17},
};

// Holds only what differs between the two designs; anything the variants share belongs in
// kCommonControls, which is checked for both.
struct VariantCase {
    bool oneMonitor;
    views::ViewVariant variant;
    double width; // twips
    double rowBarTop;
    const char* names[4];    // Text17(4..7)
    const char* toolTips[4]; // Text17(4..7)
};

const VariantCase kVariants[] = {
    {true,
     views::ViewVariant::Child,
     13152,
     440,
     {"B1A1", "B1A2", "B1A3", "B1A4"},
     {"Edit B1A1 name", "Edit B1A2 name", "Edit B1A3 name", "Edit B1A4 name"}},
    {false,
     views::ViewVariant::Free,
     11880,
     496,
     {"A5", "A6", "A7", "A8"},
     {"Edit chA5 name", "Edit chA6 name", "Edit chA7 name", "Edit chA8 name"}},
};

// Joins the window fixture to the variant parameter. Each test and variant pair gets its own
// fixture object, so nothing a test changes in a window reaches the next.
class ViewWindowTest : public ViewsTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(ViewWindowTest, EveryControlIsAsDesigned) {
    const VariantCase& c = GetParam();
    // Must come before View(0), which indexes the list of windows that this call fills.
    MakeViews(1, 1, 1, c.oneMonitor);
    form1& w = View(0);
    EXPECT_EQ(w.Variant(), c.variant);
    EXPECT_EQ(w.Kind(), c.oneMonitor ? tk::FormKind::MdiChild : tk::FormKind::Free);
    EXPECT_EQ(w.Caption(), "Timing view 1000");
    // Form sizes are in twips and are allowed one pixel of rounding. At 15 twips to the pixel,
    // 13152 twips would be 876.8 pixels, which a window of whole pixels cannot match exactly.
    EXPECT_NEAR(w.Width(), c.width, tk::kTwipsPerPixel);
    EXPECT_NEAR(w.Height(), 8400, tk::kTwipsPerPixel);
    EXPECT_EQ(w.BackColor(), 0x00808080u);
    EXPECT_EQ(views::MakeTimingView(c.oneMonitor)->Tag(), ""); // the fixture gave w its own
    EXPECT_EQ(w.GetScaleMode(), tk::ScaleMode::Pixels);

    for (const ControlCase& k : kCommonControls) {
        // Adds the control's name to any failure below; the checks are shared by the whole table,
        // so their text alone would not tell which row failed.
        SCOPED_TRACE(k.name);
        tk::Control& control = k.control(w);
        EXPECT_EQ(CaptionOf(control), k.caption);
        EXPECT_EQ(control.ToolTipText(), k.toolTip);
        // Near-exact comparison, unlike the form's own size: fractional designs such as 28.8 and
        // 304.8 must come back unrounded.
        EXPECT_DOUBLE_EQ(control.Width(), k.width);
        EXPECT_DOUBLE_EQ(control.Height(), k.height);
    }
    // The tables start at the fifth box, hence the shift by 4: i = 6 reads entry 2, "B1A3" in one
    // variant and "A7" in the other.
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(w.Text17[i].Text(), c.names[i - 4]);
        EXPECT_EQ(w.Text17[i].ToolTipText(), c.toolTips[i - 4]);
    }
    EXPECT_DOUBLE_EQ(w.VScroll4.Left(), 104);
    EXPECT_DOUBLE_EQ(w.VScroll4.Top(), c.rowBarTop);
}

TEST_P(ViewWindowTest, ControlArraysListsAndRangesAreAsDesigned) {
    MakeViews(1, 1, 1, GetParam().oneMonitor);
    form1& w = View(0);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.Check1[i].Value(), 1);
        EXPECT_TRUE(w.Check1[i].Visible());
        EXPECT_EQ(w.Text17[i].MaxLength(), 4);
        EXPECT_EQ(w.Text18[i].MaxLength(), 4);
        // The upper four exist with captions and limits but start hidden: index 3 is visible,
        // index 4 is not.
        EXPECT_EQ(w.Check2[i].Visible(), i < 4);
        EXPECT_EQ(w.Text18[i].Visible(), i < 4);
    }
    EXPECT_EQ(w.Text1.Count(), 70);
    EXPECT_EQ(w.LabelV1.Count(), 70);
    EXPECT_EQ(w.LabelV2.Count(), 70);
    EXPECT_EQ(w.LabelTrig.Count(), 70);
    EXPECT_EQ(w.Text1[69].MaxLength(), 11);
    // The pair brackets the edge between shown and hidden name boxes: 37 is the last visible index
    // checked and 38 the first hidden one.
    EXPECT_TRUE(w.Text1[37].Visible());
    EXPECT_FALSE(w.Text1[38].Visible());
    EXPECT_FALSE(w.LabelTrig[69].Visible());
    // Colours are packed with blue high and red low, so these three are cyan, green and red.
    EXPECT_EQ(w.LabelV1[5].ForeColor(), 0x00FFFF00u);
    EXPECT_EQ(w.LabelV2[5].ForeColor(), 0x0000FF00u);
    EXPECT_EQ(w.LabelTrig[5].ForeColor(), 0x000000FFu);
    EXPECT_EQ(w.LabelV1[5].GetAlignment(), tk::Alignment::Center);
    // The larger font starts at index 36, where the common table's box height also steps from 15
    // to 19.
    EXPECT_GT(w.Text1[36].Font().pointSizeF(), w.Text1[35].Font().pointSizeF());

    // Asserts the count, so that a short list ends the test before the entries below are read.
    ASSERT_EQ(w.Combo1.ListCount(), 9);
    EXPECT_EQ(w.Combo1.List(0), "Object CurA. zoom");
    EXPECT_EQ(w.Combo1.List(4), "CurA,B,T to screen");
    EXPECT_EQ(w.Combo1.List(8), "Object A4(V1,2)");
    ASSERT_EQ(w.Combo2.ListCount(), 15);
    EXPECT_EQ(w.Combo2.List(0), "50(1 Sa/Div)");
    // Item data is the zoom factor times 1000, which keeps fractions whole: 50 gives 50000, 1
    // gives 1000 and 1/1000 gives 1. The samples per division in the text are 50 divided by the
    // factor.
    EXPECT_EQ(w.Combo2.ItemData(0), 50000);
    EXPECT_EQ(w.Combo2.List(5), "1(50 Sa/Div)");
    EXPECT_EQ(w.Combo2.ItemData(5), 1000);
    EXPECT_EQ(w.Combo2.List(14), "1/1000(50k Sa/Div)");
    EXPECT_EQ(w.Combo2.ItemData(14), 1);
    // A filled list has no selection of its own; -1 means that no entry is chosen yet.
    EXPECT_EQ(w.Combo1.ListIndex(), -1);
    EXPECT_EQ(w.Combo2.ListIndex(), -1);

    struct Range {
        tk::ScrollBar* bar;
        int min, max, value, smallChange, largeChange;
    };
    // The first entry names its type so that the list's element type can be deduced; the entries
    // after it can then be bare braces.
    for (const Range& r : {Range{&w.HScroll1, 0, 20000, 0, 1, 50},
                           {&w.HScroll3, 0, 20000, 0, 1, 50},
                           {&w.HScroll5, 0, 20000, 0, 1, 50},
                           {&w.HScroll6, 0, 20000, 0, 1, 50},
                           {&w.HScroll7, 512, 16777216, 4000000, 512, 2048},
                           {&w.VScroll2, 3, 253, 10, 1, 1},
                           {&w.VScroll3, 3, 253, 242, 1, 1},
                           {&w.VScroll1, 0, 31, 0, 1, 2},
                           {&w.VScroll4, 0, 37, 0, 1, 1}}) {
        EXPECT_EQ(r.bar->Min(), r.min);
        EXPECT_EQ(r.bar->Max(), r.max);
        EXPECT_EQ(r.bar->Value(), r.value);
        EXPECT_EQ(r.bar->SmallChange(), r.smallChange);
        EXPECT_EQ(r.bar->LargeChange(), r.largeChange);
    }
    EXPECT_FALSE(w.VScroll4.Visible());
    EXPECT_FALSE(w.ScrollBar1.Visible());
    EXPECT_FALSE(w.Command1.Visible());

    EXPECT_EQ(w.Line1.BorderColor(), 0x00FFFFFFu);
    EXPECT_EQ(w.Line2.BorderColor(), 0x00FFFF80u);
    EXPECT_EQ(w.Line3.BorderColor(), 0x00FF80FFu);
    EXPECT_EQ(w.Line4.BorderColor(), 0x000000FFu);
    for (const tk::LineItem* line : {&w.Line1, &w.Line2, &w.Line3, &w.Line4}) {
        EXPECT_EQ(line->BorderWidth(), 3);
    }
    EXPECT_EQ(w.Line1.Y1(), w.Line1.Y2()); // horizontal
    EXPECT_EQ(w.Line2.X1(), w.Line2.X2()); // vertical
    EXPECT_EQ(w.Picture1.BackColor(), 0x00800000u);
    EXPECT_EQ(w.Picture1.Tag(), "1");
    EXPECT_EQ(w.Picture1.GetScaleMode(), tk::ScaleMode::Pixels);
}

// Without this line the parameterised tests above would have no instances to run. Instance 0 is
// the child window and instance 1 the free one, in table order.
INSTANTIATE_TEST_SUITE_P(BothVariants, ViewWindowTest, ::testing::ValuesIn(kVariants));

// What the device context draws lands in the memory the window copies to the screen.
TEST_F(ViewsTest, TraceAreaShowsWhatIsDrawnThroughItsDeviceContext) {
    MakeViews(1, 1, 1);
    tk::PictureBox& pic = View(0).Picture1;
    // LineTo takes no colour, so the line is expected in this fore colour, while SetPixel carries
    // its own.
    pic.SetForeColor(0x0000FFFF); // yellow
    platform::DeviceContext& dc = pic.hDC();
    dc.SetPixel(10, 12, 0x0000FF00);
    dc.MoveToEx(20, 30);
    dc.LineTo(60, 30);
    // Grabbing renders the widget itself, so the checks see what the window paints and not merely
    // what the drawing memory holds.
    const QImage shown = pic.Widget()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 12), QColor(0, 255, 0));
    EXPECT_EQ(shown.pixelColor(40, 30), QColor(255, 255, 0));
    // One row below the line, so this also shows that the line does not spread downwards. The
    // packed back colour 0x00800000 reads as blue 0x80.
    EXPECT_EQ(shown.pixelColor(40, 31), QColor(0, 0, 0x80)); // the designed back colour
    EXPECT_EQ(pic.Point(40, 30), 0x0000FFFFu);
}

// Records: one view's 160 track codes lie together, as the drawing library takes them.
TEST_F(ViewsTest, TrackCodesOfOneViewAreOneBlock) {
    auto& codes = p.views.RowCode;
    for (int v = 0; v < 10; ++v) {
        codes[static_cast<std::size_t>(v)][159] = static_cast<std::uint8_t>(v + 1);
        const std::uint8_t* block = codes[static_cast<std::size_t>(v)].data();
        EXPECT_EQ(block[159], v + 1);
        EXPECT_EQ(&codes[static_cast<std::size_t>(v)][159] - block, 159);
    }
    // Ten views of 160 one-byte codes make 1600 bytes, which leaves no room for padding between
    // views or for rows stored elsewhere.
    EXPECT_EQ(sizeof(codes), 1600u);
}

} // namespace
