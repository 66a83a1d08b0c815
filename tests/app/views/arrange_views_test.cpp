// The layout of the open timing views: window, places, positions against the record, boxes by
// model and channel count, the timing and state-list layouts, and the records it must keep.

#include <algorithm>
#include <cctype>
#include <string>

#include "app/views/arrange_views.h"
#include "app/views/view_tracks.h"
#include "tests/app/views/views_fixture.h"

namespace {

using views::ArrangeTimingViews;
using views::form1;

// The bars end 33 samples short of the record, so the tests expect a maximum of 4096 - 33 = 4063.
constexpr std::int32_t kRecLen = 4096;

// Builds on the views fixture and gives the tests a common start: a model, a record length and the
// same known positions in each view in use. A test calls Model first and then changes single
// values, because Model overwrites the cursors, zoom, object and channel flags.
class ArrangeTest : public ViewsTest {
  protected:
    // A model with its channel count and tracks, `inUse` views in use and all of them open.
    void Model(int modelCode, int analogCount, int rowCount, int inUse) {
        const int winLast = inUse - 1;
        // At least four windows are made even when two views are in use, which leaves spare ones
        // for checking that unused windows are not touched.
        MakeViews(std::max(4, inUse), winLast, inUse);
        p.model.ModelCode = static_cast<std::uint8_t>(modelCode);
        p.model.AnalogCount = static_cast<std::uint8_t>(analogCount);
        p.views.RowCount = rowCount;
        p.views.RowTop = 265;
        p.acquisition.RecLen = kRecLen;
        for (int v = 0; v <= winLast; ++v) {
            auto& c = p.cursors.Cursor[static_cast<std::size_t>(v)];
            // The first three are cursors A, B and T, found again below as 80, 560 and 320 on
            // HScroll3, HScroll5 and HScroll6. The last is the number of rows shown.
            c = {80, 560, 320, 0, 10, 242, 0, 16777216, 13};
            p.views.Zoom[static_cast<std::size_t>(v)] = 5;
            p.views.object[static_cast<std::size_t>(v)] = 2;
            p.views.CHA[static_cast<std::size_t>(v)].fill(1);
        }
    }
};

// One row of the layout table: the model and counts go in, the rest is what every open view must
// then show. The view count runs up to ten so that the layout is also checked beyond the four
// windows made at least.
struct LayoutCase {
    const char* name;
    int modelCode, analogCount, rowCount, views;
    int analogBoxes; // Check1, Text17 shown
    bool rows;       // channel rows and the row bar shown
    double height;   // twips
};

const LayoutCase kLayouts[] = {
    {"two channels, two views", 38, 2, 9, 2, 2, true, 8000},
    {"two channels, ten views", 34, 2, 13, 10, 2, true, 8000},
    {"four channels, two views", 39, 4, 13, 2, 4, true, 8000},
    {"four channels, four views", 35, 4, 13, 4, 4, true, 8000},
    {"four channels, ten views", 35, 4, 37, 10, 4, true, 8000},
    {"eight channels, two views", 48, 8, 13, 2, 8, false, 4000},
    {"eight channels, four views", 48, 8, 13, 4, 8, false, 4000},
    {"eight channels, ten views", 48, 8, 13, 10, 8, false, 4000},
};

// Joins the fixture with the table, so that each row runs as a test of its own with a fresh SetUp.
class LayoutTable : public ArrangeTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, OpenViewsArePlacedSizedAndShownByModel) {
    const LayoutCase& c = GetParam();
    Model(c.modelCode, c.analogCount, c.rowCount, c.views);
    // Raised beforehand to show that the call ends with the flag down even if it was up on entry.
    p.ui.BusyFlag = state::kBusy;
    ArrangeTimingViews(0);
    EXPECT_EQ(p.ui.BusyFlag, 0);
    EXPECT_EQ(p.views.WinIdx, 0);

