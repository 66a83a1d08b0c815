/*
 * Builds the trigger window once: the constructor creates the controls, places them at fixed
 * coordinates and fills their lists. The handlers are connected last, so loading a list or setting
 * a scroll bar during construction stores nothing in the program state. For many lists the chosen
 * index is what the handlers later write into the trigger program, so the order of the items is
 * part of the stored data. Positions, captions and visibility set here are starting values that
 * the opening and the mode switches change later.
 */
#include "app/setup/trig.h"

#include <array>
#include <string>

#include <QFont>
#include <QMainWindow>

#include "app/model/state/program_state.h"
#include "app/routines/setup/serial_trigger_panel.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/control_wiring.h"
#include "app/setup/trigger_program.h"

namespace setup {

namespace {

constexpr tk::OleColor kWhite = 0xFFFFFF;
constexpr tk::OleColor kBlack = 0x000000;
constexpr double kLaneFontPoints = 9;
constexpr double kDesignFontPoints = 7.5;
constexpr double kLaneCaptionPoints = 6.5; // a caption is as wide as its lane box

constexpr double kWidth = 10900; // the opening sets the height
constexpr double kBoxHeight = 315;
constexpr double kLabelHeight = 255;
constexpr double kLaneWidth = 1215;
constexpr double kLaneHeight = 285;
constexpr double kFirstLaneTop = 240;
constexpr double kBoardRowPitch = 240; // lane rows of boards 2..8 below the first
constexpr double kBoardCaptionLeft = 360;
// Lane 0 holds the lowest channels and stands rightmost, so the four boxes read like one binary
// number. The step of 1300 leaves 85 between boxes that are 1215 wide.
constexpr std::array<double, 4> kLaneLefts{7300, 6000, 4700, 3400};

// Sequencer rows: tops and the left edges of their boxes.
constexpr double kRowTop = 2160;
constexpr double kRowPitch = 360;
struct RowColumn {
    double left;
    double width;
};
constexpr RowColumn kCaptionColumn{720, 1080};
constexpr RowColumn kConditionColumn{1800, 1300};
constexpr RowColumn kEdgeColumn{3120, 1050};
constexpr RowColumn kWordColumn{4200, 1100};
// The moved unit box ends at 4200 + 1100 + 1000 = 6300, which leaves 60 free before this column. A
// wider word or unit box needs this column moved too.
constexpr RowColumn kCountColumn{6360, 600}; // right of the moved time-unit box
constexpr RowColumn kNextColumn{6960, 1200};
constexpr RowColumn kElseColumn{8160, 1400};
// The time-unit box starts on the word box's spot, Top and Left, as the start-up defaults lay
// the rows out; the opening then moves it to the word box's right edge.
constexpr RowColumn kUnitColumn{kWordColumn.left, 1000};
constexpr RowColumn kAndOrColumn{10100, 700};

// At 504 the eight rows show levels 504 to 511. The row handlers add the row to the scroll value,
// so a larger maximum would lead them past the last level.
constexpr int kLastWordShown = 504; // the rows show levels v..v+7
constexpr int kRowLargeChange = 10;
constexpr int kLevelBarMax = 512;
constexpr int kLevelBarDesign = 128;
constexpr double kFrameTop = 5000;
constexpr double kFrameLeft = 580;

// The chosen index is stored as LvMode and compared with the kLvMode constants, so the order must
// match them.
constexpr std::array<const char*, 4> kConditionItems{"Event", "Delay", "< Pulse Width",
                                                     "> Pulse Width"};
constexpr std::array<const char*, 2> kEdgeItems{"Enter", "Exit"};
// Index 1 is the choice that the row handlers test as kElseToLevel0.
constexpr std::array<const char*, 2> kElseItems{"-", "else go to level 0"};
constexpr std::array<const char*, 2> kAndOrItems{"AND", "OR"};
// Three steps per decade from 10ns to 1s give 8 * 3 + 1 = 25 items; the index goes into LvUnit.
constexpr std::array<const char*, 25> kUnitItems{
    "10ns", "20ns", "50ns", "100ns", "200ns", "500ns", "1us", "2us", "5us",
    "10us", "20us", "50us", "100us", "200us", "500us", "1ms", "2ms", "5ms",
    "10ms", "20ms", "50ms", "100ms", "200ms", "500ms", "1s"};
constexpr std::array<const char*, 4> kLaneTips{
    "Trigger word 7-0 (0,1,X)", "Trigger word 15-8 (0,1,X)", "Trigger word 23-16 (0,1,X)",
    "Trigger word 31-24 (0,1,X)"};
constexpr std::array<const char*, 2> kBncItems{"PROBE COMP.", "TRIGGER OUT"};
// Standing first in a row's word list, it takes index 0 and moves the words up by one: trigseq 0
// is no word, 1 is Word0 and 6 is Word5.
constexpr const char* kNoWordItem = "  -";

template <std::size_t N> void AddItems(tk::ComboBox& box, const std::array<const char*, N>& items) {
    for (const char* item : items) {
        box.AddItem(item);
    }
}

void AddWordItems(tk::ComboBox& box) {
    for (int w = 0; w < state::kTrigWords; ++w) {
        box.AddItem("Word" + std::to_string(w));
    }
}

void Place(tk::Control& c, double left, double top, double width, double height) {
    c.Move(left, top, width, height);
}

// Row 2, for example, has its top at 2160 + 360 * 2 = 2880.
void PlaceInRow(tk::Control& c, int r, RowColumn column, double height) {
    Place(c, column.left, kRowTop + kRowPitch * r, column.width, height);
}

// The captions the rows read before the first row display.
std::string DesignRowCaption(int r) {
    return r == 0 ? "Level 0     IF" : "Level " + std::to_string(r) + "    IF";
}

} // namespace

// Label7, VScroll1, Command2 and Command3 get Frame1 as their parent, so the class must declare
// Frame1 before them: members are built in declaration order, whatever the order of this list.
trig::trig()
    : tk::Form(tk::FormKind::Tool), Combo1(*this), Combo3(*this), Label5(*this, "Channel  LA7-0"),
      Label4(*this, "Channel  LA15-8"), Label3(*this, "Channel  LA23-16"),
      Label2(*this, "Channel  LA31-24"), VScroll5(*this, Qt::Vertical), Label6(*this),
      Command1(*this, "Update"), Label19(*this, "Trigger Board"), Combo14(*this),
      Label18(*this, "BNC jack"), Combo13(*this), Command4(*this, "Group edit"),
      VScroll2(*this, Qt::Vertical), Frame1(*this, "Trigger edit by group"), Label7(Frame1),
      VScroll1(Frame1, Qt::Vertical), Command2(Frame1, "Update Word 0"),
      Command3(Frame1, "Update Word0-511"), Frame2(*this, "Trigger edit for serial") {
    SetCaption("trigger");
    // The window's design font: small enough for its captions to fit their places.
    QFont font = Window()->font();
    font.setPointSizeF(kDesignFontPoints);
    // PlaceDesign derives the smaller lane caption font from the window's font, so the font has to
    // be set before it runs.
    Window()->setFont(font);
    PlaceDesign();
    PlaceRows();
    PlaceGroupEditor();
    serialPanel = std::make_unique<SerialTriggerPanel>(Frame2, *this);
    WireWordHandlers();
    WireRowHandlers();
}

// Defined here, where the panel's full type is included, because the unique_ptr that owns the
// panel needs that type to delete it.
trig::~trig() = default;

// A current word outside the table leaves the list's selection as it is.
void trig::ShowWordSource() {
    const state::TriggerProgram& t = state::Program().trigProgram;
    if (t.CurWord >= 0 && t.CurWord < state::kTrigWords) {
        SelectOrNone(Combo3, t.WordSrc[static_cast<std::size_t>(t.CurWord)]);
    }
}

void trig::PlaceDesign() {
    Move(Left(), Top(), kWidth, Height());
    AddWordItems(Combo1);
    Place(Combo1, 7440, kFirstLaneTop, kLaneWidth, kBoxHeight);
    Place(Label8.Load(0, *this, "Trigger Source"), 4920, 0, 1200, kLabelHeight);
    Place(Combo3, 4920, kFirstLaneTop, 1000, kBoxHeight);
    for (int lane = 0; lane < kLanes; ++lane) {
        tk::TextBox& box = Text2.Load(lane, *this, kLaneDontCare);
        box.SetMaxLength(kLaneChars);
        box.SetForeColor(kWhite);
        box.SetBackColor(kBlack);
        box.SetFont(tk::FixedFont(kLaneFontPoints));
        // Lane 9 gives board 2 counted from 0 and the second column: left 6000, top 240 + 240 * 2
        // = 720.
        const int board = lane / 4;
        Place(box, kLaneLefts[static_cast<std::size_t>(lane % 4)],
              kFirstLaneTop + kBoardRowPitch * board, kLaneWidth, kLaneHeight);
        // Tips exist for the first board's four lanes; the test keeps later lanes from reading
        // past the array.
        if (lane < static_cast<int>(kLaneTips.size())) {
            box.SetToolTipText(kLaneTips[static_cast<std::size_t>(lane)]);
        }
    }
    // Element 0 is the source caption, so board captions start at 1 and read one higher than their
    // index: element 1 says "Board 2". They stay hidden until the opening finds the board's
    // channels enabled.
    for (int b = 1; b < 8; ++b) {
        tk::Label& caption = Label8.Load(b, *this, "Board " + std::to_string(b + 1));
        Place(caption, kBoardCaptionLeft, kFirstLaneTop + kBoardRowPitch * b, 900, kLabelHeight);
        caption.SetVisible(false);
    }
    int k = 0;
    QFont captionFont = Window()->font();
    captionFont.setPointSizeF(kLaneCaptionPoints);
    // The labels are listed in lane order, so each one lands above the lane box it names.
    for (tk::Label* l : {&Label5, &Label4, &Label3, &Label2}) {
        Place(*l, kLaneLefts[static_cast<std::size_t>(k++)], 0, kLaneWidth, kLabelHeight);
        l->SetFont(captionFont);
    }
    VScroll5.SetMax(kLevelBarMax);
    VScroll5.SetValue(kLevelBarDesign);
    Place(VScroll5, 7000, kFirstLaneTop, 255, 1500);
    Place(Label6, 6120, kFirstLaneTop, 850, kLabelHeight);
    Place(Command1, 9000, 1200, 1215, 375);
    Place(Label19, 360, 1260, 1100, kLabelHeight);
    // The opening sets the text of item 1 again to suit the model; Combo14_Click passes on the
    // index, not the text.
    AddItems(Combo14, std::array<const char*, 2>{"Board0", "LA-J816P"});
    Place(Combo14, 1500, 1200, 1215, kBoxHeight);
    Place(Label18, 360, 1680, 1100, kLabelHeight);
    AddItems(Combo13, kBncItems);
    Place(Combo13, 1500, 1620, 1800, kBoxHeight);
    Place(Command4, 9000, 1620, 1215, 375);
    // Option5_Click tells the two editors apart by these indexes, 0 for groups and 1 for serial.
    Place(Option5.Load(0, *this, "Trigger group"), 3400, 1680, 1500, kLabelHeight);
    Place(Option5.Load(1, *this, " Serial Trigger "), 5100, 1680, 1700, kLabelHeight);
}

void trig::PlaceRows() {
    for (int r = 0; r < kRows; ++r) {
        PlaceInRow(Label10.Load(r, *this, DesignRowCaption(r)), r, kCaptionColumn, kLabelHeight);
        AddItems(Combo5.Load(r, *this), kConditionItems);
        PlaceInRow(Combo5[r], r, kConditionColumn, kBoxHeight);
        AddItems(Combo8.Load(r, *this), kEdgeItems);
        PlaceInRow(Combo8[r], r, kEdgeColumn, kBoxHeight);
        tk::ComboBox& word = Combo2.Load(r, *this);
        word.AddItem(kNoWordItem);
        AddWordItems(word);
        PlaceInRow(word, r, kWordColumn, kBoxHeight);
        AddItems(Combo6.Load(r, *this), kUnitItems);
        PlaceInRow(Combo6[r], r, kUnitColumn, kBoxHeight);
        PlaceInRow(Text3.Load(r, *this), r, kCountColumn, kBoxHeight);
        PlaceInRow(Label1.Load(r, *this, "then next level "), r, kNextColumn, kLabelHeight);
        AddItems(Combo7.Load(r, *this), kElseItems);
        PlaceInRow(Combo7[r], r, kElseColumn, kBoxHeight);
        tk::ComboBox& andOr = Combo15.Load(r, *this);
        AddItems(andOr, kAndOrItems);
        andOr.SetToolTipText("AND:trig when 32ch match   OR:trig when one of 32 ch match");
        PlaceInRow(andOr, r, kAndOrColumn, kBoxHeight);
        // The box is hidden, yet its selection is still loaded from WordNot and stored back to it.
        andOr.SetVisible(false);
    }
    VScroll2.SetMax(kLastWordShown);
    VScroll2.SetLargeChange(kRowLargeChange);
    // With eight rows the bar is 360 * 8 - 45 = 2835 long and ends at 4995, level with the bottom
    // of the last row's boxes and just above the frames at 5000.
    Place(VScroll2, 360, kRowTop, 255, kRowPitch * kRows - 45);
}

// Both frames take the same spot and start hidden; Option5_Click shows one and hides the other.
// Controls built on Frame1 are placed from the frame's corner, not the window's.
void trig::PlaceGroupEditor() {
    Place(Frame1, kFrameLeft, kFrameTop, 9600, 2900);
    Frame1.SetVisible(false);
    Place(Frame2, kFrameLeft, kFrameTop, 9600, 2900);
    Frame2.SetVisible(false);
    Place(Label7, 240, 360, 900, kLabelHeight);
    VScroll1.SetMax(state::kTrigWords - 1);
    Place(VScroll1, 1200, 300, 255, 1400);
    // Each row pairs a group list with its value box; row 3 sits at 300 + 400 * 3 = 1500.
    for (int r = 0; r < 4; ++r) {
        Place(Combo4.Load(r, Frame1), 1700, 300 + 400 * r, 1700, kBoxHeight);
        tk::TextBox& value = Text1.Load(r, Frame1);
        value.SetMaxLength(kLaneChars);
        Place(value, 3600, 300 + 400 * r, 1300, kBoxHeight);
    }
    // Option1_Click stores the button's index as the word's radix, 0 for Hex and 1 for Decimal.
    Place(Option1.Load(0, Frame1, "Hex"), 5200, 300, 1200, kLabelHeight);
    Place(Option1.Load(1, Frame1, "Decimal"), 5200, 700, 1200, kLabelHeight);
    Place(Command2, 6800, 300, 2000, 375);
    Place(Command3, 6800, 800, 2000, 375);
}

} // namespace setup
