// Cursor readouts as text, the state listing's cell texts and the Parameters window's pair
// colours.

#include <gtest/gtest.h>

#include "app/views/cursor_readouts.h"
#include "app/views/paint_values.h"
#include "app/views/pair_colors.h"
#include "tests/app/views/views_fixture.h"

namespace {

// In time units the distance is (x1 - x2) * PeriodPs picoseconds, scaled to a fitting unit: 3
// samples of 50000 ps are 150000 ps, "150.nS", and 1500 samples of 1e6 ps are 1.5e9 ps, "1.5mS".
// The minus sign appears unless x1 is the greater, so equal cursors read "-0.pS", and -50 ps gets
// a 0 after its sign. A distance beyond the last band yields no text.
TEST(CursorDeltaText, TimeSamplesAndFrequency) {
    state::ResetProgram();
    state::ProgramState& p = state::Program();
    struct Case {
        double periodPs;
        double x1, x2;
        views::DisplayUnits units;
        const char* expected; // nullptr: the caption stays
    };
    const views::DisplayUnits time{true, false, false};
    const views::DisplayUnits samples{false, true, false};
    const Case cases[] = {
        {50000, 3, 0, time, "150.nS"},
        {50000, 0, 3, time, "-150.nS"},
        {50000, 7, 7, time, "-0.pS"},
        {50, 1, 0, time, "50.pS"},
        {50, 0, 1, time, "-050.pS"},
        {1e6, 1500, 0, time, "1.5mS"},
        {1e12, 2, 0, time, "2.S"},
        {1e12, 2e6, 0, time, "2000000S"},
        {1e12, 1e9, 0, time, nullptr}, // 1e21 ps: no band
        {50000, 3, 10, samples, "-7"},
        {50000, 3, 10, {true, true, false}, "-7"}, // the last checked unit wins
        {50000, 5, 5, {false, false, true}, "----"},
    };
    for (const Case& c : cases) {
        // The period is read from the program state and not passed in, so it must be set before
        // the call.
        p.timebase.PeriodPs = c.periodPs;
        const auto text = views::CursorDeltaText(c.x1, c.x2, c.units);
        if (c.expected == nullptr) {
            EXPECT_FALSE(text.has_value());
        } else {
            EXPECT_EQ(text.value_or("<none>"), c.expected) << c.x1 << " " << c.x2;
        }
    }
}

class ReadoutsTest : public ViewsTest {};

// The first three items of a cursor record are A, B and T. Label17 shows A - B, Label18 A - T and
// Label19 B - T: view 0 holds 10, 0 and 4, which gives 10 and 6, and view 1 gives 0 - 4 = -4.
TEST_F(ReadoutsTest, EveryOpenViewGetsItsDistancesAndDelayModeShiftsT) {
    MakeViews(3, 3, 2); // views 0 and 1 open, 2 closed
    p.timebase.PeriodPs = 1000;
    for (int v = 0; v < 3; ++v) {
        p.cursors.Cursor[static_cast<std::size_t>(v)] = {10 * (v + 1), 0, 4, 0, 0, 0, 0, 400, 0};
        View(v).Label17.SetCaption("old");
    }
    Main().displaysample.SetChecked(true);
    Main().displaytime.SetChecked(false);
    views::RefreshCursorReadouts();
    EXPECT_EQ(View(0).Label17.Caption(), "10");
    EXPECT_EQ(View(0).Label18.Caption(), "6");
    EXPECT_EQ(View(1).Label19.Caption(), "-4");
    EXPECT_EQ(View(2).Label17.Caption(), "old");
    // Trigger delay: T = 400 - 1000 - 256 - 60 = -916.
    p.acquisition.tridelay = 1;
    p.acquisition.DelayBase = 60;
    Quietly([&] { View(0).HScroll7.SetMax(1000); });
    // With A at 0, Label18 shows 0 - (-916) = 916. The stored T of 4 would give -4, so the check
    // proves that delay mode works T out anew.
    p.cursors.Cursor[0][state::kCursorA] = 0;
    views::RefreshCursorReadouts();
    EXPECT_EQ(View(0).Label18.Caption(), "916");
}

// Page 1 selects boxes 2 and 3 of the current view, that is 2 * ChPair and the one after it. Each
// box passes its text to one of the Label3 captions and its colour to one of two groups of
// controls.
TEST_F(ReadoutsTest, PairColorsFollowTheCurrentView) {
    MakeViews(2, 1, 2);
    View(1).Text17[2].SetText("A3");
    View(1).Text17[3].SetText("A4");
    View(1).Text17[2].SetForeColor(0x00FF00);
    View(1).Text17[3].SetForeColor(0xFFFF00);
    p.views.WinIdx = 1;
    p.channels.ChPair = 1;
    int pageChanges = 0;
    // The maximum is raised before the handler is attached, so the count holds only changes that
    // come from ShowPairColors.
    F2().HScroll1.SetMax(3);
    F2().HScroll1.Change = [&] { ++pageChanges; };
    views::ShowPairColors();
    EXPECT_EQ(F2().Label3[0].Caption(), "A3");
    EXPECT_EQ(F2().Label3[1].Caption(), "A4");
    for (tk::Control* c :
         {static_cast<tk::Control*>(&F2().Label9), static_cast<tk::Control*>(&F2().Combo8),
          static_cast<tk::Control*>(&F2().Combo10[3]), static_cast<tk::Control*>(&F2().Combo11)}) {
        EXPECT_EQ(c->ForeColor(), 0x00FF00u);
    }
    for (tk::Control* c :
         {static_cast<tk::Control*>(&F2().Label17), static_cast<tk::Control*>(&F2().Combo13),
          static_cast<tk::Control*>(&F2().Combo16[0])}) {
        EXPECT_EQ(c->ForeColor(), 0xFFFF00u);
    }
    EXPECT_EQ(pageChanges, 1);
    // The page bar already stands at page 1, so a second call must not raise Change again.
    views::ShowPairColors();
    EXPECT_EQ(pageChanges, 1);
    // A page outside 0..3 only moves the page bar.
    p.channels.ChPair = 7;
    F2().Label3[0].SetCaption("kept");
    views::ShowPairColors();
    EXPECT_EQ(F2().Label3[0].Caption(), "kept");
}

TEST(StateListing, CellTextsAndColumns) {
    state::ResetProgram();
    state::LaGroupTable& g = state::Program().laGroups;
    auto setBytes = [&](int r, int group, std::array<std::uint8_t, 4> bytes) {
        for (std::size_t b = 0; b < 4; ++b) {
            // A row of StateVal takes 120 bytes, 30 groups of 4, so row 4, group 3 starts at byte
            // 492.
            g.StateVal[static_cast<std::size_t>(r * 120 + group * 4) + b] = bytes[b];
        }
    };
    struct Case {
        int base, width;
        std::array<std::uint8_t, 4> bytes;
        std::int32_t map;
        const char* expected;
    };
    // The width is the number of bits less one: 7 means one byte, 15 two and 31 four, and bytes
    // past it are ignored. The first byte is the most significant, so {1, 1} in decimal is 256 + 1
    // = 257. In base 2 the bytes are characters and 19 leaves nothing in the text. Base 4 looks up
    // a mnemonic by the map value, where 1000 and -1 give an empty cell.
    const Case cases[] = {
        {0, 7, {0x0A, 0xFF, 0, 0}, 0, "0A"},
        {0, 31, {0x0A, 0x0B, 0x0C, 0xD0}, 0, "0A0B0CD0"},
        {1, 31, {255, 255, 255, 255}, 0, " 4294967295"},
        {1, 15, {1, 1, 9, 9}, 0, " 257"},
        {2, 15, {19, 'A', 0, 0}, 0, "A"},
        {4, 7, {0, 0, 0, 0}, 1000, ""},
        {4, 7, {0, 0, 0, 0}, 2, "MNEM"},
        {4, 7, {0, 0, 0, 0}, -1, ""},
    };
    g.UserMnem[0][2] = "MNEM";
    for (const Case& c : cases) {
        g.GrpBase[3] = c.base;
        g.GrpWidth[3] = c.width;
        setBytes(4, 3, c.bytes);
        g.StateGrpMap[4 * 30 + 3] = c.map;
        EXPECT_EQ(views::StateCellText(g, 4, 3), c.expected) << c.base << " " << c.width;
    }
    // BIN: most significant first; a width past the table reads 32 characters.
    g.GrpBase[3] = 3;
    g.GrpWidth[3] = 3;
    for (int b = 0; b < 32; ++b) {
        // Each group has 32 characters and each row 960. Bit 0 is the '1', and it comes last in
        // "0001".
        g.StateBitText[static_cast<std::size_t>(4 * 960 + 3 * 32 + b)] = b == 0 ? '1' : '0';
    }
    EXPECT_EQ(views::StateCellText(g, 4, 3), "0001");
    g.GrpWidth[3] = 40;
    EXPECT_EQ(views::StateCellText(g, 4, 3).size(), 32u);
    // Columns: a hidden column takes no room, a wide BIN group its width + 7.
    g.GrpWidth[3] = 15;
    // Column 0 shows group 1 and is hidden by its StateOn entry of 1, so column 1 starts at 17 as
    // well. That column shows group 3, binary with width 15, and takes 15 + 7 = 22.
    g.StateGroup[0] = {1, 3, 2};
    g.StateOn[0][0] = 1;
    const auto x = views::StateColumnTabs(g, 0);
    EXPECT_EQ(x[0], 17);
    EXPECT_EQ(x[1], 17);
    EXPECT_EQ(x[2], 17 + 22);
    EXPECT_EQ(x[3], 17 + 22 + 12);
}

TEST(DataDrawWidth, MarginClampAndZoom) {
    struct Case {
        double px;
        int recLen, start, depth, visW, expected;
    };
    // The two uncapped rows agree with 100 samples held back and 2 pixels taken off: (2048 - 1900
    // - 100) * 1 - 2 = 46 and (2048 - 1000 - 100) * 0.5 - 2 = 472. The result stays between 1 and
    // visW. Depth 9 holds back more: 348 remaining samples still give 1.
    const Case cases[] = {
        {1, 2048, 0, 7, 800, 800},  {1, 2048, 1900, 7, 800, 46}, {1, 2048, 1990, 7, 800, 1},
        {1, 2048, 1700, 9, 800, 1}, {20, 2048, 2000, 7, 800, 1}, {0.5, 2048, 1000, 7, 800, 472},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(views::DataDrawWidth(c.px, c.recLen, c.start, static_cast<std::uint8_t>(c.depth),
                                       c.visW),
                  c.expected)
            << c.px << " " << c.start;
    }
    // The first two calls pass the opposite of the expected result, so handing back the second
    // argument would fail.
    EXPECT_EQ(views::DotFlagFor(1, 255), 0);
    EXPECT_EQ(views::DotFlagFor(2, 0), 255);
    EXPECT_EQ(views::DotFlagFor(3, 0), 0);
}

} // namespace
