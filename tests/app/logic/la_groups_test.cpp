// The group table's defaults for each channel width and with the expansion board, the default
// tracks of every view, the USER presets and the group rename.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/logic/la_groups.h"
#include "app/model/state/program_state.h"
#include "ladriver/api/la_records.h"

namespace {

// The first four numbers are inputs written into the program state before the set-up calls;
// everything from channelMode on is what those calls must leave there. The cases are filled by
// position, so a new member needs a value at the same place in each of them.
struct WidthCase {
    const char* name;
    int model;
    int expansion;
    int mode32;
    int oneChannel;
    int channelMode;         // LaStatus 25
    int enabled;             // ChanEnable 0..enabled-1 set, the rest of 0..167 clear
    std::array<int, 4> head; // head groups of tracks 0..3 and state rows 0..3
    int rowCount;
    int width;          // GrpWidth of a group the formats leave alone (25)
    const char* track0; // name of track 0
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WidthCase. A failing case is then reported by its name instead of as raw bytes.
void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.name;
}

class ChannelWidth : public testing::TestWithParam<WidthCase> {
  protected:
    // The state behind p is shared by the whole program, so what one case writes would otherwise
    // reach the next.
    void SetUp() override { state::ResetProgram(); }
    state::ProgramState& p = state::Program();
};

TEST_P(ChannelWidth, ModeEnabledChannelsHeadGroupsAndTracks) {
    const WidthCase& c = GetParam();
    p.model.ModelCode = static_cast<std::uint8_t>(c.model);
    p.model.laJ313mode = c.expansion;
    p.model.Mode32ch = static_cast<std::uint8_t>(c.mode32);
    p.acquisition.onechannel = c.oneChannel;
    // Leftovers of an earlier mode must not survive.
    p.laGroups.ChanEnable.fill(1);
    p.views.RowHidden[3][40] = 1;

    // The channel width comes last because it overwrites part of what the formats set: after
    // InitLaGroupFormats alone, state rows 0..3 of an expansion set-up hold groups 1, 0, 3, 2, and
    // the head groups appear only after SetLaChannelWidth.
    logic::InitLaGroupWidths();
    logic::InitLaGroupFormats();
    logic::InitUserTables();
    logic::SetLaChannelWidth();

    EXPECT_EQ(p.driver.LaStatus[laj818::kStaChannelMode], c.channelMode);
    // All the flags were set beforehand, so this checks the clearing too: Plain8 must end with
    // 0..7 set and 8..167 clear.
    for (int n = 0; n < 168; ++n) {
        EXPECT_EQ(p.laGroups.ChanEnable[n], n < c.enabled ? 1 : 0) << "channel " << n;
    }
    EXPECT_EQ(p.views.RowCount, c.rowCount);
    // A width is the offset of the group's last bit, one less than its number of bits: 7 means
    // eight bits, 31 means thirty-two.
    EXPECT_EQ(p.laGroups.GrpWidth[25], c.width);
    for (int v = 0; v < state::kMaxViews; ++v) {
        SCOPED_TRACE("view " + std::to_string(v));
        // Only the first four codes depend on the channel width. Expansion16, for example, gives
        // 12, 13, 14, 15, 4, 5 in every view.
        const std::array<int, 6> codes{c.head[0], c.head[1], c.head[2], c.head[3], 4, 5};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(p.views.RowCode[v][i], codes[i]);
            EXPECT_EQ(p.views.RowHeight[v][i], 2);
            EXPECT_EQ(p.views.Ch_D[v][i], p.laGroups.GrpName[codes[i]]);
            EXPECT_EQ(p.laGroups.StateGroup[v][i], codes[i]);
        }
        EXPECT_EQ(p.laGroups.StateGroup[v][6], 6);
        EXPECT_EQ(p.laGroups.StateGroup[v][7], 7);
        for (int i = 6; i < state::kMaxTracks; ++i) {
            // Codes from 30 on stand for single channels instead of groups. Track 6 has code 30
            // and shows channel 0; track 37 has code 61 and shows channel 31. These tracks start
            // with height 0.
            EXPECT_EQ(p.views.RowCode[v][i], 30 + i - 6) << "track " << i;
            EXPECT_EQ(p.views.RowHeight[v][i], 0);
            EXPECT_EQ(p.views.RowHidden[v][i], 0);
        }
        for (int r = 0; r < 30; ++r) {
            EXPECT_EQ(p.laGroups.StateOn[v][r], r < 8 ? 0 : 1) << "state row " << r;
        }
        EXPECT_EQ(p.views.Ch_D[v][6], "Chan LA 0");
        EXPECT_EQ(p.views.Ch_D[v][37], "Chan LA 31");
    }
    // The loop compares track names only with the group table, so a wrong name in both places
    // would pass there. The literal text here catches that.
    EXPECT_EQ(p.views.Ch_D[0][0], c.track0);
}

