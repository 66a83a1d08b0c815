// The Channel / State / Timing Edit window through its controls: opening, channel names, state
// rows, and the tracks of a scrolled view reordered, hidden, resized and renamed.
#include <gtest/gtest.h>

#include <string>

#include "app/logic/group_setup_window.h"
#include "app/logic/track_window.h"
#include "tests/app/logic/logic_fixture.h"

namespace {

// Drives the edit window through its controls and compares what it shows with the tables in `p`.
// Opening reads the stored view, channel, rows and names, so tests preset those before calling
// Open. Afterwards the scroll bars choose what is edited (view, state row, track or channel), and
// the boxes and lists write to that selection at once. A selection must therefore be made before
// its edit. Several tests also check neighbouring entries, because loading a selection into the
// controls must not write to another one.
class TrackWindow : public LogicWindowsTest {
  protected:
    logic::channel& Open() {
        logic::munsTATETIMING_Click();
        return logic::TrackWindow();
    }
};

// Both views have tables of their own, indexed by view first, so presetting only row [1] shows
// that the window follows EditView.
TEST_F(TrackWindow, OpeningShowsStateRowAndTrackZeroOfTheEditedView) {
    Configure({.expansion = 1, .mode32 = 1});
    p.laGroups.EditView = 1;
    p.laGroups.EditChan = 4;
    p.laGroups.StateGroup[1][0] = 9;
    p.laGroups.StateOn[1][0] = 1;
    p.views.RowHeight[1][0] = 4;
    logic::channel& w = Open();
    EXPECT_EQ(w.Caption(), "Channel / State / Timing Edit");
    EXPECT_EQ(w.Frame1.Caption(), "Timing View 2");
    EXPECT_EQ(w.Label6.Caption(), "Channel 4");
    EXPECT_EQ(w.Text5.Text(), "Chan LA 4");
    EXPECT_EQ(w.VScroll1.Max(), 1);
    EXPECT_EQ(w.VScroll3.Max(), 15);
    EXPECT_EQ(w.VScroll4.Max(), 37);
    EXPECT_EQ(w.VScroll5.Max(), 31);
    EXPECT_EQ(w.VScroll5.Value(), 4);
    EXPECT_EQ(w.Combo6.ListIndex(), 9);
    // StateOn 1 displays as "Turn Off", so the stored number should not be read as "on".
    EXPECT_EQ(w.Combo3[0].Text(), "Turn Off");
    EXPECT_EQ(w.Combo7.ListIndex(), 0);
    // RowHeight holds a position in the height list, not a height: the stored 4 reads "Height 34".
    EXPECT_EQ(w.Combo8.Text(), "Height 34");
    EXPECT_FALSE(w.Text4.Visible()); // track 0 shows a group
    // The source list: 30 groups, then channels 0..RowCount.
    ASSERT_EQ(w.Combo7.ListCount(), 30 + 38);
    EXPECT_EQ(w.Combo7.List(29), "Group 29");
    EXPECT_EQ(w.Combo7.List(67), "Chan LA 37");
    // Kept above the main window only, never above other programs.
    EXPECT_TRUE(w.OnTop());
    EXPECT_FALSE(w.Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.Visible());
    // Opening must leave the busy flag cleared; the tests that edit tracks check the same at their
    // end.
    EXPECT_EQ(p.ui.BusyFlag, 0);
    // Opening stores only what it shows.
    EXPECT_EQ(p.laGroups.StateGroup[1][0], 9);
    EXPECT_EQ(p.views.RowHeight[1][0], 4);
}

// Code 33 is channel 33 - 30 = 3. The preset name differs from the default "Chan LA 3", so an
// opening that named the track afresh would be noticed.
TEST_F(TrackWindow, OpeningKeepsTheNameOfAChannelTrackZero) {
    p.views.RowCode[0][0] = 33;
    p.views.Ch_D[0][0] = "Clock";
    logic::channel& w = Open();
    EXPECT_EQ(w.Combo7.ListIndex(), 33);
    EXPECT_TRUE(w.Text4.Visible());
    EXPECT_EQ(w.Text4.Text(), "Clock");
    EXPECT_EQ(p.views.Ch_D[0][0], "Clock");
}

TEST_F(TrackWindow, TracksOfAScrolledViewAreReorderedHiddenResizedAndRenamed) {
    View(1).VScroll1.SetValue(4); // the view shows its channel rows from row 4
    logic::channel& w = Open();
    // The view is switched before any edit so that the changes below land in the [1] tables.
    w.VScroll1.SetValue(1);
    EXPECT_EQ(p.laGroups.EditView, 1);

    // Track 7 shows channel 0 instead of channel 1; track 6 is hidden and made taller.
    w.VScroll4.SetValue(7);
    EXPECT_EQ(w.Label14[1].Caption(), "Timing Track 7");
    EXPECT_EQ(w.Text4.Text(), "Chan LA 1");
    // Index 30 is the first entry after the groups, channel 0; the track's name changes along with
    // its source.
    w.Combo7.SetListIndex(30);
    EXPECT_EQ(p.views.RowCode[1][7], 30);
    EXPECT_EQ(p.views.Ch_D[1][7], "Chan LA 0");
    w.VScroll4.SetValue(6);
    w.Combo9.SetListIndex(1);
    w.Combo8.SetListIndex(3);
    EXPECT_EQ(p.views.RowHidden[1][6], 1);
    EXPECT_EQ(p.views.RowHeight[1][6], 3);
    // Renaming track 8 reaches the view's name rows through the layout.
    w.VScroll4.SetValue(8);
    w.Text4.SetText("Data valid");
    EXPECT_EQ(p.views.Ch_D[1][8], "Data valid");
    // A group source names the track after the group and hides the name box.
    w.VScroll4.SetValue(9);
    w.Combo7.SetListIndex(21);
    EXPECT_EQ(p.views.RowCode[1][9], 21);
    EXPECT_EQ(p.views.Ch_D[1][9], "Group 21");
    EXPECT_FALSE(w.Text4.Visible());

    // View 0 keeps its tracks; view 1 keeps its scroll position.
    EXPECT_EQ(p.views.RowCode[0][7], 31);
    EXPECT_EQ(p.views.RowHidden[0][6], 0);
    EXPECT_EQ(p.views.Ch_D[0][8], "Chan LA 2");
    EXPECT_EQ(View(1).VScroll1.Value(), 4);
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

// Going to track 11 and back loads the controls again without counting as a new choice of source,
// so "Strobe" survives. Only choosing an entry, here 35 for channel 5, puts the default name back.
TEST_F(TrackWindow, SelectingAnEditedChannelTrackKeepsItsNameChoosingTheSourceReplacesIt) {
    logic::channel& w = Open();
    w.VScroll4.SetValue(10);
    w.Text4.SetText("Strobe");
    w.VScroll4.SetValue(11);
    w.VScroll4.SetValue(10);
    EXPECT_EQ(w.Text4.Text(), "Strobe");
    EXPECT_EQ(p.views.Ch_D[0][10], "Strobe");
    EXPECT_EQ(p.ui.BusyFlag, 0);
    w.Combo7.SetListIndex(35);
    EXPECT_EQ(w.Text4.Text(), "Chan LA 5");
    EXPECT_EQ(p.views.Ch_D[0][10], "Chan LA 5");
    EXPECT_EQ(p.views.RowCode[0][10], 35);
}

// The tables of view 1 get values of their own beforehand, so each control shows whether it was
// reloaded on the switch. The track and state row numbers are kept; only the view they are read
// from changes.
TEST_F(TrackWindow, ViewSwitchShowsTheSameTrackAndStateRowOfTheNewView) {
    p.views.RowHeight[1][5] = 1;
    p.views.RowHidden[1][5] = 1;
    p.views.Ch_D[1][5] = "other";
    p.laGroups.StateGroup[1][3] = 25;
    p.views.RowHeight[1][0] = 5;
    logic::channel& w = Open();
    w.VScroll4.SetValue(5);
    w.VScroll3.SetValue(3);
    EXPECT_EQ(w.Label14[0].Caption(), "State 3");
    w.VScroll1.SetValue(1);
    EXPECT_EQ(w.Frame1.Caption(), "Timing View 2");
    EXPECT_EQ(w.Label14[1].Caption(), "Timing Track 5");
    EXPECT_EQ(w.Combo9.ListIndex(), 1);
    EXPECT_EQ(w.Combo8.ListIndex(), 1);
    EXPECT_EQ(w.Combo6.ListIndex(), 25);
    // The channel caption depends on the configuration: without the expansion channel 0 reads "B1
    // Ch 0", while the expanded set-ups in this file show "Channel n".
    EXPECT_EQ(w.Label6.Caption(), "B1 Ch 0");
    // Nothing of track 0 reached track 5, nor the other way round.
    EXPECT_EQ(p.views.RowHeight[1][5], 1);
    EXPECT_EQ(p.views.RowHeight[1][0], 5);
    EXPECT_EQ(p.views.RowCode[1][5], 5);
    // The state row edits reach the new view only.
    w.Combo6.SetListIndex(2);
    w.Combo3[0].SetListIndex(1);
    EXPECT_EQ(p.laGroups.StateGroup[1][3], 2);
    EXPECT_EQ(p.laGroups.StateOn[1][3], 1);
    EXPECT_EQ(p.laGroups.StateGroup[0][3], 19);
}

// A rename is stored for any of the channels tried, but the source list takes it over only up to
// channel 23. Channel 30 keeps its old text at index 60, while channel 23 changes at 53. The entry
// is replaced in place, so the count stays 68.
TEST_F(TrackWindow, ChannelRenameRelistsChannelsUpToTwentyThree) {
    Configure({.expansion = 1, .mode32 = 1});
    logic::channel& w = Open();
    w.VScroll5.SetValue(30);
    EXPECT_EQ(w.Label6.Caption(), "Channel 30");
    w.Text5.SetText("IRQ");
    EXPECT_EQ(p.laGroups.LaChanName[30], "IRQ");
    EXPECT_EQ(w.Combo7.List(60), "Chan LA 30");
    w.VScroll5.SetValue(23);
    w.Text5.SetText("RD");
    EXPECT_EQ(w.Combo7.List(53), "RD");
    ASSERT_EQ(w.Combo7.ListCount(), 68);
}

// Without the expansion the list has 30 groups and channels 0 to 13, 44 entries. The group window
// is opened before the rename, so its list has to be updated while it is showing; there the index
// is the channel itself, with no 30 in front.
TEST_F(TrackWindow, ChannelRenameOnEightChannelsStaysInTheListAndReachesTheGroupWindow) {
    logic::channel& w = Open();
    logic::munsTATE_Click();
    logic::state& group = logic::GroupWindow();
    w.VScroll5.SetValue(7);
    w.Text5.SetText("ALE");
    ASSERT_EQ(w.Combo7.ListCount(), 30 + 14);
    EXPECT_EQ(w.Combo7.List(37), "ALE");
    EXPECT_EQ(group.Combo4[15].List(7), "ALE");
    EXPECT_EQ(group.Combo4[16].List(7), "Chan LA 7");
}

// A refused name leaves the table as it was, and the track's box returns to the stored text. Each
// refusal gives one message, two in all.
TEST_F(TrackWindow, NamesOutsideTheCodePageAreRefusedWithAMessage) {
    logic::channel& w = Open();
    w.VScroll4.SetValue(12);
    w.Text4.SetText("\xE2\x9C\x93 ok");
    EXPECT_EQ(p.views.Ch_D[0][12], "Chan LA 6");
    EXPECT_EQ(w.Text4.Text(), "Chan LA 6");
    w.Text5.SetText("\xF0\x9F\x98\x80");
    EXPECT_EQ(p.laGroups.LaChanName[0], "Chan LA 0");
    EXPECT_EQ(dialogs.msgBoxes.size(), 2u);
}

TEST_F(TrackWindow, RefreshLaysOutAndRedraws) {
    logic::channel& w = Open();
    w.Command2.Click();
    // Checked before the next click, so the single redraw belongs to Command2 alone.
    EXPECT_EQ(Redraws(), 1);
    w.Command4.Click();
    EXPECT_TRUE(logic::GroupWindow().Visible());
}

// An index outside its table is replaced by 0 rather than limited to the last valid one, and the
// correction is written back to the stored values.
TEST_F(TrackWindow, StoredViewAndChannelOutsideTheTablesStartFromZero) {
    p.laGroups.EditView = 12;
    p.laGroups.EditChan = 400;
    logic::channel& w = Open();
    EXPECT_EQ(p.laGroups.EditView, 0);
    EXPECT_EQ(p.laGroups.EditChan, 0);
    EXPECT_EQ(w.Text5.Text(), "Chan LA 0");
}

} // namespace
