/*
 * Edits the logic analyzer's channel groups and USER tables directly in P().laGroups, with no
 * cancel step. munsTATE_Click opens the window on CurGroup[0]; then VScroll2 picks the group, and
 * Combo5 with VScroll1 picks the USER table and entry. Setting a control from code can run the
 * same handler as the user's input, so paths that must not store raise the busy flag, and the
 * guarded handlers return while Busy() holds. Text1_Change, Combo1_Click and VScroll1_Change have
 * no such guard, so VScroll2 and CurMnem must be right before they run.
 */
#include "app/logic/group_setup_window.h"

#include <array>
#include <string>

#include "app/logic/la_groups.h"
#include "app/logic/track_window.h"
#include "app/logic/user_patterns.h"
#include "app/logic/window_support.h"
#include "app/model/busy_scope.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/logic/logic_windows.h"
#include "app/views/channel_rows.h"
#include "toolkit/text/conversions.h"

namespace logic {

namespace {

constexpr double kWidth = 9120; // twips
constexpr double kHeight = 4836;
constexpr int kNameChars = 13;
constexpr int kMnemonicChars = 10;
constexpr int kLastGroup = ::state::kLaGroups - 1;
constexpr int kLastEntry = ::state::kUserEntries - 1;
constexpr int kFirstChannelTrack = 6; // RowCount - 6 is the last logic channel
constexpr int kRefreshedChannels = 32;

constexpr std::array<const char*, 8> kBases{"HEX",   "DEC",   "ASC",   "BIN",
                                            "USER0", "USER1", "USER2", "USER3"};
constexpr std::array<const char*, ::state::kUserTypes> kUserTables{"USER0", "USER1", "USER2",
                                                                   "USER3"};
constexpr std::array<const char*, kLanes> kLaneTips{"Word D7-D0(0,1,x)", "Word D15-D8(0,1,x)",
                                                    "Word D23-D16(0,1,x)"};

// Bit rows: four columns of eight.
constexpr double kBitTop = 1100;
constexpr double kBitRowStep = 330;
constexpr double kBitColumnStep = 2220;
constexpr int kBitsPerColumn = 8;

::state::ProgramState& P() {
    return ::state::Program();
}

// The highest channel number the lists offer, not a count: a RowCount of 37 gives 31, so a loop up
// to and including it adds 32 entries.
int LastChannel() {
    return P().views.RowCount - kFirstChannelTrack;
}

} // namespace

state::state()
    : tk::Form(tk::FormKind::Tool), Label2(*this, "Group"), Label3(*this, "Name"),
      Label4(*this, "Base"), Label5(*this, "Number"), Label9(*this, "0"),
      VScroll2(*this, Qt::Vertical), Label7(*this, "Channel combination"), Command1(*this, "OK"),
      Command2(*this, "Refresh screen"), Label11(*this, "Position"),
      Label10(*this, "bit23_____________________________bit0"), Label12(*this, "Mnemonic"),
      Combo5(*this), VScroll1(*this, Qt::Vertical), Label13(*this, "0"), Text3(*this, "Text3") {
    SetCaption("Group Setup");
    Move(0, 0, kWidth, kHeight);

    Label2.Move(120, 120, 900, 255);
    Label3.Move(1320, 120, 900, 255);
    Label4.Move(3120, 120, 900, 255);
    Label5.Move(4320, 120, 900, 255);
    Label1.Load(0, *this, "Group").Move(120, 440, 600, 255);
    Label9.Move(720, 440, 400, 255);
    VScroll2.Move(1020, 360, 255, 435);
    VScroll2.SetMax(kLastGroup);
    Text1.Load(0, *this, "Hexdecimal").Move(1320, 400, 1700, 315);
    Text1[0].SetMaxLength(kNameChars);
    Combo1.Load(0, *this).Move(3120, 400, 1100, 315);
    for (const char* base : kBases) {
        Combo1[0].AddItem(base);
    }
    Combo2.Load(0, *this).Move(4320, 400, 900, 315);
    Label7.Move(120, 840, 2400, 255);
    for (int b = 0; b < kBitRows; ++b) {
        // Bits run down a column before moving right: bit 10 is in column 10 / 8 = 1 and row 10 %
        // 8 = 2, so left is 120 + 2220 = 2340 and top is 1100 + 2 * 330 = 1760.
        const double left = 120 + (b / kBitsPerColumn) * kBitColumnStep;
        const double top = kBitTop + (b % kBitsPerColumn) * kBitRowStep;
        Label8.Load(b, *this, "Bit " + std::to_string(b)).Move(left, top + 30, 600, 255);
        Combo4.Load(b, *this).Move(left + 620, top, 1500, 315);
    }
    Command1.Move(7400, 100, 1500, 375);
    Command2.Move(7400, 520, 1500, 375);

    Label11.Move(120, 3800, 1000, 255);
    Label10.Move(2000, 3800, 3600, 255);
    Label12.Move(5700, 3800, 1200, 255);
    Combo5.Move(120, 4050, 1000, 315);
    for (const char* table : kUserTables) {
        Combo5.AddItem(table);
    }
    VScroll1.Move(1150, 3980, 255, 435);
    VScroll1.SetMax(kLastEntry);
    Label13.Move(1450, 4080, 450, 255);
    // The highest lane is placed leftmost, so the boxes read from bit 23 down to bit 0: lane 2
    // stands at 2000 and lane 0 at 2000 + 2 * 1200 = 4400.
    for (int k = kLanes - 1; k >= 0; --k) {
        tk::TextBox& lane = Text2.Load(k, *this, "XXXXXXXX");
        lane.Move(2000 + (kLanes - 1 - k) * 1200, 4050, 1150, 315);
        lane.SetMaxLength(kLaneChars);
        lane.SetFont(tk::FixedFont(9.6));
        lane.SetToolTipText(kLaneTips[k]);
    }
    Text3.Move(5700, 4050, 1600, 315);
    Text3.SetMaxLength(kMnemonicChars);

    VScroll2.Change = [this] { VScroll2_Change(); };
    Text1.Wire(&tk::TextBox::Change, [this](int i) { Text1_Change(i); });
    Combo1[0].Click = [this] { Combo1_Click(0); };
    Combo2[0].Click = [this] { Combo2_Click(0); };
    for (int b = 0; b < kBitRows; ++b) {
        Combo4[b].Click = [this, b] { Combo4_Click(b); };
    }
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Combo5.Click = [this] { Combo5_Click(); };
    VScroll1.Change = [this] { VScroll1_Change(); };
    Text2.Wire(&tk::TextBox::Change, [this](int k) { Text2_Change(k); });
    Text3.Change = [this] { Text3_Change(); };
}

// Reads the entry number back from the label, which VScroll1_Change keeps equal to CurMnem, so a
// handler that stores by it writes to the entry on screen.
int state::ShownEntry() const {
    return static_cast<int>(tk::Val(Label13.Caption()));
}

void state::ShowBitRows(int g) {
    // GrpWidth holds the highest bit number, not the number of bits: 7 shows rows 0 to 7, and 0
    // still shows one row.
    const int width = P().laGroups.GrpWidth[g];
    for (int b = 0; b < kBitRows; ++b) {
        const bool used = b <= width;
        if (used) {
            // Each group owns 32 consecutive places in GrpBit: group 2, bit 5 is 2 * 32 + 5 = 69.
            // Rows past the width are hidden without touching their places, so widening the group
            // again brings the former channels back.
            Combo4[b].SetListIndex(P().laGroups.GrpBit[g * 32 + b]);
        }
        Combo4[b].SetVisible(used);
        Label8[b].SetVisible(used);
    }
}

// VScroll2 must already stand at g: setting the name runs Text1_Change, which stores under the
// scroll bar's value. With another value there, this name would be written to a different group.
void state::ShowGroup(int g) {
    ShowBitRows(g);
    Text1[0].SetText(P().laGroups.GrpName[g]);
    Combo1[0].SetListIndex(P().laGroups.GrpBase[g]);
    Combo2[0].SetListIndex(P().laGroups.GrpWidth[g]);
}

// Callers keep the busy flag raised, because a SetText would otherwise run Text2_Change while
// other lanes still hold the previous entry's text, and store that mixture. A USER table must be
// selected.
void state::ShowUserEntry(int m) {
    const int t = UserTable();
    const std::string& pattern = P().laGroups.UserPattern[t][m];
    for (int k = 0; k < kLanes; ++k) {
        Text2[k].SetText(LaneOf(pattern, k));
    }
    Text3.SetText(P().laGroups.UserMnem[t][m]);
}

// ---- The group --------------------------------------------------------------------------------

void state::VScroll2_Change() {
    if (Busy()) {
        return;
    }
    const int g = VScroll2.Value();
    // CurGroup is moved before the rows are shown, since this path raises no busy flag and
    // Combo4_Click stores under CurGroup; a row selected first could write into the previous
    // group.
    P().laGroups.CurGroup[0] = g;
    Label9.SetCaption(std::to_string(g));
    ShowGroup(g);
}

void state::Text1_Change(int index) {
    tk::TextBox& box = Text1[index];
    const int g = VScroll2.Value();
    // A text that AcceptTyped turns down is not stored. Names set by ShowGroup pass through here
    // too.
    if (!AcceptTyped(box, P().laGroups.GrpName[g])) {
        return;
    }
    P().laGroups.GrpName[g] = box.Text();
    if (channel* tracks = TrackWindowIfLoaded(); tracks != nullptr && tracks->Visible()) {
        tracks->ListGroupNames();
    }
    RenameGroup(g, box.Text());
}

void state::Combo1_Click(int index) {
    if (Combo1[index].ListIndex() >= 0) {
        P().laGroups.GrpBase[VScroll2.Value()] = Combo1[index].ListIndex();
    }
}

void state::Combo2_Click(int index) {
    if (Busy() || Combo2[index].ListIndex() < 0) {
        return;
    }
    // Busy while ShowBitRows selects the channels, so Combo4_Click does not store them: CurGroup
    // is set to this group only afterwards.
    model::BusyScope busy(model::BusyScope::LowerAtEnd);
    const int g = VScroll2.Value();
    P().laGroups.GrpWidth[g] = Combo2[index].ListIndex();
    ShowBitRows(g);
    P().laGroups.CurGroup[0] = g;
}

void state::Combo4_Click(int b) {
    if (Busy() || Combo4[b].ListIndex() < 0) {
        return;
    }
    P().laGroups.GrpBit[P().laGroups.CurGroup[0] * 32 + b] = Combo4[b].ListIndex();
}

void state::Command1_Click() {
    if (Busy()) {
        return;
    }
    // The next opening then starts at group 0, because munsTATE_Click takes its group from here.
    P().laGroups.CurGroup[0] = 0;
    Unload();
    views::RefreshAllViews();
}

void state::Command2_Click() {
    views::LayoutChannelRows();
    for (int b = 0; b < kBitRows; ++b) {
        tk::ComboBox& list = Combo4[b];
        for (int n = 0; n < kRefreshedChannels; ++n) {
            // Names are replaced in place and appended only past the list's end: with 16 entries,
            // 0 to 15 are overwritten and 16 to 31 added. Entries from 32 up keep their text.
            if (n < list.ListCount()) {
                list.SetList(n, P().laGroups.LaChanName[n]);
            } else {
                list.AddItem(P().laGroups.LaChanName[n]);
            }
        }
    }
    views::RefreshAllViews();
}

// ---- The USER entry ---------------------------------------------------------------------------

void state::Combo5_Click() {
    if (Busy() || UserTable() < 0) {
        return;
    }
    model::BusyScope busy(model::BusyScope::LowerAtEnd);
    ShowUserEntry(ShownEntry());
}

void state::VScroll1_Change() {
    model::BusyScope busy(model::BusyScope::LowerAtEnd);
    ::state::LaGroupTable& groups = P().laGroups;
    const int t = UserTable();
    if (t >= 0) {
        // The lanes on screen are saved under the old CurMnem, so this must come before CurMnem
        // moves. Lane 2 goes first because the pattern string starts at bit 23. The mnemonic is
        // not saved here, as Text3_Change stores it while it is typed.
        groups.UserPattern[t][groups.CurMnem] = Text2[2].Text() + Text2[1].Text() + Text2[0].Text();
    }
    groups.CurMnem = VScroll1.Value();
    Label13.SetCaption(std::to_string(groups.CurMnem));
    if (t >= 0) {
        ShowUserEntry(groups.CurMnem);
    }
}

void state::NormalizeLaneText(int k) {
    if (Busy()) {
        return;
    }
    model::BusyScope busy(model::BusyScope::LowerAtEnd);
    // The qualified name reaches the free function; unqualified, it would find this method. The
    // busy flag keeps the SetText from running Text2_Change again.
    Text2[k].SetText(logic::NormalizeLaneText(Text2[k].Text()));
}

void state::Text2_Change(int k) {
    (void)k;
    const int t = UserTable();
    if (Busy() || t < 0) {
        return;
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        NormalizeLaneText(lane);
    }
    StoreUserPattern(P().laGroups, t, ShownEntry(),
                     Text2[2].Text() + Text2[1].Text() + Text2[0].Text());
}

void state::Text3_Change() {
    const int t = UserTable();
    if (Busy() || t < 0) {
        return;
    }
    const int m = ShownEntry();
    if (!StoreUserMnemonic(P().laGroups, t, m, Text3.Text())) {
        // Busy, so that a correction of the box does not come back here as typing.
        model::BusyScope busy(model::BusyScope::LowerAtEnd);
        AcceptTyped(Text3, P().laGroups.UserMnem[t][m]);
    }
}

// ---- Opening ----------------------------------------------------------------------------------

void munsTATE_Click() {
    if (state* old = GroupWindowIfLoaded(); old != nullptr) {
        old->Unload();
    }
    state& w = GroupWindow();
    {
        model::BusyScope busy(model::BusyScope::LowerAtEnd);
        ::state::LaGroupTable& groups = P().laGroups;
        w.Combo5.SetListIndex(0);
        w.VScroll2.SetValue(groups.CurGroup[0]);
        // VScroll2_Change returns while busy, so the label is set here by hand.
        w.Label9.SetCaption(std::to_string(groups.CurGroup[0]));
        groups.CurMnem = w.VScroll1.Value();

        // The lists are filled before ShowGroup, which selects by position and needs the entries
        // to be there.
        w.Combo2[0].Clear();
        for (int n = 0; n <= LastChannel(); ++n) {
            w.Combo2[0].AddItem(std::to_string(n));
        }
        for (int b = 0; b < kBitRows; ++b) {
            w.Combo4[b].Clear();
            for (int n = 0; n <= LastChannel(); ++n) {
                w.Combo4[b].AddItem(groups.LaChanName[n]);
            }
        }
        ShowSetupWindow(w);
        w.ShowGroup(groups.CurGroup[0]);
        // The name's handler lays out the channel rows, which lowers the flag; raised again,
        // showing the entry stores nothing, so the preset's printed bytes stay as they are.
        P().ui.BusyFlag = ::state::kBusy;
        w.ShowUserEntry(w.VScroll1.Value());
    }
}

} // namespace logic
