// The "State of logic analyzer" switch: the layout it computes per hardware, and the views'
// geometry when it is switched on and off.
#include <gtest/gtest.h>

#include "app/routines/logic/state_list_switch.h"
#include "tests/app/logic/logic_fixture.h"

namespace {

// A window's height reads back in whole pixels.
constexpr double kHalfPixel = 7.5;

// One row of the plan table, filled by position, so the field order matters: the first four are
// the arguments of PlanStateList, the last four its expected results.
struct PlanCase {
    bool checked;
    int analogCount;
    bool expansion;
    int rowCount;
    bool listing;
    int windowHeight;
    int rows;
    int picture;
};

// The expected picture height is 460 + 10 per row of `rowCount`, plus 200 with the mark: 13 rows
// give 590 or 790, 37 give 830 or 1030. The rows shown do not follow `rowCount`: a listing leaves
// 8, otherwise it is 13, or 37 with the expansion, so the two-channel case with 9 rows still
// expects 13.
TEST(PlanStateList, ListingNeedsTheMarkAndFewerThanEightAnalogChannels) {
    const PlanCase cases[] = {
        {true, 4, false, 13, true, 13000, 8, 790},
        {false, 4, false, 13, false, 8000, 13, 590},
        {true, 4, true, 37, true, 13000, 8, 1030},
        {false, 4, true, 37, false, 8000, 37, 830},
        {false, 2, false, 9, false, 8000, 13, 550},
        // Eight analog channels: no listing, but the picture grows with the mark.
        {true, 8, false, 13, false, 8000, 13, 790},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.checked << " " << c.analogCount << " " << c.expansion);
        const logic::StateListLayout l =
            logic::PlanStateList(c.checked, c.analogCount, c.expansion, c.rowCount);
        EXPECT_EQ(l.listing, c.listing);
        EXPECT_EQ(l.windowHeight, c.windowHeight);
        EXPECT_EQ(l.rowsShown, c.rows);
        EXPECT_EQ(l.pictureHeight, c.picture);
        // The row count is to be recorded exactly when no listing is shown, so it needs no column
        // of its own.
        EXPECT_EQ(l.recordRows, !c.listing);
    }
}

class StateListSwitch : public LogicWindowsTest {
  protected:
    void SetUp() override {
        LogicWindowsTest::SetUp();
        // Four analog channels are below the limit of eight, so the mark can bring up the listing.
        p.model.AnalogCount = 4;
        for (int v = 0; v < 2; ++v) {
            // The starting height 6000, picture height 300 and scroll position 3 are values the
            // switch does not produce, so a view it left alone can be told from one it arranged.
            View(v).Move(0, 0, 9000, 6000);
            View(v).Picture1.SetHeight(300);
        }
        View(0).VScroll1.SetValue(3);
        View(1).VScroll1.SetValue(3);
    }

    // The state-listing controls of both views, the closed one included.
    void ExpectListingControls(bool visible) {
        for (int v = 0; v < 2; ++v) {
            SCOPED_TRACE(v);
            views::form1& w = View(v);
            // The casts give the braced list one element type; controls of different classes would
            // not deduce to one.
            for (const tk::Control* c : {static_cast<const tk::Control*>(&w.ScrollBar1),
                                         static_cast<const tk::Control*>(&w.VScroll4),
                                         static_cast<const tk::Control*>(&w.Command1),
                                         static_cast<const tk::Control*>(&w.Command2),
                                         static_cast<const tk::Control*>(&w.Command3)}) {
                EXPECT_EQ(c->Visible(), visible);
            }
        }
    }
};

// The first click sets the mark and the second clears it, with view 0 open and view 1 closed
// throughout. Picture heights are written as sums so the parts can be seen: 460 fixed, 10 for each
// of 13 rows, and 200 more while the mark is set.
TEST_F(StateListSwitch, OnAndOffArrangeTheOpenViewsAndLeaveClosedOnesAlone) {
    logic::munsTATEview_Click();
    EXPECT_TRUE(Main().munsTATEview.Checked());
    EXPECT_NEAR(View(0).Height(), 13000, kHalfPixel);
    EXPECT_EQ(View(0).VScroll1.Value(), 0);
    EXPECT_EQ(View(0).Picture1.Height(), 460 + 10 * 13 + 200);
    ExpectListingControls(true);
    EXPECT_EQ(View(0).VScroll4.Value(), 8);
    // View 1 is closed: only its listing controls follow.
    EXPECT_NEAR(View(1).Height(), 6000, kHalfPixel);
    EXPECT_EQ(View(1).VScroll1.Value(), 3);
    EXPECT_EQ(View(1).Picture1.Height(), 300);
    // The count runs on through the test, so each click must redraw exactly once: 1 here, 2 after
    // the second.
    EXPECT_EQ(Redraws(), 1);

    logic::munsTATEview_Click();
    EXPECT_FALSE(Main().munsTATEview.Checked());
    EXPECT_NEAR(View(0).Height(), 8000, kHalfPixel);
    EXPECT_EQ(View(0).Picture1.Height(), 460 + 10 * 13);
    // The rows shown are stored in the cursor table when the listing goes away, and the scroll bar
    // checked below must agree with them.
    EXPECT_EQ(p.cursors.Cursor[0][state::kRowsShown], 13);
    ExpectListingControls(false);
    EXPECT_EQ(View(0).VScroll4.Value(), 13);
    EXPECT_NEAR(View(1).Height(), 6000, kHalfPixel);
    EXPECT_EQ(View(1).Picture1.Height(), 300);
    EXPECT_EQ(Redraws(), 2);
}

TEST_F(StateListSwitch, OffRestoresTheRowsInEveryOpenViewWithTheExpansion) {
    Configure({.expansion = 1});
    // View 1 has to be opened before the clicks, since a closed view is not arranged.
    Main().munTiming[1].SetChecked(true);
    logic::munsTATEview_Click();
    logic::munsTATEview_Click();
    for (int v = 0; v < 2; ++v) {
        EXPECT_EQ(p.cursors.Cursor[v][state::kRowsShown], 37) << v;
        EXPECT_NEAR(View(v).Height(), 8000, kHalfPixel);
        EXPECT_EQ(View(v).Picture1.Height(), 460 + 370);
    }
}

// The mark and the listing are separate things: with eight channels the mark stays set and adds
// its 200 to the picture, giving 790, while the window height and the 13 rows are those of the
// unlisted layout.
TEST_F(StateListSwitch, EightAnalogChannelsNeverShowTheListingButKeepTheMark) {
    p.model.AnalogCount = 8;
    logic::munsTATEview_Click();
    EXPECT_TRUE(Main().munsTATEview.Checked());
    ExpectListingControls(false);
    EXPECT_NEAR(View(0).Height(), 8000, kHalfPixel);
    EXPECT_EQ(View(0).Picture1.Height(), 460 + 130 + 200);
    EXPECT_EQ(p.cursors.Cursor[0][state::kRowsShown], 13);
}

} // namespace
