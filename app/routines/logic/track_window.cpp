/*
 * Edits names, groups, display states and heights of the logic rows, one view at a time, straight
 * in the program state. The position is held by the selectors: the view and channel are copied to
 * EditView and EditChan, while the state row and the track are read from their scroll bars when a
 * handler runs. Moving a selector loads the edit boxes, and a change in a box is written to the
 * entry the selectors point at. Loading a box can run the same handler as a user's edit, so
 * BusyFlag tells the two apart.
 */
#include "app/logic/track_window.h"

#include <array>
#include <string>

#include "app/logic/group_setup_window.h"
#include "app/logic/la_groups.h"
#include "app/logic/window_support.h"
#include "app/model/busy_scope.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/logic/logic_windows.h"
#include "app/views/channel_rows.h"
#include "toolkit/text/conversions.h"

namespace logic {

namespace {

constexpr double kWidth = 9876; // twips
constexpr double kHeight = 2244;
constexpr int kFirstChannelTrack = 6; // RowCount - 6 is the last logic channel
constexpr int kRelistedChannels = 24; // a channel rename relists channels 0..23
constexpr int kGroupListedBits = 16;  // and reaches the bit lists 0..15 of the group window
constexpr int kLastStateRow = ::state::kStateRowsShown - 1;

constexpr std::array<const char*, 2> kOnOff{"Turn On", "Turn Off"};
constexpr std::array<const char*, 6> kHeights{"Height 18", "Height 22", "Height 26",
                                              "Height 30", "Height 34", "Height 38"};

::state::ProgramState& P() {
    return ::state::Program();
}
// Indexes the per-view tables without a test of its own; munsTATETIMING_Click brings EditView into
// range before it shows the window.
int View() {
    return P().laGroups.EditView;
}

void Layout() {
    views::LayoutChannelRows();
}

// An index past the end appends at the end, not at that index, so callers have to fill a list in
// ascending order without gaps.
void SetOrAdd(tk::ComboBox& list, int index, const std::string& text) {
    if (index < list.ListCount()) {
        list.SetList(index, text);
    } else {
        list.AddItem(text);
    }
}

} // namespace

channel::channel()
    : tk::Form(tk::FormKind::Tool), Label15(*this, "Channel Edit"), VScroll5(*this, Qt::Vertical),
      Label6(*this), Text5(*this), Command4(*this, "Group Edit"), Command2(*this, "Refresh Screen"),
      Frame1(*this, "Timing View 1"), VScroll1(Frame1, Qt::Vertical),
      VScroll3(Frame1, Qt::Vertical), Combo6(Frame1), VScroll4(Frame1, Qt::Vertical),
      Combo7(Frame1), Text4(Frame1), Combo9(Frame1), Combo8(Frame1) {
    SetCaption("Channel / State / Timing Edit");
    Move(0, 0, kWidth, kHeight);

    Label15.Move(120, 150, 1200, 255);
    VScroll5.Move(1350, 60, 255, 435);
    Label6.Move(1700, 150, 1300, 255);
    Text5.Move(3050, 120, 2000, 315);
    Text5.SetToolTipText("Channel name");
    Command4.Move(5300, 90, 1500, 375);
    Command2.Move(6950, 90, 1700, 375);

    Frame1.Move(120, 580, 9500, 1150);
    VScroll1.Move(120, 280, 255, 750);
    Label14.Load(0, Frame1, "State 0").Move(500, 330, 1500, 255);
    VScroll3.Move(2050, 250, 255, 435);
    VScroll3.SetMax(kLastStateRow);
    Combo6.Move(2400, 300, 1700, 315);
    Combo6.SetToolTipText("Group");
    Combo3.Load(0, Frame1).Move(4200, 300, 1300, 315);
    Combo3[0].SetToolTipText("Display");
    Label14.Load(1, Frame1, "Timing Track 0").Move(500, 760, 1500, 255);
    VScroll4.Move(2050, 680, 255, 435);
    // This limit holds until the window is opened, when munsTATETIMING_Click replaces it with
    // RowCount.
    VScroll4.SetMax(15);
    Combo7.Move(2400, 730, 1700, 315);
    Combo7.SetToolTipText("Group");
    Text4.Move(4200, 730, 1600, 315);
    Text4.SetToolTipText("Timing name");
    Combo9.Move(5900, 730, 1300, 315);
    Combo9.SetToolTipText("Display");
    Combo8.Move(7300, 730, 1400, 315);
    Combo8.SetToolTipText("Timing Height");
    // The position in each list is the value stored in the tables. "Turn On" is therefore 0 and
    // "Turn Off" is 1, in StateOn as well as in RowHidden, and reordering the items would change
    // the meaning of stored settings.
    for (const char* item : kOnOff) {
        Combo3[0].AddItem(item);
        Combo9.AddItem(item);
    }
    for (const char* item : kHeights) {
        Combo8.AddItem(item);
    }

    // Handlers are attached after the limits and items are in place, so building the form cannot
    // write to the program state through them.
    VScroll5.Change = [this] { VScroll5_Change(); };
    Text5.Change = [this] { Text5_Change(); };
    Command4.Click = [] { munsTATE_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    VScroll1.Change = [this] { VScroll1_Change(); };
    VScroll3.Change = [this] { VScroll3_Change(); };
    Combo6.Click = [this] { Combo6_Click(); };
    Combo3[0].Click = [this] { Combo3_Click(0); };
    VScroll4.Change = [this] { VScroll4_Change(); };
    Combo7.Click = [this] { Combo7_Click(); };
    Text4.Change = [this] { Text4_Change(); };
    Combo9.Click = [this] { Combo9_Click(); };
    Combo8.Click = [this] { Combo8_Click(); };
}

// Rewrites the group names in place and leaves later entries alone, so the channel names that
// follow them in Combo7 survive.
void channel::ListGroupNames() {
    for (int g = 0; g < ::state::kLaGroups; ++g) {
        SetOrAdd(Combo6, g, P().laGroups.GrpName[g]);
        SetOrAdd(Combo7, g, P().laGroups.GrpName[g]);
    }
}

void channel::ListSources() {
    ListGroupNames();
    // RowCount is the last row's index, hence the + 1: with RowCount 21 the groups are followed by
    // 22 channel entries. Entries left from a longer listing are cut from the end.
    const int entries = kGroupTracks + P().views.RowCount + 1;
    while (Combo7.ListCount() > entries) {
        Combo7.RemoveItem(Combo7.ListCount() - 1);
    }
    for (int k = 0; k <= P().views.RowCount && k < ::state::kLaChannelNames; ++k) {
        SetOrAdd(Combo7, kGroupTracks + k, P().laGroups.LaChanName[k]);
    }
}

// Decides from the stored RowCode, not from the list's selection, so it has to run after RowCode
// is written. A group row takes its name from the group and has no name box.
void channel::ShowNameForChannelTrack() {
    Text4.SetVisible(false);
    if (!IsGroupCode(P().views.RowCode[View()][VScroll4.Value()])) {
        Text4.SetVisible(true);
    }
}

void channel::ShowChannel(const char* prefix) {
    const int n = P().laGroups.EditChan;
    Label6.SetCaption(prefix + tk::Str(n));
    Text5.SetText(P().laGroups.LaChanName[n]);
}

// ---- Channel names ----------------------------------------------------------------------------

void channel::VScroll5_Change() {
    // EditChan moves first, because ShowChannel reads it and a Text5 change caused by the load
    // must be compared with the new channel's name rather than the previous one's.
    P().laGroups.EditChan = VScroll5.Value();
    ShowChannel("Channel");
}

void channel::Text5_Change() {
    const int n = P().laGroups.EditChan;
    if (!AcceptTyped(Text5, P().laGroups.LaChanName[n])) {
        return;
    }
    P().laGroups.LaChanName[n] = Text5.Text();
    if (state* group = GroupWindowIfLoaded(); group != nullptr && group->Visible()) {
        // The group window's bit lists are indexed by the channel number itself, whereas Combo7
        // has its channels shifted by kGroupTracks. Channel 5 is entry 5 there and entry
        // kGroupTracks + 5 here.
        for (int b = 0; b < kGroupListedBits; ++b) {
            group->Combo4[b].SetList(n, Text5.Text());
        }
    }
    // The relist reaches only entries that exist.
    for (int g = 0; g < ::state::kLaGroups; ++g) {
        Combo7.SetList(g, P().laGroups.GrpName[g]);
    }
    for (int k = 0; k < kRelistedChannels; ++k) {
        Combo7.SetList(kGroupTracks + k, P().laGroups.LaChanName[k]);
    }
}

// ---- View and state rows ----------------------------------------------------------------------

void channel::VScroll1_Change() {
    const int v = VScroll1.Value();
    Frame1.SetCaption("Timing View" + tk::Str(v + 1));
    // EditView has to be stored before the rows are shown, since ShowStateRow and ShowTrack find
    // their tables through View().
    P().laGroups.EditView = v;
    ShowChannel("B1 Ch");
    VScroll5.SetValue(P().laGroups.EditChan);
    ShowStateRow();
    ShowTrack();
}

void channel::ShowStateRow() {
    const int r = VScroll3.Value();
    Label14[0].SetCaption("State" + tk::Str(r));
    Combo6.SetListIndex(P().laGroups.StateGroup[View()][r]);
    Combo3[0].SetListIndex(P().laGroups.StateOn[View()][r]);
}

void channel::VScroll3_Change() {
    ShowStateRow();
}

void channel::Combo6_Click() {
    // A list without a selection has a negative index, which must not reach the table. The other
    // list handlers make the same test.
    if (Combo6.ListIndex() >= 0) {
        P().laGroups.StateGroup[View()][VScroll3.Value()] = Combo6.ListIndex();
    }
}

void channel::Combo3_Click(int index) {
    if (Combo3[index].ListIndex() >= 0) {
        P().laGroups.StateOn[View()][VScroll3.Value()] = Combo3[index].ListIndex();
    }
}

// ---- Tracks -----------------------------------------------------------------------------------

void channel::ShowTrack() {
    const int t = VScroll4.Value();
    const int v = View();
    model::BusyScope busy(model::BusyScope::LowerAtEnd);
    Label14[1].SetCaption("Timing Track" + tk::Str(t));
    Text4.SetText(P().views.Ch_D[v][t]);
    // Combo7_Click recognises a load by this value. It is set after Text4 is filled, because
    // Text4_Change tests for kBusy instead.
    P().ui.BusyFlag = kLoadingTrack;
    Combo7.SetListIndex(P().views.RowCode[v][t]);
    Combo9.SetListIndex(P().views.RowHidden[v][t]);
    Combo8.SetListIndex(P().views.RowHeight[v][t]);
    ShowNameForChannelTrack();
}

void channel::VScroll4_Change() {
    ShowTrack();
}

// Selects the stored source under kLoadingTrack, so that Combo7_Click stops after its change step
// and does not replace the track's own name with the channel's.
void channel::LoadTrackSource() {
    model::BusyScope loading(model::BusyScope::LowerAtEnd, kLoadingTrack);
    Combo7.SetListIndex(P().views.RowCode[View()][VScroll4.Value()]);
}

// Stores the chosen source and settles the track's name: a group gives its own name, a channel
// track keeps what Text4 holds. With no selection RowCode stays unchanged, but a channel track
// still takes the text. Text4 must therefore match the track before this runs.
void channel::Combo7_ChangeStep() {
    const int index = Combo7.ListIndex();
    const int t = VScroll4.Value();
    const int v = View();
    if (index >= 0) {
        P().views.RowCode[v][t] = static_cast<std::uint8_t>(index);
        if (IsGroupCode(index)) {
            P().views.Ch_D[v][t] = P().laGroups.GrpName[index];
            Layout();
        }
    }
    ShowNameForChannelTrack();
    if (!IsGroupCode(P().views.RowCode[v][t])) {
        P().views.Ch_D[v][t] = Text4.Text();
        Layout();
    }
}

void channel::Combo7_Click() {
    // Tested first: the change step's channel-row layout lowers the flag.
    const bool loading = P().ui.BusyFlag == kLoadingTrack;
    Combo7_ChangeStep();
    if (loading) {
        return;
    }
    const int t = VScroll4.Value();
    const int v = View();
    const int code = P().views.RowCode[v][t];
    if (!IsGroupCode(code)) {
        // Codes from kGroupTracks upwards stand for channels, so code kGroupTracks + 5 fetches the
        // name of channel 5.
        Text4.SetText(P().laGroups.LaChanName[code - kGroupTracks]);
        Text4.SetVisible(true);
        // Stored here rather than left to Text4_Change, which can return before it stores
        // anything.
        P().views.Ch_D[v][t] = Text4.Text();
        Layout();
    }
}

void channel::Text4_Change() {
    if (P().ui.BusyFlag == ::state::kBusy) {
        return;
    }
    const int v = View();
    const int t = VScroll4.Value();
    if (!AcceptTyped(Text4, P().views.Ch_D[v][t])) {
        return;
    }
    P().views.Ch_D[v][t] = Text4.Text();
    Layout();
}

// Changes the table without laying out or redrawing anything; Command2_Click does both. The height
// list works the same way.
void channel::Combo9_Click() {
    if (Combo9.ListIndex() >= 0) {
        P().views.RowHidden[View()][VScroll4.Value()] =
            static_cast<std::uint8_t>(Combo9.ListIndex());
    }
}

void channel::Combo8_Click() {
    if (Combo8.ListIndex() >= 0) {
        P().views.RowHeight[View()][VScroll4.Value()] =
            static_cast<std::uint8_t>(Combo8.ListIndex());
    }
}

void channel::Command2_Click() {
    // The rows are laid out before the redraw, so that the views are drawn with the current
    // sources, names and heights.
    Layout();
    views::RefreshAllViews();
}

// ---- Opening ----------------------------------------------------------------------------------

void munsTATETIMING_Click() {
    channel& w = TrackWindow();
    ::state::ProgramState& p = P();
    // Both come from the settings file; they index the tables.
    if (p.laGroups.EditView < 0 || p.laGroups.EditView >= ::state::kMaxViews) {
        p.laGroups.EditView = 0;
    }
    if (p.laGroups.EditChan < 0 || p.laGroups.EditChan >= ::state::kLaChannelNames) {
        p.laGroups.EditChan = 0;
    }
    const int v = p.laGroups.EditView;
    w.VScroll1.SetValue(v);
    w.VScroll1.SetMax(p.views.WinLast);
    w.Frame1.SetCaption("Timing View" + tk::Str(w.VScroll1.Value() + 1));
    w.Label6.SetCaption("Channel" + tk::Str(p.laGroups.EditChan));
    w.Text5.SetText(p.laGroups.LaChanName[p.laGroups.EditChan]);
    w.VScroll4.SetMax(p.views.RowCount);
    // With RowCount 21 the selector ends at 15, which gives channels 0 to 15.
    w.VScroll5.SetMax(p.views.RowCount - kFirstChannelTrack);
    w.VScroll3.SetValue(0);
    w.VScroll4.SetValue(0);
    w.VScroll5.SetValue(p.laGroups.EditChan);
    w.Combo8.SetListIndex(p.views.RowHeight[v][0]);
    w.ListGroupNames();
    w.Combo9.SetListIndex(p.views.RowHidden[v][0]);
    w.Text4.SetText(p.views.Ch_D[v][0]);
    w.Text4.SetVisible(!IsGroupCode(p.views.RowCode[v][0]));
    // The channel entries have to exist before a channel's code can be selected, and Text4 must
    // already hold the stored name, since the change step behind LoadTrackSource writes it back to
    // Ch_D.
    w.ListSources();
    // Loaded like a track chosen with the selector, so that opening never renames track 0.
    w.LoadTrackSource();
    w.Combo6.SetListIndex(p.laGroups.StateGroup[v][0]);
    ShowSetupWindow(w);
    w.Combo3[0].SetListIndex(p.laGroups.StateOn[v][0]);
}

} // namespace logic