INSTANTIATE_TEST_SUITE_P(
    LaGroupDefaults, ChannelWidth,
    testing::Values(
        WidthCase{"Plain8", 44, 0, 0, 0, 2, 8, {16, 17, 18, 19}, 13, 7, "Hex 7-0"},
        // 32 channels chosen without the expansion: mode 0, head groups 0..3, only 8 channels.
        WidthCase{"Plain32Chosen", 44, 0, 1, 0, 0, 8, {0, 1, 2, 3}, 13, 7, "Hexdecimal"},
        WidthCase{"Model38", 38, 0, 0, 0, 2, 8, {16, 17, 18, 19}, 9, 3, "Hex 7-0"},
        WidthCase{"Expansion16", 44, 1, 0, 0, 1, 16, {12, 13, 14, 15}, 37, 31, "Hex 15-0"},
        WidthCase{"Expansion32", 44, 1, 1, 0, 0, 32, {0, 1, 2, 3}, 37, 31, "Hex31-0"},
        // One-channel mode wins over the 32-channel choice.
        WidthCase{"ExpansionOneChannel", 44, 1, 1, 1, 2, 8, {16, 17, 18, 19}, 37, 31, "Hex 7-0"}),
    [](const testing::TestParamInfo<WidthCase>& info) { return info.param.name; });

// Sets the model but no expansion. A test that wants the expansion must set laJ313mode before the
// set-up calls, which choose names and bases by it.
class LaGroupFormats : public testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        p.model.ModelCode = 44;
    }
    state::ProgramState& p = state::Program();
};

// SetLaChannelWidth is left out on purpose of the checks below: the state rows seen here are those
// the formats alone produce, with 1, 0, 3, 2 in front and StateOn 0 up to row 11 instead of row 7.
TEST_F(LaGroupFormats, ExpansionGroupsNamesAndSecondBoardTracks) {
    p.model.laJ313mode = 1;
    logic::InitLaGroupWidths();
    logic::InitLaGroupFormats();
    const state::LaGroupTable& t = p.laGroups;
    struct Group {
        int g;
        int base;
        int width;
        int bit0;
        const char* name;
    };
    const Group groups[] = {
        {0, 0, 31, 0, "Hex31-0"},    {7, 7, 31, 0, "USER3"},     {9, 0, 7, 8, "Hex 15-8"},
        {11, 0, 7, 24, "Hex 31-24"}, {13, 1, 15, 0, "Dec 15-0"}, {15, 3, 15, 0, "Bin15-0"},
        {18, 2, 7, 0, "ASCII 7-0"},  {20, 0, 31, 0, "Group 20"}, {29, 0, 31, 0, "Group 29"}};
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(t.GrpBase[g.g], g.base);
        EXPECT_EQ(t.GrpWidth[g.g], g.width);
        // GrpBit is one flat array with 32 entries per group. Group 11 starts at 352 with bit 24,
        // and its last used entry, 352 + 7, holds bit 31.
        EXPECT_EQ(t.GrpBit[g.g * 32], g.bit0);
        EXPECT_EQ(t.GrpBit[g.g * 32 + g.width], g.bit0 + g.width);
        EXPECT_EQ(t.GrpName[g.g], g.name);
    }
    EXPECT_EQ(p.views.Ch_D[9][38], "B2 Ch 0");
    EXPECT_EQ(p.views.Ch_D[9][69], "B2 Ch 31");
    EXPECT_EQ(t.LaChanName[0], "Chan LA 0");
    EXPECT_EQ(t.LaChanName[159], "Chan LA 159");
    const std::array<int, 16> rows{1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 16, 17, 12, 13, 14, 15};
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(t.StateGroup[4][r], rows[r]);
        EXPECT_EQ(t.StateOn[4][r], r < 12 ? 0 : 1);
    }
    EXPECT_EQ(p.search.SearchText[0], std::string(32, 'X'));
    EXPECT_EQ(p.search.SearchGroup[3], 11);
    EXPECT_EQ(p.search.SearchEdit[0], "XX");
}

