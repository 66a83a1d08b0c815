// The Group Setup window through its controls: opening, group definitions that reach the views'
// tracks and the bus values the drawing library prints, renames, and the USER entries.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>

#include "app/logic/group_setup_window.h"
#include "app/logic/track_window.h"
#include "platform/raster_dc.h"
#include "render/api/drawing.h"
#include "tests/app/logic/logic_fixture.h"

namespace {

// Drives the Group Setup window by setting its controls as a person would, then checks the shared
// set-up record, the views' track tables and the text the drawing library prints from them. Tests
// reach the window through one helper that runs the menu handler itself, so a test that stores odd
// values first has to do so before that call. The other helper reads back the fixed eight-byte
// form of a mnemonic, which is kept beside the text as typed. Order matters in the tests: a group,
// table or entry is selected first, because an edit goes to whatever is selected.
class GroupSetupWindow : public LogicWindowsTest {
  protected:
    logic::state& Open() {
        logic::munsTATE_Click();
        return logic::GroupWindow();
    }
    std::string Bytes(int table, int m) const {
        // The tables lie one after another, 256 entries each and eight bytes an entry: entry 3 of
        // table 1 starts at (256 + 3) * 8 = 2072.
        const auto from = p.laGroups.UserMnemBytes.begin() + (table * 256 + m) * 8;
        return std::string(from, from + 8);
    }
};

TEST_F(GroupSetupWindow, OpeningListsTheCapturedChannelsAndShowsTheCurrentGroup) {
    p.laGroups.CurGroup[0] = 17;
    p.laGroups.GrpWidth[17] = 3;
    logic::state& w = Open();
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Caption(), "Group Setup");
    // Kept above the main window only, never above other programs.
    EXPECT_TRUE(w.OnTop());
    EXPECT_FALSE(w.Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(p.ui.BusyFlag, 0);
    ASSERT_EQ(w.Combo2[0].ListCount(), 8);
    EXPECT_EQ(w.Combo2[0].List(7), "7");
    EXPECT_EQ(w.Combo4[31].ListCount(), 8);
    EXPECT_EQ(w.Combo4[0].List(5), "Chan LA 5");
    EXPECT_EQ(w.Label9.Caption(), "17");
    EXPECT_EQ(w.Text1[0].Text(), "Dec 7-0");
    EXPECT_EQ(w.Combo1[0].Text(), "DEC");
    // The stored width is one less than the number of bits: 3 means four bits, so bit selector 3
    // shows and selector 4 is hidden.
    EXPECT_EQ(w.Combo2[0].ListIndex(), 3);
    EXPECT_TRUE(w.Combo4[3].Visible());
    EXPECT_FALSE(w.Combo4[4].Visible());
    EXPECT_FALSE(w.Label8[31].Visible());
    EXPECT_EQ(w.Combo5.Text(), "USER0");
    EXPECT_EQ(w.Text2[0].Text(), "XXXXXXX0");
    EXPECT_EQ(w.Text3.Text(), "/read");
    // Opening stores what it shows: the record keeps its contents.
    EXPECT_EQ(p.laGroups.GrpWidth[17], 3);
    EXPECT_EQ(p.laGroups.UserMnem[0][0], "/read");
    // The byte form is in capitals and filled with spaces to eight, while the text keeps its own
    // case.
    EXPECT_EQ(Bytes(0, 0), "/READ   ");
}

TEST_F(GroupSetupWindow, WidthStoredBeyondTheListIsNeverWrittenBack) {
    // A width of a 32-channel set-up on a model with 8 channels.
    p.laGroups.GrpWidth[0] = 31;
    // Channel 20 is also beyond the eight channels listed.
    p.laGroups.GrpBit[5] = 20;
    logic::state& w = Open();
    EXPECT_EQ(w.Combo2[0].ListIndex(), -1);
    EXPECT_EQ(p.laGroups.GrpWidth[0], 31);
    EXPECT_EQ(p.laGroups.GrpBit[5], 20);
    // Going to group 1 and back leaves group 0 and shows it again; the -1 of a list with nothing
    // selected must not replace the stored 31.
    w.VScroll2.SetValue(1);
    w.VScroll2.SetValue(0);
    EXPECT_EQ(p.laGroups.GrpWidth[0], 31);
    EXPECT_EQ(p.laGroups.GrpBit[5], 20);
}

TEST_F(GroupSetupWindow, GroupDefinedInTheWindowIsTheBusTheViewDraws) {
    logic::state& w = Open();
    // Group 22: four bits from channels 4..7, shown through USER1 entry 3 = "0101".
    w.VScroll2.SetValue(22);
    EXPECT_EQ(p.laGroups.CurGroup[0], 22);
    w.Text1[0].SetText("Nibble");
    w.Combo1[0].SetListIndex(5);
    w.Combo2[0].SetListIndex(3);
    for (int b = 0; b <= 3; ++b) {
        // Bit 0 takes channel 4 and bit 3 takes channel 7, so the highest channel is the leftmost
        // digit of the pattern.
        w.Combo4[b].SetListIndex(4 + b);
    }
    w.Combo5.SetListIndex(1);
    w.VScroll1.SetValue(3);
    w.Text2[0].SetText("XXXX0101");
    w.Text3.SetText("FIVE");
    EXPECT_FALSE(w.Combo4[4].Visible());

    // Track 2 of view 1 shows the group.
    logic::munsTATETIMING_Click();
    logic::channel& tracks = logic::TrackWindow();
    // View and track are chosen before the group and the height, which then land in row [1][2].
    tracks.VScroll1.SetValue(1);
    tracks.VScroll4.SetValue(2);
    tracks.Combo7.SetListIndex(22);
    tracks.Combo8.SetListIndex(5);
    EXPECT_EQ(p.views.RowCode[1][2], 22);
    EXPECT_EQ(p.views.Ch_D[1][2], "Nibble");
    EXPECT_EQ(p.views.RowHeight[1][2], 5);
    EXPECT_EQ(p.views.RowCode[0][2], 18); // view 0 keeps its default

    // Channels 4..7 carry 0101 for 250 samples, then 1010.
    constexpr int kLen = 600;
    std::vector<std::uint8_t> rows(8 * kLen, 0);
    // Samples 0 to 250 hold 0x5F, whose upper half, channels 4 to 7, is 0101 = 5; the lower half
    // is all ones, so a group reading the wrong channels would not give 5. The rest hold 0xA0,
    // upper half 1010.
    std::fill_n(rows.begin(), 251, std::uint8_t{0x5F});
    std::fill(rows.begin() + 251, rows.begin() + kLen, std::uint8_t{0xA0});
    struct Texts : platform::TextSink {
        void Text(int, int, std::string_view text, platform::ColorRef) override {
            // The view does not own its characters, so a copy is kept for the check after the
            // drawing call.
            drawn.emplace_back(text);
        }
        std::vector<std::string> drawn;
    } texts;
    platform::RasterDeviceContext dc(600, 60);
    dc.SetTextSink(&texts);
    std::array<std::int32_t, outr5::kSlotRecordSize> record{};
    const state::LaGroupTable& t = p.laGroups;
    // The library gets the record's own tables, with no conversion between, and the address of
    // track 2 of view 1 as its row code, so this draws just what the two windows stored.
    outr5::DrawLa(&dc, rows.data(), 1, 0, 5, record.data(), 0, 0xFF, 400, 10, 0, 0, nullptr,
                  nullptr, t.UserBits, nullptr, nullptr, t.GrpBase, t.GrpWidth, t.GrpBit, nullptr,
                  nullptr, &p.views.RowCode[1][2], t.UserMnemBytes, rows.data(), nullptr, nullptr,
                  kLen, p.driver.LaStatus);
    EXPECT_EQ(texts.drawn, (std::vector<std::string>{"FIVE    "}));

    // The same bus in HEX prints the nibble's value.
    w.Combo1[0].SetListIndex(0);
    // The sink only appends: without this the "5" would follow the earlier "FIVE    ".
    texts.drawn.clear();
    outr5::DrawLa(&dc, rows.data(), 1, 0, 5, record.data(), 0, 0xFF, 400, 10, 0, 0, nullptr,
                  nullptr, t.UserBits, nullptr, nullptr, t.GrpBase, t.GrpWidth, t.GrpBit, nullptr,
                  nullptr, &p.views.RowCode[1][2], t.UserMnemBytes, rows.data(), nullptr, nullptr,
                  kLen, p.driver.LaStatus);
    EXPECT_EQ(texts.drawn, (std::vector<std::string>{"5"}));
}

TEST_F(GroupSetupWindow, RenameRewritesGroupTracksOfAllViewsAndTheTrackWindowsLists) {
    // The track window is open before the rename, so its lists must change while it is loaded.
    logic::munsTATETIMING_Click();
    logic::channel& tracks = logic::TrackWindow();
    p.views.Ch_D[1][2] = "typed"; // group track renamed in the track window
    p.views.RowCode[1][40] = 18;  // a group shown on a track from 30 on
    p.views.Ch_D[1][40] = "far";
    logic::state& w = Open();
    w.VScroll2.SetValue(18);
    w.Text1[0].SetText("Status");
    EXPECT_EQ(p.laGroups.GrpName[18], "Status");
    for (int v = 0; v < state::kMaxViews; ++v) {
        EXPECT_EQ(p.views.Ch_D[v][2], "Status") << v;
    }
    // Track 40 shows the same group but keeps its name: the rename does not reach it.
    EXPECT_EQ(p.views.Ch_D[1][40], "far");
    EXPECT_EQ(tracks.Combo6.List(18), "Status");
    EXPECT_EQ(tracks.Combo7.List(18), "Status");
    EXPECT_TRUE(dialogs.msgBoxes.empty());
}

TEST_F(GroupSetupWindow, NameOutsideTheCodePageIsRefusedWithAMessage) {
    logic::state& w = Open();
    w.VScroll2.SetValue(3);
    w.Text1[0].SetText("Bus \xE2\x86\x92"); // an arrow
    ASSERT_EQ(dialogs.msgBoxes.size(), 1u);
    // A refused name is put back from the record, in the field as well.
    EXPECT_EQ(w.Text1[0].Text(), "Binary");
    EXPECT_EQ(p.laGroups.GrpName[3], "Binary");
    w.Text1[0].SetText("Bus \xC2\xB5s"); // micro sign: in the code page
    EXPECT_EQ(p.laGroups.GrpName[3], "Bus \xC2\xB5s");
    EXPECT_EQ(dialogs.msgBoxes.size(), 1u);

    // The mnemonic field follows the same rule, and its byte form must stay as it was too.
    w.Text3.SetText("\xE4\xB8\xAD");
    EXPECT_EQ(dialogs.msgBoxes.size(), 2u);
    EXPECT_EQ(w.Text3.Text(), "/read");
    EXPECT_EQ(Bytes(0, 0), "/READ   ");
    EXPECT_EQ(p.ui.BusyFlag, 0);
}

TEST_F(GroupSetupWindow, LanesAreCleanedAndTheEntryMovesWithTheSelector) {
    logic::state& w = Open();
    w.VScroll1.SetValue(9);
    EXPECT_EQ(w.Label13.Caption(), "9");
    w.Text2[0].SetText("10a1");
    // A character that is not a valid lane digit becomes X; here the "a" does.
    EXPECT_EQ(w.Text2[0].Text(), "10X1");
    // The field covers the last eight of the 24 lanes, so the four characters typed follow the 16
    // before them, 20 in all.
    EXPECT_EQ(p.laGroups.UserPattern[0][9], "XXXXXXXXXXXXXXXX10X1");
    // An entry has 24 cells, so entry 9 starts at 216. The four characters take cells 7 down to 4,
    // with a 1 at both ends, and cell 3, for which nothing was typed, is 0.
    EXPECT_EQ(p.laGroups.UserBits[9 * 24 + 7], 49);
    EXPECT_EQ(p.laGroups.UserBits[9 * 24 + 4], 49);
    EXPECT_EQ(p.laGroups.UserBits[9 * 24 + 3], 0);
    EXPECT_EQ(p.ui.BusyFlag, 0);

    // Switching the table shows the entry there and stores nothing.
    w.Combo5.SetListIndex(2);
    EXPECT_EQ(w.Text2[0].Text(), "XXXXXXXX");
    EXPECT_EQ(p.laGroups.UserPattern[2][9], std::string(24, 'X'));
    EXPECT_EQ(p.laGroups.UserPattern[0][9], "XXXXXXXXXXXXXXXX10X1");
    // Moving the selector stores the lanes shown into the entry left, of the table now chosen.
    w.VScroll1.SetValue(10);
    // The lanes shown were table 2's, all X, so storing them there changes nothing and table 0
    // keeps its 10X1.
    EXPECT_EQ(p.laGroups.UserPattern[2][9], std::string(24, 'X'));
    EXPECT_EQ(p.laGroups.UserPattern[0][9], "XXXXXXXXXXXXXXXX10X1");
    EXPECT_EQ(w.Label13.Caption(), "10");
    EXPECT_EQ(p.laGroups.CurMnem, 10);
}

TEST_F(GroupSetupWindow, OkStartsTheNextOpeningAtGroupZeroAndRedraws) {
    logic::state& w = Open();
    w.VScroll2.SetValue(12);
    // Counted after the selector has moved, so that the difference is the button's redraw alone.
    const int redraws = Redraws();
    w.Command1.Click();
    EXPECT_EQ(p.laGroups.CurGroup[0], 0);
    EXPECT_EQ(Redraws(), redraws + 1);
    EXPECT_FALSE(w.Visible());
    // Qt carries out a deferred deletion from the event loop, which does not run here; the event
    // is sent by hand so that the window is gone before the next check and the reopening builds a
    // new one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(logic::GroupWindowIfLoaded(), nullptr);
    EXPECT_EQ(Open().VScroll2.Value(), 0);
}

TEST_F(GroupSetupWindow, RefreshListsThirtyTwoChannelsAndRedraws) {
    logic::state& w = Open();
    // Written straight into the record, so the open window's lists learn of it only through the
    // button.
    p.laGroups.LaChanName[2] = "CLK";
    w.Command2.Click();
    // The lists held eight channels on opening; now they hold 32, and a channel without a name of
    // its own shows as "Chan LA" and its number.
    EXPECT_EQ(w.Combo4[9].ListCount(), 32);
    EXPECT_EQ(w.Combo4[9].List(2), "CLK");
    EXPECT_EQ(w.Combo4[9].List(31), "Chan LA 31");
    EXPECT_EQ(Redraws(), 1);
}

} // namespace
