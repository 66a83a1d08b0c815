/*
 * Shows and edits logic-channel samples in place: the PatternLane that Lane() builds for the
 * selected channel is what the row, copy and magnify functions work on. Edits in Text1 are stored
 * at once by StorePatternRows, while ShowPatternRows refills the boxes under the busy flag so that
 * filling them stores nothing. Channel, copy target, address and mode are kept in P().pattern,
 * from which Open restores them. Ranges depend on the mode, so ApplyModeRanges runs before a
 * position is restored or rounded.
 */
#include "app/logic/pattern_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/logic/window_support.h"
#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/logic/logic_windows.h"
#include "toolkit/services.h"
#include "toolkit/text/conversions.h"

namespace logic {

namespace {

constexpr double kWidth = 5604; // twips
constexpr double kHeight = 5028;
constexpr int kBinary = 0;
constexpr int kHexMode = 1;
constexpr int kHexChannelSpan = 7; // the hex selector stops 7 below the last channel
constexpr int kLastPatternChannel = kPatternRows * kChannelsPerRow - 1; // channel 39, row 4
constexpr int kChannelsPerBoard = 40; // the selector's captions count channels per board
constexpr int kRowChars = 16;
constexpr double kTypedLimit = 1e12; // typed numbers are held within this before rounding
constexpr const char* kBinaryOnly =
    "A binary row takes only 0 and 1: every other character sets its sample's bit.";
constexpr const char* kHexOnly = "A hex row takes only the hexadecimal digits 0-9 and A-F: a pair "
                                 "is read up to its first other character.";
constexpr const char* kBlockRefused =
    "Start, Last and the Copy to Start must be addresses of the pattern memory, 0 to ";

::state::ProgramState& P() {
    return ::state::Program();
}

// A typed number by the leading-number rule, rounded halves to even.
std::int64_t TypedNumber(const std::string& text) {
    // The clamp comes before the cast because a double beyond the 64-bit range has no defined
    // conversion. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double v = std::clamp(tk::Val(text), -kTypedLimit, kTypedLimit);
    return static_cast<std::int64_t>(tk::RoundHalfEven(v));
}

std::string BoardChannelText(int channel) {
    // Boards count from 1 and channels from 0: channel 39 is board 1, channel 39, and channel 40
    // would be board 2, channel 0.
    return "B" + tk::Str(channel / kChannelsPerBoard + 1) + "Ch" +
           tk::Str(channel % kChannelsPerBoard);
}

// The name of channel `channel`'s track in the first timing view.
std::string TrackName(int channel) {
    // PatParam is the track of channel 0. A sum outside the track table gives an empty name
    // instead of an index past its ends.
    const int track = P().pattern.PatParam + channel;
    if (track < 0 || track >= ::state::kMaxTracks) {
        return {};
    }
    return P().views.Ch_D[0][static_cast<std::size_t>(track)];
}

} // namespace

pattern::pattern()
    : tk::Form(tk::FormKind::Tool), Label1(*this, "Channel"), VScroll1(*this, Qt::Vertical),
      Label11(*this), Label9(*this, " Copy to"), VScroll2(*this, Qt::Vertical), Label10(*this),
      Label12(*this, "Offset"), Text6(*this, "0"), Command1(*this, "Copy"),
      Command2(*this, "Magnify"), Frame2(*this, "Channel mode"), ScrollBar1(*this, Qt::Vertical),
      Frame1(*this, "COPY"), Label3(Frame1, "Copy"), Label5(Frame1, "Start"),
      Label6(Frame1, "Last"), Label4(Frame1, "Copy to"), Label7(Frame1, "Start"),
      Label8(Frame1, "Loop to"), Text2(Frame1, "0"), Text3(Frame1, "31"), Text4(Frame1, "0"),
      Text5(Frame1, "262144"), Command3(Frame1, "Copy") {
    SetCaption("pattern");
    Move(0, 0, kWidth, kHeight);
    Label1.Move(120, 120, 2400, 255);
    VScroll1.Move(2600, 60, 255, 375);
    VScroll1.SetMax(kLastPatternChannel);
    Label11.Move(2950, 120, 500, 255);
    Label9.Move(120, 540, 2400, 255);
    VScroll2.Move(2600, 480, 255, 375);
    VScroll2.SetMax(kLastPatternChannel);
    Label10.Move(2950, 540, 500, 255);
    Label12.Move(3500, 120, 800, 255);
    Text6.Move(3500, 400, 900, 315);
    Command1.Move(4550, 60, 900, 375);
    Command2.Move(4550, 480, 900, 375);
    Frame2.Move(120, 940, 5320, 620);
    Option1.Load(kBinary, Frame2, "1 Channel (binary)").Move(120, 260, 2400, 255);
    Option1.Load(kHexMode, Frame2, "8 Channel (hex)").Move(2700, 260, 2400, 255);
    for (int k = 0; k < kTextRows; ++k) {
        Label2.Load(k, *this, "0").Move(120, 1720 + k * 380, 1000, 255);
        tk::TextBox& row = Text1.Load(k, *this, "0000000000000000");
        row.Move(1200, 1690 + k * 380, 2900, 315);
        row.SetMaxLength(kRowChars);
        row.SetFont(tk::FixedFont(9.6));
    }
    ScrollBar1.Move(4200, 1690, 255, 1835);
    Frame1.Move(120, 3640, 5320, 1000);
    Label3.Move(120, 280, 750, 255);
    Label5.Move(900, 280, 550, 255);
    Text2.Move(1460, 250, 1000, 315);
    Label6.Move(2480, 280, 680, 255);
    Text3.Move(3180, 250, 1000, 315);
    Label4.Move(120, 640, 750, 255);
    Label7.Move(900, 640, 550, 255);
    Text4.Move(1460, 610, 1000, 315);
    Label8.Move(2480, 640, 680, 255);
    Text5.Move(3180, 610, 1000, 315);
    Command3.Move(4260, 420, 900, 375);

    VScroll1.Change = [this] { VScroll1_Change(); };
    VScroll2.Change = [this] { VScroll2_Change(); };
    ScrollBar1.Change = [this] { ScrollBar1_Change(); };
    Option1.Wire(&tk::OptionButton::Click, [this](int i) { Option1_Click(i); });
    Text1.Wire(&tk::TextBox::Change, [this](int k) { Text1_Change(k); });
    Text1.Wire(&tk::TextBox::Validate, [this](int k) { Text1_Validate(k); });
    Command1.Click = [this] { CopyPatternChannel(); };
    Command2.Click = [this] { MagnifyPattern(); };
    Command3.Click = [this] { CopyPatternBlock(); };
}

std::size_t pattern::Length() const {
    return PatternLength(P().model.MemLen, P().data.geometry.SamplesPerRow());
}

PatternLane pattern::Lane(int channel) {
    ::state::ProgramState& p = P();
    // Eight channels share a row: channel 19 lies in row kRowLogic0 + 2.
    std::uint8_t* row =
        ::state::RowAddress(p.data, ::state::kRowLogic0 + channel / kChannelsPerRow, 0);
    // A missing row becomes a lane of length 0, so the null pointer is never paired with a sample
    // count.
    return ChannelLane({row, row == nullptr ? 0 : Length()}, channel, Hex());
}

void pattern::ApplyModeRanges() {
    const int window = kTextRows * Step();
    const auto len = static_cast<std::int64_t>(Length());
    // The last position still fills the boxes: 1000 samples with a window of 80 stop at 920,
    // showing 920 to 999. Memory shorter than the window gives 0, not a negative end.
    ScrollBar1.SetMax(static_cast<std::int32_t>(std::max<std::int64_t>(len - window, 0)));
    const int change = Hex() ? kChannelsPerRow : 1;
    // The selectors end at the last track in use and never pass the pattern rows.
    const int last = std::clamp(P().views.RowCount, 0, kLastPatternChannel);
    // In hex mode a lane is eight channels, so the selector stops where they still fit: a last of
    // 39 gives 32, for channels 32 to 39, and a last below 7 gives 0.
    const int max = Hex() ? std::max(last - kHexChannelSpan, 0) : last;
    for (tk::ScrollBar* bar : {&VScroll1, &VScroll2}) {
        bar->SetSmallChange(change);
        bar->SetLargeChange(change);
        bar->SetMax(max);
    }
}

void pattern::ShowAddresses() {
    for (int k = 0; k < kTextRows; ++k) {
        Label2[k].SetCaption(std::to_string(ScrollBar1.Value() + k * Step()));
    }
}

void pattern::Open() {
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    ::state::PatternState& s = P().pattern;
    Text5.SetText(std::to_string(static_cast<std::int64_t>(Length()) - 1));
    Option1[kBinary].SetValue(s.PatMode[0] != 0);
    Option1[kHexMode].SetValue(s.PatMode[1] != 0);
    if (!Option1[kBinary].Value() && !Option1[kHexMode].Value()) {
        Option1[kBinary].SetValue(true);
    }
    // The ranges come after the mode is settled, because the hex range is narrower, and before the
    // clamps below, which rely on the bars' Max.
    ApplyModeRanges();
    ShowAddresses();
    // A channel restored from elsewhere is held within the selector.
    s.PatChan = std::clamp(s.PatChan, 0, VScroll1.Max());
    s.PatCopyTo = std::clamp(s.PatCopyTo, 0, VScroll2.Max());
    const std::int32_t chan = s.PatChan;
    const std::int32_t copyTo = s.PatCopyTo;
    VScroll1.SetValue(chan);
    Label11.SetCaption(std::to_string(chan));
    VScroll2.SetValue(copyTo);
    Label10.SetCaption(std::to_string(copyTo));
    ScrollBar1.SetValue(std::clamp(s.PatAddr, 0, ScrollBar1.Max()));
    // Set after the bars: VScroll1_Change and VScroll2_Change run even while busy and put board
    // and channel texts in these labels, which the track names then replace.
    Label1.SetCaption(TrackName(chan));
    Label9.SetCaption("Copy to " + TrackName(copyTo));
    ShowPatternRows();
    ShowSetupWindow(*this);
}

void pattern::ShowPatternRows() {
    // Without the busy flag the first SetText would run Text1_Change, which stores the boxes
    // together: rows not yet refilled would be written at the new address or into the new channel.
    const model::BusyScope busy(model::BusyScope::LowerAtEnd);
    const PatternLane lane = Lane(VScroll1.Value());
    for (int k = 0; k < kTextRows; ++k) {
        Text1[k].SetText(PatternRowText(lane, ScrollBar1.Value() + k * Step(), Step(), Hex()));
    }
}

void pattern::StorePatternRows() {
    const PatternLane lane = Lane(VScroll1.Value());
    // Each box goes back to the address it was shown from, so ScrollBar1 and the mode must not
    // have changed since the last ShowPatternRows.
    for (int k = 0; k < kTextRows; ++k) {
        StorePatternRowText(lane, ScrollBar1.Value() + k * Step(), Text1[k].Text(), Step(), Hex());
    }
    views::RefreshAllViews();
}

void pattern::CopyPatternChannel() {
    // The qualified name reaches the free function, which this method hides. The rows are shown
    // again afterwards because source and target may be the same channel.
    logic::CopyPatternChannel(Lane(VScroll1.Value()), Lane(VScroll2.Value()),
                              TypedNumber(Text6.Text()));
    views::RefreshAllViews();
    ShowPatternRows();
}

void pattern::MagnifyPattern() {
    logic::MagnifyPattern(Lane(VScroll1.Value()));
    views::RefreshAllViews();
    ShowPatternRows();
}

void pattern::CopyPatternBlock() {
    const auto len = static_cast<std::int64_t>(Length());
    // A loop end past the memory is pulled back to the last address and shown so: at 1000 samples,
    // 262144 becomes 999. The other three numbers are not adjusted; the free CopyPatternBlock
    // accepts or refuses them.
    if (TypedNumber(Text5.Text()) >= len) {
        Text5.SetText(std::to_string(len - 1));
    }
    const bool copied = logic::CopyPatternBlock(
        Lane(VScroll1.Value()), TypedNumber(Text2.Text()), TypedNumber(Text3.Text()),
        TypedNumber(Text4.Text()), TypedNumber(Text5.Text()));
    if (!copied) {
        tk::MsgBox(kBlockRefused + std::to_string(len - 1) + ".", tk::MsgBoxStyle::OkOnly);
        return;
    }
    views::RefreshAllViews();
    ShowPatternRows();
}

void pattern::Form_Unload(int& Cancel) {
    (void)Cancel;
    P().pattern.PodFlags[0] = 1;
}

void pattern::Option1_Click(int index) {
    (void)index;
    ::state::PatternState& s = P().pattern;
    s.PatMode[0] = Option1[kBinary].Value() ? 1 : 0;
    s.PatMode[1] = Option1[kHexMode].Value() ? 1 : 0;
    ApplyModeRanges();
    if (Hex()) {
        for (tk::ScrollBar* bar : {&VScroll1, &VScroll2}) {
            // Hex lanes start at multiples of eight, so the channel is rounded down: 13 / 8 * 8 =
            // 8. Rounding down cannot pass the Max just set.
            bar->SetValue(bar->Value() / kChannelsPerRow * kChannelsPerRow);
        }
    }
    ShowAddresses();
    ShowPatternRows();
}

void pattern::ScrollBar1_Change() {
    ShowAddresses();
    P().pattern.PatAddr = ScrollBar1.Value();
    ShowPatternRows();
}

void pattern::VScroll1_Change() {
    const std::int32_t value = VScroll1.Value();
    P().pattern.PatChan = value;
    Label11.SetCaption(std::to_string(value));
    Label1.SetCaption(BoardChannelText(value));
    ShowPatternRows();
}

// The rows show the source channel, so a new copy target needs no refresh of them.
void pattern::VScroll2_Change() {
    const std::int32_t value = VScroll2.Value();
    P().pattern.PatCopyTo = value;
    Label10.SetCaption(std::to_string(value));
    Label9.SetCaption("Copy to " + BoardChannelText(value));
}

void pattern::Text1_Change(int k) {
    (void)k;
    // A change made by ShowPatternRows stops here; typing goes on to memory at each change.
    if (Busy()) {
        return;
    }
    StorePatternRows();
}

void pattern::Text1_Validate(int k) {
    // Taken before ShowPatternRows replaces the box with what memory holds. Text1_Change has
    // already stored the typed row, so this only corrects the display and names both texts.
    const std::string typed = Text1[k].Text();
    if (PatternRowTextClean(typed, Hex())) {
        return;
    }
    ShowPatternRows();
    tk::MsgBox(std::string(Hex() ? kHexOnly : kBinaryOnly) + "\n\"" + typed + "\" is stored as \"" +
                   Text1[k].Text() + "\".",
               tk::MsgBoxStyle::OkOnly, Caption());
}

} // namespace logic