// Running the formats a second time must not cost the user a changed width or bit assignment,
// while names, bases and state rows go back to their defaults.
TEST_F(LaGroupFormats, PlainFormatsAgainKeepTheUsersWidthsAndResetNamesAndBases) {
    logic::InitLaGroupWidths();
    logic::InitLaGroupFormats();
    EXPECT_EQ(p.laGroups.GrpName[0], "Hexdecimal");
    EXPECT_EQ(p.laGroups.GrpName[17], "Dec 7-0");
    EXPECT_EQ(p.laGroups.GrpName[21], "Group 21");
    EXPECT_EQ(p.laGroups.GrpBase[5], 5);
    EXPECT_EQ(p.laGroups.GrpBase[16], 0);

    p.laGroups.GrpWidth[2] = 3;
    p.laGroups.GrpBit[2 * 32 + 1] = 6;
    p.laGroups.GrpName[0] = "Address";
    p.laGroups.GrpBase[0] = 3;
    p.laGroups.StateGroup[1][0] = 22;
    logic::InitLaGroupFormats();
    EXPECT_EQ(p.laGroups.GrpWidth[2], 3);
    EXPECT_EQ(p.laGroups.GrpBit[2 * 32 + 1], 6);
    EXPECT_EQ(p.laGroups.GrpName[0], "Hexdecimal");
    EXPECT_EQ(p.laGroups.GrpBase[0], 0);
    EXPECT_EQ(p.laGroups.StateGroup[1][0], 0);
}

TEST_F(LaGroupFormats, UserTablesStartEmptyWithThreePresetsOfUser0) {
    p.laGroups.UserMnem[2][9] = "old";
    logic::InitUserTables();
    const state::LaGroupTable& t = p.laGroups;
    // The tables lie one after another with 256 entries each and 8 bytes per entry, so entry 255
    // of table 3 covers bytes 8184..8191. The text is padded with spaces and has no terminator.
    auto bytes = [&](int table, int m) {
        return std::string(t.UserMnemBytes.begin() + (table * 256 + m) * 8,
                           t.UserMnemBytes.begin() + (table * 256 + m) * 8 + 8);
    };
    // Each entry has 24 codes, counted from the right end of its pattern text: the 1 before the
    // last two X of preset 2 is code 2. 48 and 49 are the characters 0 and 1.
    auto code = [&](int table, int m, int b) { return t.UserBits[(table * 256 + m) * 24 + b]; };
    EXPECT_EQ(t.UserMnem[0][0], "/read");
    EXPECT_EQ(bytes(0, 0), "/READ   ");
    EXPECT_EQ(bytes(0, 1), "/WRITE  ");
    EXPECT_EQ(bytes(0, 2), "RESET   ");
    EXPECT_EQ(code(0, 0, 0), 48);
    EXPECT_EQ(code(0, 0, 1), 0);
    EXPECT_EQ(code(0, 1, 1), 48);
    EXPECT_EQ(code(0, 2, 2), 49);
    EXPECT_EQ(code(0, 2, 23), 0);
    EXPECT_EQ(t.UserPattern[0][2], "XXXXXXXXXXXXXXXXXXXXX1XX");
    // An entry without a preset holds 255 throughout, which differs from the 0 that a preset
    // stores for an X.
    EXPECT_EQ(code(0, 3, 0), 255);
    EXPECT_EQ(code(3, 255, 23), 255);
    EXPECT_EQ(t.UserMnem[2][9], "");
    EXPECT_EQ(bytes(3, 255), "        ");
    EXPECT_EQ(t.UserPattern[3][255], std::string(24, 'X'));
}

TEST_F(LaGroupFormats, RenameReachesGroupTracksOfEveryViewOnly) {
    logic::InitLaGroupWidths();
    logic::InitLaGroupFormats();
    logic::SetLaChannelWidth();
    // View 2: track 3 renamed by hand, track 7 made a group track, track 31 shows group 0.
    p.views.Ch_D[2][3] = "mine";
    // Code 20 is below 30, so track 7 now counts as a group track and must follow the rename.
    p.views.RowCode[2][7] = 20;
    p.views.RowCode[2][35] = 20;
    p.views.Ch_D[2][35] = "beyond";

    logic::RenameGroup(20, "Address");
    EXPECT_EQ(p.laGroups.GrpName[20], "Address");
    EXPECT_EQ(p.views.Ch_D[2][7], "Address");
    // Track 3 shows group 19, not 20, yet loses its name "mine": a rename writes the table's names
    // again into the group tracks, so names given by hand there do not last.
    EXPECT_EQ(p.views.Ch_D[2][3], p.laGroups.GrpName[19]);
    EXPECT_EQ(p.views.Ch_D[2][35], "beyond"); // tracks from 30 keep their names
    EXPECT_EQ(p.views.Ch_D[2][8], "Chan LA 2");
}

} // namespace