    // Two neighbouring boxes share a left edge, the even one at the top and the odd one 18 pixels
    // below. The math boxes repeat the pattern 237.6 pixels further right.
    const double checkLefts[8] = {514.8, 514.8, 574.8, 574.8, 633.6, 633.6, 693.6, 693.6};
    const double mathLefts[8] = {752.4, 752.4, 812.4, 812.4, 871.2, 871.2, 931.2, 931.2};
    for (int v = 0; v < c.views; ++v) {
        SCOPED_TRACE(v);
        form1& w = View(v);
        EXPECT_EQ(w.Caption(), "Timing view  " + std::to_string(v + 1));
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(w.GetScaleMode(), tk::ScaleMode::Pixels);
        EXPECT_DOUBLE_EQ(w.Left(), 0);
        // Window sizes are given in twips but kept in whole pixels, so they may be off by up to
        // one pixel.
        EXPECT_NEAR(w.Width(), kMainWidth, tk::kTwipsPerPixel);
        EXPECT_NEAR(w.Height(), c.height, tk::kTwipsPerPixel);

        // The trace area begins right of the left column, which spans its widest readout as
        // designed (Label6 and Label20, 70 + 61) and more where its lists need it.
        EXPECT_DOUBLE_EQ(w.Picture1.Left(), w.HScroll3.Width());
        EXPECT_GE(w.Picture1.Left(), 131);
        EXPECT_DOUBLE_EQ(w.Combo1.Width(), w.HScroll3.Width());
        EXPECT_DOUBLE_EQ(w.Picture1.Top(), 32);
        // Each track adds 10 pixels: 9 give 550, 13 give 590 and 37 give 830.
        EXPECT_DOUBLE_EQ(w.Picture1.Height(), 460 + 10 * c.rowCount);
        EXPECT_DOUBLE_EQ(w.Picture1.Left() + w.Picture1.Width(), w.ScaleWidth());

        EXPECT_DOUBLE_EQ(w.Label8.Top(), 60);
        EXPECT_DOUBLE_EQ(w.Label8.Left(), 60);
        EXPECT_DOUBLE_EQ(w.HScroll1.Top(), 13);
        EXPECT_DOUBLE_EQ(w.HScroll1.Left(), 200);
        EXPECT_DOUBLE_EQ(w.Combo2.Top(), 235);
        EXPECT_DOUBLE_EQ(w.Label27.Left(), 60);
        EXPECT_DOUBLE_EQ(w.Line1.Y1(), 27);
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(w.Check1[i].Left(), checkLefts[i], 1e-9);
            EXPECT_NEAR(w.Text17[i].Left(), checkLefts[i] + 20, 1e-9);
            EXPECT_NEAR(w.Check2[i].Left(), mathLefts[i], 1e-9);
            EXPECT_DOUBLE_EQ(w.Check1[i].Top(), i % 2 == 0 ? 0 : 18);
            // The analog boxes follow the model, while the math boxes stop at four in each of
            // these models, eight channels included.
            EXPECT_EQ(w.Check1[i].Visible(), i < c.analogBoxes);
            EXPECT_EQ(w.Text17[i].Visible(), i < c.analogBoxes);
            EXPECT_EQ(w.Check2[i].Visible(), i < 4);
            EXPECT_EQ(w.Text18[i].Visible(), i < 4);
        }
        for (int i = 0; i < 70; ++i) {
            // The channel rows show the tracks the row bar reaches: 13 past the first.
            const bool shown = c.rows && i <= std::min(c.rowCount, 13);
            // Asserted so that a wrong row count stops at the first bad index instead of reporting
            // up to 70 of them.
            ASSERT_EQ(w.Text1[i].Visible(), shown) << i;
            ASSERT_EQ(w.LabelTrig[i].Visible(), shown) << i;
        }
        // The channel-row layout, last, stacks the rows by their tracks' heights; without
        // channel rows the boxes keep the arrangement's 20-pixel steps.
        double rowTop = 32 + 265 + (c.rows ? 0 : 60);
        for (std::size_t t = 0; c.rows && t < 3; ++t) {
            rowTop += views::TrackHeight(p.views.RowHeight[static_cast<std::size_t>(v)][t]);
        }
        EXPECT_DOUBLE_EQ(w.Text1[3].Top(), rowTop);
        EXPECT_DOUBLE_EQ(w.VScroll1.Top(), 32 + 265);
        EXPECT_EQ(w.VScroll1.Visible(), c.rows);

