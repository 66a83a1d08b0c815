/*
 * Builds a timing view's window: it creates the controls, from constant tables where many are
 * alike, and gives them their first values. Both constructors pick the variant and then run Build,
 * which takes from DesignOf the few things that differ between a child and a free window. The
 * tables name controls by pointer to member, so one constant table serves each window built. Apart
 * from VScroll4 and the overview lines, controls are only sized here, at 0, 0, and wait for a
 * layout to place them. Order matters at both ends: the pixel scale is set before anything is
 * sized, and handlers are wired last.
 */
#include "app/views/form1.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <utility>

#include <QFont>

#include "app/mainwindow/dso_q7.h"
#include "app/views/view_lists.h"
#include "toolkit/color.h"

namespace views {

namespace {

constexpr double kDesignedHeight = 8400; // twips, both variants
constexpr double kChildWidth = 13152;
constexpr double kFreeWidth = 11880;
constexpr char kDesignedCaption[] = "Timing view 1000";
// OLE colours are 0x00BBGGRR, with blue in the highest of the three bytes: 0x00800000 is a dark
// blue and 0x000000FF a pure red.
constexpr tk::OleColor kFormBack = 0x00808080;
constexpr tk::OleColor kWhite = 0x00FFFFFF;
constexpr tk::OleColor kTraceAreaBack = 0x00800000;
constexpr tk::OleColor kCursorAMark = 0x00FFFF80;
constexpr tk::OleColor kCursorBMark = 0x00FF80FF;
constexpr tk::OleColor kTriggerMark = 0x000000FF;
constexpr tk::OleColor kValueAtA = 0x00FFFF00;
constexpr tk::OleColor kValueAtB = 0x0000FF00;
constexpr tk::OleColor kValueAtT = 0x000000FF;
constexpr int kMarkWidth = 3;
// The overview marks stand on the screen bar's strip: Line1 along its lower edge, the cursor
// marks across it (the painter moves only their x).
constexpr double kOverviewTop = 12;
constexpr double kOverviewBottom = 27;

constexpr double kLabelHeight = 17;
// The designed labels and lists are sized for a small dialog font; the desktop's default
// would not fit their captions.
constexpr double kDialogFontPoints = 7.5;
constexpr double kNameBoxWidth = 28.8; // Text17, Text18
constexpr double kNameBoxHeight = 16;
constexpr double kCheckWidth = 9;
constexpr double kCheckHeight = 13;
constexpr double kRowBoxWidth = 73; // Text1
constexpr double kSmallRowBoxHeight = 15;
constexpr double kLargeRowBoxHeight = 19;
constexpr double kSmallRowFont = 7.8; // points
constexpr double kLargeRowFont = 9.6;
constexpr double kValueWidth = 10; // LabelV1, LabelV2, LabelTrig
// Designed names such as "B1A1" fill this limit exactly, so a longer default name needs a larger
// limit.
constexpr int kNameLength = 4;     // Text17, Text18
constexpr int kRowNameLength = 11; // Text1
constexpr double kButtonWidth = 17;
constexpr double kButtonHeight = 25;
constexpr double kTraceAreaWidth = 3200;
constexpr double kTraceAreaHeight = 277;
constexpr double kListWidth = 113;
constexpr double kListHeight = 19;
constexpr double kRowBarLeft = 104; // VScroll4, which no layout moves
constexpr double kChildRowBarTop = 440;
constexpr double kFreeRowBarTop = 496;
// Math boxes from this index up, 4 to 7, are created and named like the others but start hidden.
constexpr int kFirstHiddenMath = 4;
// Tracks run to 37 at most, so no layout ever shows a row box beyond it: those stay hidden.
constexpr int kFirstUnusedRow = 38;

struct LabelDesign {
    tk::Label form1::*label;
    const char* caption;
    const char* toolTip;
    double width;
};

// The array length must equal the number of rows: a spare slot would hold a null member pointer,
// and Build goes through each one. The captions "10" and "242" agree with the start values of
// VScroll2 and VScroll3 in kBars. No handler is wired yet when those values are set, so nothing
// brings the captions into line; change both together.
constexpr std::array<LabelDesign, 22> kLabels{{
    {&form1::Label1, "Cursor A", "CursorA to window", 57},
    {&form1::Label6, "100", "Window to  CursorA ", 61},
    {&form1::Label2, "Cursor B", "CursorB to window", 49},
    {&form1::Label7, "300", "Window to  CursorB", 57},
    {&form1::Label3, "Trigger", "CursorT to window", 41},
    {&form1::Label8, "200", "Window to  CursorT", 69},
    {&form1::Label4, "V1", "", 21},
    {&form1::Label9, "10", "", 49},
    {&form1::Label16, "V1-V2", "", 33},
    {&form1::Label20, "1.000V", "", 61},
    {&form1::Label5, "V2", "", 21},
    {&form1::Label10, "242", "", 49},
    {&form1::Label13, "A-B", "", 25},
    {&form1::Label17, "500.0000NS", "", 69},
    {&form1::Label14, "A-T", "", 25},
    {&form1::Label18, "500.0000NS", "", 69},
    {&form1::Label15, "B-T", "", 25},
    {&form1::Label19, "500.0000NS", "", 65},
    {&form1::Label50, "Time/div", "", 49},
    {&form1::Label27, "Label27", "", 65},
    {&form1::Label11, "Screen", "CursorA,B,T to window", 41},
    {&form1::Label12, "0", "", 61},
}};

struct BarDesign {
    tk::ScrollBar form1::*bar;
    const char* toolTip;
    double width, height;
    std::int32_t min, max, smallChange, largeChange, value;
};

// Shared by the three cursor bars and the screen bar HScroll1, so cursors and screen start begin
// with the same range, 0 to 20000.
constexpr std::int32_t kCursorBarMax = 20000;
constexpr std::int32_t kCursorBarPage = 50;
// The cursor bars fill the row between their title and the next one (15 pixels) but for a
// pixel: at the designed 6 pixels a bar shows neither its arrows nor its thumb.
constexpr double kCursorBarHeight = 14;

// As with kLabels, the length must match the rows. VScroll2 and VScroll3 cover 3 to 253, the same
// rows as kLowestLevelRow to kHighestLevelRow in drag_arithmetic.h.
constexpr std::array<BarDesign, 9> kBars{{
    {&form1::HScroll3, "CursorA Scroll", 113, kCursorBarHeight, 0, kCursorBarMax, 1, kCursorBarPage,
     0},
    {&form1::HScroll5, "CursorB Scroll", 113, kCursorBarHeight, 0, kCursorBarMax, 1, kCursorBarPage,
     0},
    {&form1::HScroll6, "Trigger Scroll", 113, kCursorBarHeight, 0, kCursorBarMax, 1, kCursorBarPage,
     0},
    {&form1::HScroll7, "Trigger Delay Scroll(tolerance 20 clock)", 113, kCursorBarHeight, 512,
     16777216, 512, 2048, 4000000},
    {&form1::HScroll1, "Screen Scroll", 304.8, 7, 0, kCursorBarMax, 1, kCursorBarPage, 0},
    {&form1::VScroll2, "", 17, 25, 3, 253, 1, 1, 10},
    {&form1::VScroll3, "", 17, 25, 3, 253, 1, 1, 242},
    {&form1::VScroll1, "", 9, 193, 0, 31, 1, 2, 0},
    {&form1::VScroll4, "", 9, 65, 0, 37, 1, 1, 0},
}};

struct VariantDesign {
    double width;
    double rowBarTop;
    std::array<const char*, 4> secondNames;    // Text17(4..7)
    std::array<const char*, 4> secondToolTips; // Text17(4..7)
};

// The reference is to a function-local static, so it stays valid after the call and is shared by
// the windows. Any value other than Child gets the free design.
const VariantDesign& DesignOf(ViewVariant v) {
    static const VariantDesign child{
        kChildWidth,
        kChildRowBarTop,
        {"B1A1", "B1A2", "B1A3", "B1A4"},
        {"Edit B1A1 name", "Edit B1A2 name", "Edit B1A3 name", "Edit B1A4 name"}};
    static const VariantDesign free{
        kFreeWidth,
        kFreeRowBarTop,
        {"A5", "A6", "A7", "A8"},
        {"Edit chA5 name", "Edit chA6 name", "Edit chA7 name", "Edit chA8 name"}};
    return v == ViewVariant::Child ? child : free;
}

constexpr std::array<const char*, 4> kFirstNames{"A1", "A2", "A3", "A4"};
constexpr std::array<const char*, 4> kFirstToolTips{"Edit chA1 name", "Edit chA2 name",
                                                    "Edit chA3 name", "Edit chA4 name"};
constexpr int kLastMathToolTip = 3; // Text18(3..7) all read "Edit chM4 name"

// This also puts the control at 0, 0, so it must come before any call that gives the control its
// place.
void Size(tk::Control& c, double width, double height) {
    c.Move(0, 0, width, height);
}

// Changes a copy of the control's own font and hands it back, so only the size differs and the
// family is kept.
void UseDialogFont(tk::Control& c) {
    QFont font = c.Font();
    font.setPointSizeF(kDialogFontPoints);
    c.SetFont(font);
}

} // namespace

// Build runs in the constructor body, when the member controls and variant_ are already
// initialised; it depends on both.
form1::form1(tk::MdiForm& parent) : tk::Form(parent), variant_(ViewVariant::Child) {
    Build();
}

// The empty tag type does nothing but select this constructor, which has no parent to be given.
form1::form1(FreeWindow) : tk::Form(tk::FormKind::Free), variant_(ViewVariant::Free) {
    Build();
}

void form1::Build() {
    const VariantDesign& design = DesignOf(variant_);
    // Comes before the sizes below, which are meant as pixels. The form's own Move on the next
    // line still takes twips.
    SetScaleMode(tk::ScaleMode::Pixels);
    Move(0, 0, design.width, kDesignedHeight);
    SetCaption(kDesignedCaption);
    SetBackColor(kFormBack);

    for (const LabelDesign& d : kLabels) {
        tk::Label& label = this->*d.label;
        label.SetCaption(d.caption);
        label.SetToolTipText(d.toolTip);
        UseDialogFont(label);
        Size(label, d.width, kLabelHeight);
    }
    for (const BarDesign& d : kBars) {
        tk::ScrollBar& bar = this->*d.bar;
        bar.SetToolTipText(d.toolTip);
        Size(bar, d.width, d.height);
        // The range goes in before the value: HScroll7 starts at 4000000, which fits only once its
        // range of 512 to 16777216 stands.
        bar.SetMax(d.max);
        bar.SetMin(d.min);
        bar.SetSmallChange(d.smallChange);
        bar.SetLargeChange(d.largeChange);
        bar.SetValue(d.value);
    }
    // The loop above left this bar at 0, 0. The move keeps its 9 by 65 pixels and puts its top at
    // 440 in a child or 496 in a free window.
    VScroll4.Move(kRowBarLeft, design.rowBarTop, VScroll4.Width(), VScroll4.Height());
    VScroll4.SetVisible(false);

    UseDialogFont(Combo1);
    UseDialogFont(Combo2);
    Combo1.SetToolTipText("Select a object to handle");
    Size(Combo1, kListWidth, kListHeight);
    for (const char* item : kObjectItems) {
        Combo1.AddItem(item);
    }
    Combo2.SetToolTipText("Zoom factor");
    Size(Combo2, kListWidth, kListHeight);
    for (const ZoomItem& item : kZoomItems) {
        Combo2.AddItem(item.text);
        // The item just added is the last one, so the zoom data lands on the same index as its
        // text.
        Combo2.SetItemData(Combo2.ListCount() - 1, item.data);
    }

    Line1.SetBorderColor(kWhite);
    // A line of no length to begin with; both ends share one y, so it stays horizontal when its x
    // ends are moved apart.
    Line1.Move(0, kOverviewBottom, 0, kOverviewBottom);
    const std::array<tk::LineItem*, 3> marks{&Line2, &Line3, &Line4};
    const std::array<tk::OleColor, 3> markColors{kCursorAMark, kCursorBMark, kTriggerMark};
    for (std::size_t k = 0; k < marks.size(); ++k) {
        marks[k]->SetBorderColor(markColors[k]);
        // The upper end is given first, the order in which the test y1 < y < y2 of OverviewGrab
        // can match.
        marks[k]->Move(0, kOverviewTop, 0, kOverviewBottom);
    }
    for (tk::LineItem* line : {&Line1, &Line2, &Line3, &Line4}) {
        line->SetBorderWidth(kMarkWidth);
    }

    for (int i = 0; i < kTraceBoxes; ++i) {
        // k runs 0 to 3 twice: box 5 has k = 1 and takes secondNames[1], which is "A6" in a free
        // window and "B1A2" in a child.
        const auto k = static_cast<std::size_t>(i % 4);
        tk::CheckBox& check = Check1.Load(i, *this);
        Size(check, kCheckWidth, kCheckHeight);
        check.SetValue(1);
        tk::TextBox& name = Text17.Load(i, *this);
        name.SetMaxLength(kNameLength);
        name.SetText(i < 4 ? kFirstNames[k] : design.secondNames[k]);
        name.SetToolTipText(i < 4 ? kFirstToolTips[k] : design.secondToolTips[k]);
        Size(name, kNameBoxWidth, kNameBoxHeight);

        tk::CheckBox& math = Check2.Load(i, *this);
        Size(math, kCheckWidth, kCheckHeight);
        math.SetVisible(i < kFirstHiddenMath);
        tk::TextBox& mathName = Text18.Load(i, *this);
        mathName.SetMaxLength(kNameLength);
        mathName.SetText("M" + std::to_string(i + 1));
        mathName.SetToolTipText("Edit chM" + std::to_string(std::min(i, kLastMathToolTip) + 1) +
                                " name");
        Size(mathName, kNameBoxWidth, kNameBoxHeight);
        mathName.SetVisible(i < kFirstHiddenMath);
    }

    Picture1.SetScaleMode(tk::ScaleMode::Pixels);
    Picture1.SetBackColor(kTraceAreaBack);
    Picture1.SetTag("1");
    Size(Picture1, kTraceAreaWidth, kTraceAreaHeight);
    Picture1.Cls();
    const std::array<std::pair<tk::CommandButton*, const char*>, 3> buttons{
        {{&Command3, "A"}, {&Command2, "B"}, {&Command1, "T"}}};
    // These three and ScrollBar1 are children of Picture1, so they lie over the traces; all four
    // start hidden.
    for (const auto& [button, caption] : buttons) {
        button->SetCaption(caption);
        Size(*button, kButtonWidth, kButtonHeight);
        button->SetVisible(false);
    }
    Size(ScrollBar1, 9, 201);
    ScrollBar1.SetVisible(false);

    for (int i = 0; i < kRowBoxes; ++i) {
        // Boxes 0 to 35 get the 7.8 point font and 15 pixels of height, boxes 36 to 69 get 9.6
        // points and 19 pixels. Of the large ones only 36 and 37 start visible.
        const bool large = i >= kFirstLargeNameBox;
        tk::TextBox& box = Text1.Load(i, *this);
        box.SetMaxLength(kRowNameLength);
        box.SetFont(tk::FixedFont(large ? kLargeRowFont : kSmallRowFont));
        box.SetToolTipText("Edit channel name");
        Size(box, kRowBoxWidth, large ? kLargeRowBoxHeight : kSmallRowBoxHeight);
        box.SetVisible(i < kFirstUnusedRow);
        const std::array<
            std::tuple<tk::ControlArray<tk::Label>*, const char*, tk::OleColor, const char*>, 3>
            values{{{&LabelV1, "1", kValueAtA, "V1bar D0"},
                    {&LabelV2, "0", kValueAtB, "V2bar D0"},
                    {&LabelTrig, "1", kValueAtT, "Trigger D0"}}};
        // k must follow the order of RowLevelShown: 0 for LabelV1, 1 for LabelV2, 2 for LabelTrig.
        for (std::size_t k = 0; k < values.size(); ++k) {
            const auto& [array, caption, color, toolTip] = values[k];
            // The first captions are written here, so they are recorded here too. Otherwise the
            // record would hold a zero character, which is neither '0' nor '1', while the label
            // already shows a level.
            RowLevelShown[k][static_cast<std::size_t>(i)] = caption[0];
            tk::Label& label = array->Load(i, *this, caption);
            label.SetAlignment(tk::Alignment::Center);
            label.SetFont(tk::FixedFont(kLargeRowFont));
            label.SetForeColor(color);
            label.SetToolTipText(toolTip);
            Size(label, kValueWidth, kLabelHeight);
            label.SetVisible(i < kFirstUnusedRow);
        }
    }
    WireMouse();
    WireControls(); // last: the designed values above run no handler
}

// The caller owns the returned window. The child variant is built on the main window, so that must
// be available by then; the free one needs no parent.
std::unique_ptr<form1> MakeTimingView(bool oneMonitor) {
    if (oneMonitor) {
        return std::make_unique<form1>(mainwindow::MainWindow());
    }
    return std::make_unique<form1>(form1::FreeWindow{});
}

} // namespace views
