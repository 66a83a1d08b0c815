/*
 * Fills the shared program state with the logic-analyzer defaults: group bases, widths, bit maps
 * and names, the USER tables, the search defaults, and the tracks and state rows of each timing
 * view. The hardware model and channel mode choose between layouts held as constant tables.
 * InitLaGroupWidths resets every group to base 0 and a straight bit map, so it has to run before
 * InitLaGroupFormats, which reshapes some groups. SetLaChannelWidth comes after both, because it
 * copies group names into the head tracks and replaces state rows 0..7.
 */
#include "app/logic/la_groups.h"

#include <algorithm>
#include <array>

#include "app/views/channel_rows.h"
#include "ladriver/api/la_records.h"
#include "toolkit/text/conversions.h"

namespace logic {

namespace {

constexpr int kModelFourLogicChannels = 38; // the model with four logic channels
// Each row count is 5 plus the channel count: 5 + 32 = 37, 5 + 4 = 9, 5 + 8 = 13. With six head
// tracks in front, that is the number of the last channel track.
constexpr int kExpansionRowCount = 37;
constexpr int kFourChannelRowCount = 9;
constexpr int kEightChannelRowCount = 13;
// A width is the highest bit number, not a count: 31 stands for 32 bits.
constexpr int kExpansionWidth = 31;
constexpr int kFourChannelWidth = 3;
constexpr int kEightChannelWidth = 7;
constexpr int kChannelTracksFrom = 6;   // tracks 6..37 name the channels of board 1
constexpr int kBoardChannels = 32;      // channels per board in the track names
constexpr int kSecondBoardTracks = 38;  // tracks 38..69 name the channels of board 2
constexpr int kMaintainedEnables = 168; // ChanEnable 0..167
constexpr int kStateRowsDefault = 8;    // state rows 0..7 shown by the channel-mode defaults
constexpr int kHeadHeightStep = 2;      // 26-pixel head tracks
constexpr int kSearchPatternChars = 32;

// State rows 0..15 with the expansion board.
constexpr std::array<std::int32_t, state::kStateRowsShown> kExpansionStateGroups{
    1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 16, 17, 12, 13, 14, 15};
constexpr int kExpansionRowsShown = 12;
constexpr int kPlainRowsShown = 8;
constexpr int kPlainChannels = 8; // channels enabled without the expansion board

constexpr std::array<const char*, 20> kExpansionGroupNames{
    "Hex31-0",    "Dec31-0", "ASCII 31-0", "Binary31-0", "USER0",     "USER1",    "USER2",
    "USER3",      "Hex 7-0", "Hex 15-8",   "Hex 23-16",  "Hex 31-24", "Hex 15-0", "Dec 15-0",
    "ASCII 15-0", "Bin15-0", "Hex 7-0",    "Dec 7-0",    "ASCII 7-0", "Bin 7-0"};
constexpr std::array<const char*, kHeadTracks> kExpansionHeadTracks{
    "Hex31-0", "Dec31-0", "ASCII 31-0", "Binary31-0", "USER0", "USER1"};
constexpr std::array<const char*, kHeadTracks> kPlainHeadTracks{"Hex 7-0",   "Dec 7-0", "ASCII 7-0",
                                                                "Binary7-0", "USER0",   "USER1"};
constexpr std::array<const char*, 8> kPlainGroupNames{"Hexdecimal", "Decimal", "ASCII", "Binary",
                                                      "USER0",      "USER1",   "USER2", "USER3"};
// Groups 16..19 without the expansion board.
constexpr int kByteGroupsFrom = 16;
constexpr std::array<const char*, 4> kPlainByteGroupNames{"Hex 7-0", "Dec 7-0", "ASCII 7-0",
                                                          "Binary7-0"};

// Expansion layout: groups 8..11 are the channel bytes, 12..15 the low 16 channels, 16..19
// the low byte; groups 12..19 show HEX, DEC, ASC, BIN in turn.
constexpr int kChannelBytesFrom = 8;
constexpr int kLowWordFrom = 12;
constexpr int kByteWidth = 7;
constexpr int kWordWidth = 15;

// The four head groups per channel mode (LaStatus 25: 32, 16, 8 channels).
constexpr std::array<std::array<std::int32_t, 4>, 3> kHeadGroups{{
    {0, 1, 2, 3},
    {12, 13, 14, 15},
    {16, 17, 18, 19},
}};
constexpr std::array<int, 3> kEnabledChannels{32, 16, 8};

// The pattern text has bit 0 at its right end, while `bit` counts from 0 upwards, so "1XX" at the
// end goes with bit 2. `printed` is padded with blanks because it is copied by a fixed count, not
// up to its terminator.
struct UserPreset {
    int entry;
    const char* pattern;
    int bit;
    std::uint8_t code;
    const char* mnemonic;
    const char* printed;
};
constexpr std::array<UserPreset, 3> kUserPresets{{
    {0, "XXXXXXXXXXXXXXXXXXXXXXX0", 0, kBitZero, "/read", "/READ   "},
    {1, "XXXXXXXXXXXXXXXXXXXXXX0X", 1, kBitZero, "/WRITE", "/WRITE  "},
    {2, "XXXXXXXXXXXXXXXXXXXXX1XX", 2, kBitOne, "RESET", "RESET   "},
}};

// The bit map is one flat array with 32 entries per group, so group 9 starts at 288 and a width
// above 31 would spill into the next group. Entries above `width` keep their earlier values.
void SetGroup(state::LaGroupTable& t, int g, std::int32_t base, std::int32_t width) {
    t.GrpBase[g] = base;
    t.GrpWidth[g] = width;
    for (int b = 0; b <= width; ++b) {
        t.GrpBit[g * 32 + b] = b;
    }
}

std::string GroupNumberName(int g) {
    return "Group" + tk::Str(g);
}

void NameChannels(state::ProgramState& p) {
    for (int n = 0; n < state::kLaChannelNames; ++n) {
        p.laGroups.LaChanName[n] = DefaultChannelName(n);
    }
}

// Channel k gets track 6 + k and, with a second board, also track 38 + k: channel 5 is on tracks
// 11 and 43. Without a second board, tracks 38..69 are left as they were.
void NameTracks(state::ProgramState& p, const std::array<const char*, kHeadTracks>& head,
                bool secondBoard) {
    for (int v = 0; v < state::kMaxViews; ++v) {
        auto& names = p.views.Ch_D[v];
        for (int i = 0; i < kHeadTracks; ++i) {
            names[i] = head[i];
        }
        for (int k = 0; k < kBoardChannels; ++k) {
            names[kChannelTracksFrom + k] = DefaultChannelName(k);
            if (secondBoard) {
                names[kSecondBoardTracks + k] = "B2 Ch" + tk::Str(k);
            }
        }
    }
}

// The flag is inverted: 0 marks a shown row and 1 a hidden one.
void SetStateRows(state::LaGroupTable& t, int v, int shown) {
    for (int r = 0; r < static_cast<int>(t.StateOn[v].size()); ++r) {
        t.StateOn[v][r] = r < shown ? 0 : 1;
    }
}

void InitExpansionFormats(state::ProgramState& p) {
    state::LaGroupTable& t = p.laGroups;
    for (int v = 0; v < state::kMaxViews; ++v) {
        for (int r = 0; r < state::kStateRowsShown; ++r) {
            t.StateGroup[v][r] = kExpansionStateGroups[r];
        }
        SetStateRows(t, v, kExpansionRowsShown);
    }
    NameTracks(p, kExpansionHeadTracks, true);
    NameChannels(p);
    t.CurGroup[0] = 0;
    // All groups first get the full 32 bits at base 0; the loops below then overwrite the
    // exceptions, so they must stay after this one.
    for (int g = 0; g < state::kLaGroups; ++g) {
        SetGroup(t, g, 0, kExpansionWidth);
    }
    // For k = 2 this gives group 10 channels 16..23, group 14 the low 16 channels in base 2, and
    // group 18 the low byte in base 2.
    for (int k = 0; k < 4; ++k) {
        const int g = kChannelBytesFrom + k;
        SetGroup(t, g, 0, kByteWidth);
        // Replaces the straight map 0..7 that SetGroup has just written.
        for (int b = 0; b <= kByteWidth; ++b) {
            t.GrpBit[g * 32 + b] = 8 * k + b;
        }
        SetGroup(t, kLowWordFrom + k, k, kWordWidth);
        SetGroup(t, kByteGroupsFrom + k, k, kByteWidth);
    }
    for (int g = 0; g < 8; ++g) {
        t.GrpBase[g] = g;
    }
    for (int g = 0; g < state::kLaGroups; ++g) {
        t.GrpName[g] = g < static_cast<int>(kExpansionGroupNames.size()) ? kExpansionGroupNames[g]
                                                                         : GroupNumberName(g);
    }
}

// Sets no widths or bit maps, so those from InitLaGroupWidths stay in force. The bases of groups
// 16..19 are left to SetLaChannelWidth.
void InitPlainFormats(state::ProgramState& p) {
    state::LaGroupTable& t = p.laGroups;
    NameTracks(p, kPlainHeadTracks, false);
    NameChannels(p);
    for (int v = 0; v < state::kMaxViews; ++v) {
        for (int r = 0; r < state::kStateRowsShown; ++r) {
            t.StateGroup[v][r] = r;
        }
        SetStateRows(t, v, kPlainRowsShown);
    }
    t.CurGroup[0] = 0;
    for (int g = 0; g < static_cast<int>(kPlainGroupNames.size()); ++g) {
        t.GrpBase[g] = g;
    }
    for (int g = 0; g < state::kLaGroups; ++g) {
        t.GrpName[g] = g < static_cast<int>(kPlainGroupNames.size()) ? kPlainGroupNames[g]
                                                                     : GroupNumberName(g);
    }
    // Must follow the loop above, which has already given groups 16..19 numbered names.
    for (int k = 0; k < 4; ++k) {
        t.GrpName[kByteGroupsFrom + k] = kPlainByteGroupNames[k];
    }
}

// The tests go by priority: `onechannel` forces 8 channels even when Mode32ch is 1, and Mode32ch
// outranks laJ313mode. The result also indexes kHeadGroups and kEnabledChannels, so the mode codes
// must match the order of those tables.
std::uint8_t ChannelMode(const state::ProgramState& p) {
    if (p.acquisition.onechannel == 1) {
        return laj818::kMode8Channels;
    }
    if (p.model.Mode32ch == 1) {
        return laj818::kMode32Channels;
    }
    return p.model.laJ313mode == 1 ? laj818::kMode16Channels : laj818::kMode8Channels;
}

} // namespace

std::string DefaultChannelName(int channel) {
    return "Chan LA" + tk::Str(channel);
}

void InitLaGroupWidths() {
    state::ProgramState& p = state::Program();
    int width = kEightChannelWidth;
    p.views.RowCount = kEightChannelRowCount;
    // The expansion board is tested first, so a four-channel model that has it still gets 32-bit
    // groups.
    if (p.model.laJ313mode == 1) {
        width = kExpansionWidth;
        p.views.RowCount = kExpansionRowCount;
    } else if (p.model.ModelCode == kModelFourLogicChannels) {
        width = kFourChannelWidth;
        p.views.RowCount = kFourChannelRowCount;
    }
    for (int g = 0; g < state::kLaGroups; ++g) {
        SetGroup(p.laGroups, g, 0, width);
    }
}

void InitUserTables() {
    state::LaGroupTable& t = state::Program().laGroups;
    for (int table = 0; table < state::kUserTypes; ++table) {
        for (int m = 0; m < state::kUserEntries; ++m) {
            t.UserPattern[table][m] = std::string(state::kUserPatternChars, 'X');
            t.UserMnem[table][m].clear();
        }
    }
    // The byte forms start out empty throughout; only the preset entries are written below. Empty
    // (255) is distinct from don't care (0), so a preset entry has all its bits set to something
    // other than 255.
    t.UserBits.fill(kBitEmpty);
    t.UserMnemBytes.fill(kBlank);
    for (const UserPreset& u : kUserPresets) {
        t.UserPattern[kUserTable0][u.entry] = u.pattern;
        t.UserMnem[kUserTable0][u.entry] = u.mnemonic;
        // There is no table offset here, so the presets land at the start of the array. With 24
        // bits per entry, entry 2 starts at 48 and its required 1 is at index 50.
        const int bits = u.entry * state::kUserPatternChars;
        for (int b = 0; b < state::kUserPatternChars; ++b) {
            t.UserBits[bits + b] = b == u.bit ? u.code : kBitAny;
        }
        for (int k = 0; k < state::kUserMnemChars; ++k) {
            t.UserMnemBytes[u.entry * state::kUserMnemChars + k] =
                static_cast<std::uint8_t>(u.printed[k]);
        }
    }
}

void InitLaGroupFormats() {
    state::ProgramState& p = state::Program();
    state::SearchState& s = p.search;
    s.SearchText[0] = std::string(kSearchPatternChars, 'X');
    for (int i = 0; i < 4; ++i) {
        // The four search fields take groups 8..11, which the expansion layout maps to the four
        // channel bytes.
        s.SearchGroup[i] = static_cast<std::uint8_t>(kChannelBytesFrom + i);
        s.SearchEdit[i] = "XX";
    }
    s.SearchRadix[0] = 0;
    if (p.model.laJ313mode != 0) {
        InitExpansionFormats(p);
    } else {
        InitPlainFormats(p);
    }
}

void SetLaChannelWidth() {
    state::ProgramState& p = state::Program();
    state::LaGroupTable& t = p.laGroups;
    const std::uint8_t mode = ChannelMode(p);
    p.driver.LaStatus[laj818::kStaChannelMode] = mode;

    // Clearing comes first, so that a change from 32 to 8 channels does not leave channels 8..31
    // enabled.
    std::fill_n(t.ChanEnable.begin(), kMaintainedEnables, std::uint8_t{0});
    // Without the expansion board the count stays at 8 whatever the mode; the mode then only
    // selects the head groups.
    const int enabled = p.model.laJ313mode == 1 ? kEnabledChannels[mode] : kPlainChannels;
    std::fill_n(t.ChanEnable.begin(), enabled, std::uint8_t{1});
    if (p.model.laJ313mode != 1) {
        for (int k = 0; k < 4; ++k) {
            t.GrpBase[kByteGroupsFrom + k] = k;
        }
    }

    const auto& head = kHeadGroups[mode];
    // In 16-channel mode tracks 0..5 show groups 12, 13, 14, 15, 4 and 5; the last two are the
    // same in each mode.
    const std::array<std::int32_t, kHeadTracks> headCodes{head[0], head[1], head[2], head[3], 4, 5};
    for (int v = 0; v < state::kMaxViews; ++v) {
        for (int i = 0; i < kHeadTracks; ++i) {
            // The track holds its own copy of the name, so the group names must be filled in
            // before this runs.
            p.views.Ch_D[v][i] = t.GrpName[headCodes[i]];
        }
        for (int r = 0; r < kStateRowsDefault; ++r) {
            // Rows 0..3 follow the channel mode and rows 4..7 show groups 4..7. Rows from 8 up
            // keep their group but are hidden by the call below.
            t.StateGroup[v][r] = r < 4 ? head[r] : r;
        }
        SetStateRows(t, v, kStateRowsDefault);
        for (int i = 0; i < state::kMaxTracks; ++i) {
            const bool headTrack = i < kHeadTracks;
            // A channel track is coded as 30 plus its channel: track 10 gets 30 + (10 - 6) = 34,
            // channel 4.
            p.views.RowCode[v][i] = static_cast<std::uint8_t>(
                headTrack ? headCodes[i] : kGroupTracks + (i - kChannelTracksFrom));
            p.views.RowHeight[v][i] = headTrack ? kHeadHeightStep : 0;
            p.views.RowHidden[v][i] = 0;
        }
    }
}

// Tracks hold copies of group names, so changing the table alone would leave the old name in the
// views.
void RenameGroup(int g, const std::string& name) {
    state::ProgramState& p = state::Program();
    p.laGroups.GrpName[g] = name;
    for (int v = 0; v < state::kMaxViews; ++v) {
        for (int i = 0; i < kGroupTracks; ++i) {
            const int code = p.views.RowCode[v][i];
            // A code from 30 up is a channel and no index into the group names; such tracks keep
            // their own name.
            if (IsGroupCode(code)) {
                p.views.Ch_D[v][i] = p.laGroups.GrpName[code];
            }
        }
    }
    // Runs once, after the names are stored, because the layout carries them to the views.
    views::LayoutChannelRows();
}

} // namespace logic