        for (const tk::ScrollBar* bar : {&w.HScroll1, &w.HScroll3, &w.HScroll5, &w.HScroll6}) {
            // All four horizontal bars move over the same record, so they share the limit 4063.
            EXPECT_EQ(bar->Max(), kRecLen - 33);
        }
        EXPECT_EQ(w.HScroll3.Value(), 80);
        EXPECT_EQ(w.HScroll5.Value(), 560);
        EXPECT_EQ(w.HScroll6.Value(), 320);
        EXPECT_EQ(w.Label6.Caption(), "80");
        EXPECT_EQ(w.Label8.Caption(), "320");
        EXPECT_TRUE(w.HScroll6.Visible());
        // The delay bar is the other form of the trigger bar, so just one of the two may be
        // visible.
        EXPECT_FALSE(w.HScroll7.Visible());
        EXPECT_EQ(w.Combo2.ListIndex(), 5);
        EXPECT_EQ(w.Combo1.ListIndex(), 2);
        // The limit stays at 13 even for the layout with a row count of 37, because the expansion
        // is off.
        EXPECT_EQ(w.VScroll4.Max(), 13);
        EXPECT_EQ(p.cursors.Cursor[static_cast<std::size_t>(v)][state::kRowsShown], 13);
        EXPECT_FALSE(w.VScroll4.Visible());
        EXPECT_FALSE(w.ScrollBar1.Visible());
    }
    // Windows of views not in use are left alone.
    for (int v = c.views; v < 4; ++v) {
        // The caption is the one the windows had before the call, so it shows that the layout did
        // not write to them. The loop has nothing to do when four or more views are in use.
        EXPECT_FALSE(View(v).Visible());
        EXPECT_EQ(View(v).Caption(), "Timing view 1000");
    }
}

// Test names may hold only letters, digits and underscores, so blanks and commas are replaced:
// "two channels, two views" becomes two_channels__two_views. The names must stay different after
// that. The cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Models, LayoutTable, ::testing::ValuesIn(kLayouts), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return n;
});

// There are two kinds of correction. A position above the record length goes back to its start
// value: 5000 becomes 90 for cursor B and 4097 becomes 60 for T. One within the record but past
// the bar's end is held there: 4064 and 4096 both become 4063.
TEST_F(ArrangeTest, PositionsBeyondTheRecordGoBackAndTheRestAreHeldAtTheBarsEnd) {
    Model(39, 4, 13, 2);
    auto& c = p.cursors.Cursor[1];
    c[state::kCursorA] = kRecLen - 32;
    c[state::kCursorB] = 5000;
    c[state::kCursorT] = kRecLen + 1;
    c[state::kScreenStart] = kRecLen; // not beyond: held at the end
    ArrangeTimingViews(1);
    EXPECT_EQ(c[state::kCursorA], kRecLen - 33);
    EXPECT_EQ(c[state::kCursorB], 90);
    EXPECT_EQ(c[state::kCursorT], 60);
    EXPECT_EQ(c[state::kScreenStart], kRecLen - 33);
    EXPECT_EQ(View(1).HScroll5.Value(), 90);
    EXPECT_EQ(View(1).Label7.Caption(), "90");
    EXPECT_EQ(View(1).Label12.Caption(), std::to_string(kRecLen - 33));
    EXPECT_EQ(p.views.WinIdx, 1);
}

// A bar moved by its new maximum runs its handler, which stores the moved value; the fitted
// positions still win.
TEST_F(ArrangeTest, ABarMovedByItsNewMaximumLeavesTheFittedPosition) {
    Model(39, 4, 13, 2);
    View(0).HScroll5.SetValue(15000);
    p.cursors.Cursor[0][state::kCursorB] = 15000;
    // Attached after the value is set, so that its first run comes from the layout. Lowering the
    // maximum to 4063 moves the bar and stores 4063, which lies inside the record; were that value
    // taken up, cursor B would end there instead of at 90.
    View(0).HScroll5.Change = [this] {
        p.cursors.Cursor[0][state::kCursorB] = View(0).HScroll5.Value();
    };
    ArrangeTimingViews(0);
    EXPECT_EQ(p.cursors.Cursor[0][state::kCursorB], 90);
    EXPECT_EQ(View(0).HScroll5.Value(), 90);
}

// Only view 0 is given a delay, yet both views must show it. The expected -1572 equals -1000 - 512
// - 60: the distance from 16777216, less half of DelayScale and less DelayBase.
TEST_F(ArrangeTest, TriggerDelayModeShowsTheDelayBarAndViewZerosDelay) {
    Model(39, 4, 13, 2);
    p.acquisition.tridelay = 1;
    p.acquisition.DelayScale = 1024;
    p.acquisition.DelayBase = 60;
    p.cursors.Cursor[0][state::kTrigDelay] = 16777216 - 1000;
    ArrangeTimingViews(0);
    for (int v = 0; v < 2; ++v) {
        EXPECT_TRUE(View(v).HScroll7.Visible());
        EXPECT_FALSE(View(v).HScroll6.Visible());
        EXPECT_EQ(View(v).Label8.Caption(), "-1572");
        EXPECT_EQ(View(v).HScroll7.Value(), 16777216 - 1000);
        // The delay bar takes the trigger bar's place, so the two must stand at the same height.
        EXPECT_DOUBLE_EQ(View(v).HScroll7.Top(), View(v).HScroll6.Top());
    }
}

// Without point routing the views share view 0's trigger cursor; with it each keeps its own.
TEST_F(ArrangeTest, PointRoutingKeepsEachViewsTriggerCursor) {
    // Both modes run in one test, so the fixture is rebuilt on each pass. As the framework also
    // calls SetUp before and TearDown after the body, both have to bear being run twice in a row.
    for (const bool pointRouting : {false, true}) {
        SCOPED_TRACE(pointRouting);
        SetUp();
        Model(39, 4, 13, 4);
        SetPointRouting(pointRouting);
        p.cursors.Cursor[0][state::kCursorT] = 300;
        p.cursors.Cursor[2][state::kCursorT] = 1500;
        // The trigger bar's handler stores what the bar shows, as a user's move would.
        View(2).HScroll6.Change = [this] {
            p.cursors.Cursor[2][state::kCursorT] = View(2).HScroll6.Value();
        };
        p.ui.BusyFlag = 0;
        ArrangeTimingViews(0);
        // 300 is view 0's cursor and 1500 is view 2's own, so the bar tells whose position was
        // used.
        const int expected = pointRouting ? 1500 : 300;
        EXPECT_EQ(View(2).HScroll6.Value(), expected);
        EXPECT_EQ(View(2).Label8.Caption(), std::to_string(expected));
        // Without routing just the bar and label are checked; with it the stored cursor must also
        // come through the handler unchanged.
        if (pointRouting) {
            EXPECT_EQ(p.cursors.Cursor[2][state::kCursorT], 1500);
        }
        TearDown();
    }
}

// View 3 is in use but closed. Its controls are still switched on, so that they are right when it
// opens, but its window is neither shown nor sized.
TEST_F(ArrangeTest, StateListLayoutShowsItsControlsOnEveryViewInUse) {
    Model(39, 4, 13, 4);
    Open(3, false);
    Main().munsTATEview.SetChecked(true);
    ArrangeTimingViews(2);
    EXPECT_EQ(p.views.WinIdx, 2);
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        form1& w = View(v);
        EXPECT_TRUE(w.ScrollBar1.Visible());
        EXPECT_TRUE(w.VScroll4.Visible());
        EXPECT_TRUE(w.Command1.Visible());
        EXPECT_TRUE(w.Command3.Visible());
    }
    for (int v = 0; v < 3; ++v) {
        form1& w = View(v);
        EXPECT_NEAR(w.Height(), 13000, tk::kTwipsPerPixel);
        // The listing adds 200 pixels to the usual 460 + 10 * 13, which gives 790.
        EXPECT_DOUBLE_EQ(w.Picture1.Height(), 460 + 200 + 130);
        // Eight rows are shown from the first one on, although the bar would allow 13.
        EXPECT_EQ(w.VScroll4.Value(), 8);
        EXPECT_EQ(w.VScroll1.Value(), 0);
        EXPECT_DOUBLE_EQ(w.VScroll4.Top(), 440); // the designed place stays
    }
    EXPECT_FALSE(View(3).Visible()); // closed: not laid out
}

// The checked item is ignored for eight channels: the window keeps its 4000 twips, and neither the
// listing's bar nor the channel rows appear.
TEST_F(ArrangeTest, EightChannelsNeverTakeTheStateListLayout) {
    Model(48, 8, 13, 2);
    Main().munsTATEview.SetChecked(true);
    ArrangeTimingViews(0);
    EXPECT_FALSE(View(0).ScrollBar1.Visible());
    EXPECT_NEAR(View(0).Height(), 4000, tk::kTwipsPerPixel);
    EXPECT_FALSE(View(0).Text1[0].Visible());
}

// The row count is 37 as in a table row above, but there the limit was 13. The mode flag lifts it,
// and as row 0 counts, box 37 is the last one visible and 38 stays hidden.
TEST_F(ArrangeTest, TheExpansionShowsAllThirtyEightRows) {
    Model(35, 4, 37, 2);
    p.model.laJ313mode = 1;
    ArrangeTimingViews(0);
    EXPECT_EQ(View(0).VScroll4.Max(), 37);
    EXPECT_EQ(View(0).VScroll4.Value(), 37);
    EXPECT_EQ(p.cursors.Cursor[1][state::kRowsShown], 37);
    EXPECT_TRUE(View(0).Text1[37].Visible());
    EXPECT_FALSE(View(0).Text1[38].Visible());
}

TEST_F(ArrangeTest, FreeWindowsStandBelowTheMainWindowAndChildrenKeepTheirTop) {
    for (const bool oneMonitor : {true, false}) {
        SCOPED_TRACE(oneMonitor);
        SetUp();
        // The views are made directly, since the one-monitor choice is not among the arguments of
        // Model. The few records that the layout needs are therefore set by hand.
        MakeViews(4, 1, 2, oneMonitor);
        p.model.AnalogCount = 4;
        p.acquisition.RecLen = kRecLen;
        // The left edge and width are set to values the layout must replace, and the top to one
        // that a child view must keep.
        View(1).Move(300, 450, 6000, 3000);
        ArrangeTimingViews(0);
        EXPECT_EQ(View(1).Variant(),
                  oneMonitor ? views::ViewVariant::Child : views::ViewVariant::Free);
        EXPECT_DOUBLE_EQ(View(1).Left(), 0);
        // Free views placed on one spot cascade: offscreen (no title bar) a pixel a step.
        EXPECT_NEAR(View(1).Top(), oneMonitor ? 450 : 1100, 4 * tk::kTwipsPerPixel);
        EXPECT_NEAR(View(1).Width(), kMainWidth, tk::kTwipsPerPixel);
        // The bar's designed place also depends on the kind of window: 440 in a child, 496 in a
        // free one.
        EXPECT_DOUBLE_EQ(View(1).VScroll4.Top(), oneMonitor ? 440 : 496);
        TearDown();
    }
}

// A bad index leaves the list without a selection, and a flag that is neither shown nor hidden
// leaves the box as it was. The errors stay within view 0: view 1 still gets its zoom of 5.
TEST_F(ArrangeTest, ValuesOutsideTheRecordsRangesAreRefusedNotUsed) {
    Model(39, 4, 13, 2);
    p.views.Zoom[0] = 20;  // beyond the zoom list
    p.views.object[0] = 9; // beyond the object list
    p.views.CHA[0][1] = 7; // neither shown nor hidden
    // Set to 0 beforehand, so that a 7 wrongly taken as shown would be noticed.
    View(0).Check1[1].SetValue(0);
    ArrangeTimingViews(12); // no such view: view 0 becomes current
    EXPECT_EQ(p.views.WinIdx, 0);
    EXPECT_EQ(View(0).Combo2.ListIndex(), -1);
    EXPECT_EQ(View(0).Combo1.ListIndex(), -1);
    EXPECT_EQ(View(0).Check1[1].Value(), 0);
    EXPECT_EQ(View(1).Combo2.ListIndex(), 5);
}

// The model code decides first and the channel count refines it. Model 30 shows 4 analog boxes
// with four channels but 6 with eight, while model 44 keeps 8 even when the count is two. The
// channel rows go away in the two cases with eight channels, and the math boxes number 4
// throughout.
TEST(BoxesShown, FollowTheModelThenTheChannelCount) {
    struct Case {
        int model, analog;
        views::BoxesShown shown;
    };
    const Case cases[] = {
        {27, 2, {2, 4, true}}, {28, 2, {2, 4, true}}, {34, 2, {2, 4, true}},
        {38, 2, {2, 4, true}}, {42, 2, {2, 4, true}}, {30, 8, {6, 4, false}},
        {30, 4, {4, 4, true}}, {39, 4, {4, 4, true}}, {48, 8, {8, 4, false}},
        {44, 2, {8, 4, true}}, // a two-channel count alone hides nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const views::BoxesShown s = views::BoxesShownFor(c.model, c.analog);
        EXPECT_EQ(s.analog, c.shown.analog);
        EXPECT_EQ(s.math, c.shown.math);
        EXPECT_EQ(s.rows, c.shown.rows);
    }
}

// Views count from 0 and captions from 1. View 9 is included because its number has two digits,
// which must not take up one of the blanks.
TEST(ViewCaption, HasTwoBlanksBeforeEveryViewNumber) {
    EXPECT_EQ(views::ViewCaption(0), "Timing view  1");
    EXPECT_EQ(views::ViewCaption(9), "Timing view  10");
}

} // namespace
