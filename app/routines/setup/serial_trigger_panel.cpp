/*
 * Edits the serial-trigger settings in the program state and turns them into trigger words. The
 * setting controls store each change in the records through their handlers, and ShowSettings fills
 * the controls back from those records. Choosing a mode runs Option3_Click, which shows the
 * controls that mode needs and loads its presets. Go_Click hands the records to the compiler,
 * applies the result to the trigger program and refreshes the owning window. Of the handlers, only
 * those of the radix and order boxes test the busy flag; the others also store what code puts into
 * their controls.
 */
#include "app/routines/setup/serial_trigger_panel.h"

#include <algorithm>

#include "app/model/busy_scope.h"
#include "app/model/state/program_state.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/busy_flag.h"
#include "app/setup/serial_compiler.h"
#include "app/setup/serial_trigger_settings.h"
#include "app/setup/trig.h"
#include "toolkit/services.h"
#include "toolkit/text/conversions.h"

namespace setup {

namespace {

// Frame2 and its controls, in twips (the frame's from its top left corner).
constexpr double kFrameWidth = 9975;
constexpr double kFrameHeight = 3015;
constexpr double kRowHeight = 315;
constexpr double kOptionLeft = 120;
constexpr double kOptionTop = 300;
constexpr double kOptionStep = 320;
constexpr double kOptionWidth = 3000;
constexpr double kFieldLeft = 3240;
constexpr double kFieldTop = 900;
constexpr double kFieldStep = 360;
constexpr double kSideLeft = 7740;
constexpr double kSideWidth = 1815;

// The highest field the top row may show: 128 fields less 4 rows gives 124, so the bottom row then
// shows field 127, the last.
constexpr int kLastFirstField = kFieldsEdited - kFieldRows; // 124
constexpr int kFieldPageStep = 10;
// The start index is also a position in the owner's word list, so it stops at the last trigger
// word.
constexpr int kLastStartIndex = state::kTrigWords - 1;
constexpr int kStartPageStep = 10;
constexpr int kTextLength = kFieldTextMax;

constexpr const char* kClockItemExpansion = "Chan LA31 As clock";
constexpr const char* kClockItem = "Chan LA7 As clock";
constexpr const char* kParallelTimingItem = "Chan LA0 TO LA7";
// The position chosen in these lists is what the records keep, so the order matters: the analog
// entry has to stay second, at kAnalogItem, in both.
const std::vector<std::string> kUartItems{"Chan LA0 ", "Chan A0"};
const std::vector<std::string> kSerialItems{"LA0 As Data,LA1 As Clock,LA2 as CS",
                                            "A1 as data,A2 as clock,A3 as CS"};

constexpr int kAnalogItem = 1; // the channel list's analog entry in the serial modes
constexpr int kSecondBoard = 1;

state::ProgramState& P() {
    return state::Program();
}

std::string Digits(int v) {
    return std::to_string(v);
}

// A number as plain text, without the blank Str puts in place of a plus sign.
std::string PlainNumber(double v) {
    // Str gives 12 as " 12", so the first character is dropped; for -12 that character is the
    // minus sign and the text is kept whole.
    const std::string text = tk::Str(v);
    return v < 0 ? text : text.substr(1);
}

// The field shown in row r, within the fields the frame edits.
std::size_t ShownField(const state::SerialTrigger& s, int r) {
    // The stored first field is clamped, not trusted: 126 counts as 124, so rows 0 to 3 stay
    // within fields 124 to 127. The row itself is not clamped and must be below kFieldRows.
    return static_cast<std::size_t>(std::clamp(s.trigserialword, 0, kLastFirstField) + r);
}

} // namespace

// Lists and ranges are filled before Wire attaches the handlers, so building the frame writes
// nothing into the records. The controls' own initialisers use Frame2, which is why it is declared
// ahead of them in the class.
SerialTriggerPanel::SerialTriggerPanel(tk::Frame& frame, trig& owner)
    : Frame2(frame), owner_(owner) {
    Frame2.SetWidth(kFrameWidth);
    Frame2.SetHeight(kFrameHeight);
    for (int i = 0; i < kSerialModes; ++i) {
        Option3.Load(i, Frame2, std::string(kSerialModeCaptions[static_cast<std::size_t>(i)]));
    }
    for (int r = 0; r < kFieldRows; ++r) {
        Text4.Load(r, Frame2).SetMaxLength(kTextLength);
        tk::ComboBox& widths = Combo9.Load(r, Frame2);
        // Widths start at 1 while list positions start at 0, so a position is the width less one:
        // "8 Bit" stands at position 7. The records keep the position.
        for (int b = 1; b <= kSerialBitOptions; ++b) {
            widths.AddItem(Digits(b) + " Bit");
        }
    }
    for (std::string_view baud : kBaudCaptions) {
        Combo11.AddItem(std::string(baud));
    }
    for (std::string_view unit : kPeriodUnitCaptions) {
        Combo10.AddItem(std::string(unit));
    }
    VScroll4.SetMax(kLastFirstField);
    VScroll4.SetLargeChange(kFieldPageStep);
    VScroll3.SetMax(kLastStartIndex);
    VScroll3.SetLargeChange(kStartPageStep);
    Place();
    Wire();
}

void SerialTriggerPanel::Place() {
    for (int i = 0; i < kSerialModes; ++i) {
        Option3[i].Move(kOptionLeft, kOptionTop + kOptionStep * i, kOptionWidth, kRowHeight);
    }
    Check1.Move(kFieldLeft, 240, 900, kRowHeight);
    Check2.Move(kFieldLeft + 1020, 240, 1200, kRowHeight);
    Check3.Move(kFieldLeft, 560, 1800, kRowHeight);
    Check4.Move(kFieldLeft + 1920, 560, 1800, kRowHeight);
    Label9.Move(kFieldLeft, kFieldTop + 45, 420, kRowHeight);
    for (int r = 0; r < kFieldRows; ++r) {
        const double top = kFieldTop + kFieldStep * r;
        Text4[r].Move(kFieldLeft + 420, top, 1100, kRowHeight);
        Combo9[r].Move(kFieldLeft + 1560, top, 1020, kRowHeight);
        FieldCaption(r).Move(kFieldLeft + 2640, top + 45, 1560, kRowHeight);
    }
    // Spans the four rows exactly: 360 * 3 + 315 = 1395 twips from 900 down to 2295, the lower
    // edge of the last row.
    VScroll4.Move(kSideLeft - 360, kFieldTop, 255, kFieldStep * (kFieldRows - 1) + kRowHeight);
    Combo12.Move(kFieldLeft, 2400, 4200, kRowHeight);
    Label11.Move(kSideLeft, 240, kSideWidth, 255);
    Combo11.Move(kSideLeft, 480, kSideWidth, kRowHeight);
    Label16.Move(kSideLeft, 900, kSideWidth, 255);
    Combo10.Move(kSideLeft, 1140, 780, kRowHeight);
    Text5.Move(kSideLeft + 840, 1140, kSideWidth - 840, kRowHeight);
    Go.Move(kSideLeft, 1980, kSideWidth, 375);
    Command5.Move(kSideLeft, 2400, kSideWidth, 375);
    VScroll3.Move(kSideLeft + kSideWidth + 60, 240, 255, 2535);
}

void SerialTriggerPanel::Wire() {
    Option3.Wire(&tk::OptionButton::Click, [this](int i) { Option3_Click(i); });
    Check1.Click = [this] { Check1_Click(); };
    Check2.Click = [this] { Check2_Click(); };
    Check3.Click = [this] { Check3_Click(); };
    Check4.Click = [this] { Check4_Click(); };
    Text4.Wire(&tk::TextBox::Change, [this](int r) { Text4_Change(r); });
    for (int r = 0; r < kFieldRows; ++r) {
        // The row is captured by value, because the handler runs long after the loop variable is
        // gone.
        Combo9[r].Click = [this, r] { Combo9_Click(r); };
    }
    VScroll4.Change = [this] { VScroll4_Change(); };
    Combo11.Click = [this] { Combo11_Click(); };
    Combo10.Click = [this] { Combo10_Click(); };
    Text5.Change = [this] { Text5_Change(); };
    Combo12.Click = [this] { Combo12_Click(); };
    VScroll3.Change = [this] { VScroll3_Change(); };
    Go.Click = [this] { Go_Click(); };
    Command5.Click = [this] { Command5_Click(); };
}

tk::Label& SerialTriggerPanel::FieldCaption(int r) {
    std::array<tk::Label*, kFieldRows> labels{&Label12, &Label13, &Label14, &Label15};
    // An r outside the rows gives the nearest label instead of reading past the array. The array
    // is local, but the reference returned is to a member label.
    return *labels[static_cast<std::size_t>(std::clamp(r, 0, kFieldRows - 1))];
}

// ---- Refresh from the records ----------------------------------------------------------------

void SerialTriggerPanel::ShowSettings() {
    state::SerialTrigger& s = P().serialTrigger;
    {
        // The flag is up for these four boxes only, so that showing the records does not run the
        // pair logic and store them again. The steps after this block need their handlers to run.
        model::BusyScope busy(model::BusyScope::Restore);
        const bool hex = s.trigserialtype == kSerialRadixHex;
        Check1.SetValue(hex ? 1 : 0);
        Check2.SetValue(hex ? 0 : 1);
        const bool msb = s.trigserialorder == kMsbFirst;
        Check4.SetValue(msb ? 1 : 0);
        Check3.SetValue(msb ? 0 : 1);
    }
    ShowChannelChoice();
    Combo10.SetListIndex(s.pserialTrigrate);
    Text5.SetText(PlainNumber(s.trigpulseno));
    // A changed value runs VScroll3_Change, which also moves the owner's word list to the start
    // word.
    VScroll3.SetValue(s.triggroupword);
    VScroll4.SetValue(s.trigserialword);
    Label9.SetCaption(Digits(s.trigserialword));
    // Str's leading blank separates the words: level 3 reads "Go to level 3".
    Go.SetCaption("Go to level" + tk::Str(s.triggroupword));
    // The mode's presets would overwrite stored fields: keep them across the selection.
    const auto texts = s.trigserialtext;
    const auto bits = s.trigserialbit;
    SelectMode(s.trigserialmode);
    // Put back before ShowFields reads them, so that the rows show the stored fields and not the
    // mode's presets.
    s.trigserialtext = texts;
    s.trigserialbit = bits;
    // The mode's channel items came after the choice was shown: show it on them.
    ShowChannelChoice();
    ShowFields();
    Combo12.SetVisible(s.trigserialmode != static_cast<int>(SerialMode::WidthBit));
    Combo10.SetListIndex(s.pserialTrigrate);
}

void SerialTriggerPanel::SelectMode(int mode) {
    // A stored mode without an option button is ignored, and the frame keeps its present layout.
    if (Option3.Exists(mode)) {
        Option3[mode].SetValue(true);
    }
}

// ---- Mode selection --------------------------------------------------------------------------

void SerialTriggerPanel::Option3_Click(int index) {
    state::ProgramState& p = P();
    state::SerialTrigger& s = p.serialTrigger;
    Combo10.SetListIndex(s.pserialTrigrate);
    s.trigserialmode = static_cast<std::uint8_t>(index);
    // All that differs between modes is hidden first and each case shows what it uses, so nothing
    // of the previous mode stays visible. The channel list is not in this group because each case
    // sets it itself.
    for (tk::Control* c : std::initializer_list<tk::Control*>{&Label16, &Label11, &Combo10,
                                                              &Combo11, &Text5, &Check3, &Check4}) {
        c->SetVisible(false);
    }
    const auto mode = static_cast<SerialMode>(index);
    const auto showPeriod = [this] {
        Label16.SetVisible(true);
        Combo10.SetVisible(true);
        Text5.SetVisible(true);
    };
    const auto showOrder = [this] {
        Check3.SetVisible(true);
        Check4.SetVisible(true);
    };
    switch (mode) {
    case SerialMode::WidthBit:
    case SerialMode::WidthBitTiming:
        Combo12.SetVisible(false);
        if (mode == SerialMode::WidthBitTiming) {
            // Only the first item is renamed; a list not filled yet gets it as its item.
            if (!Combo12.SetList(0, kParallelTimingItem)) {
                Combo12.AddItem(kParallelTimingItem);
            }
            showPeriod();
        }
        break;
    case SerialMode::Uart:
        Combo12.SetVisible(true);
        // Selecting the baud rate can run Combo11_Click, which loads the unit and period belonging
        // to it.
        Combo11.SetListIndex(s.SerialBaudIndex);
        SetChannelItems(kUartItems);
        showPeriod();
        Label11.SetVisible(true);
        Combo11.SetVisible(true);
        showOrder();
        break;
    case SerialMode::RisingClock:
    case SerialMode::FallingClock:
        // Only the first kClockedFields widths are preset; later fields keep theirs. The values
        // are list positions, as everywhere in trigserialbit.
        std::fill_n(s.trigserialbit.begin(), kClockedFields, kClockedFieldBits);
        ShowFieldWidths();
        // One item only, so a two-item list from another mode is cut to its first entry, which is
        // then selected.
        SetChannelItems({p.model.laJ313mode == 1 ? kClockItemExpansion : kClockItem});
        Combo12.SetVisible(true);
        Combo12.SetListIndex(0);
        break;
    // I2C shares this branch for its channel items; its order boxes are hidden again below.
    default: // SPI and I2C
        Combo12.SetVisible(true);
        SetChannelItems(kSerialItems);
        showOrder();
        break;
    }
    const bool i2c = mode == SerialMode::I2c;
    for (int r = 0; r < kFieldRows; ++r) {
        FieldCaption(r).SetVisible(i2c);
    }
    if (i2c) {
        Check3.SetVisible(false);
        Check4.SetVisible(false);
        // Presets are written from field 0 on, whichever field the rows show; fields beyond the
        // preset table keep their widths.
        std::copy(kI2cFieldBits.begin(), kI2cFieldBits.end(), s.trigserialbit.begin());
        ShowFieldWidths();
        ShowFieldCaptions();
        Check3.SetValue(0);
        Check4.SetValue(1);
        Check2.SetValue(0);
        Check1.SetValue(1);
        // Order and radix are stored here as well as shown, because the boxes' handlers store
        // nothing while the busy flag is up.
        s.trigserialorder = kMsbFirst;
        s.trigserialtype = kSerialRadixHex;
    }
    if (mode == SerialMode::Uart) {
        // A UART frame carries its least significant bit first, so the LSB box is preset.
        Check3.SetValue(1);
        Check4.SetValue(0);
    }
}

void SerialTriggerPanel::SetChannelItems(const std::vector<std::string>& items) {
    // Items are renamed in place, so the chosen position survives a change of mode.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int at = static_cast<int>(i);
        if (at < Combo12.ListCount()) {
            Combo12.SetList(at, items[i]);
        } else {
            Combo12.AddItem(items[i]);
        }
    }
    // Surplus items go from the end, so the positions before them do not shift. From the serial
    // items to the single clock item, only position 1 is removed.
    while (Combo12.ListCount() > static_cast<int>(items.size())) {
        Combo12.RemoveItem(Combo12.ListCount() - 1);
    }
}

void SerialTriggerPanel::ShowChannelChoice() {
    const int choice = P().serialTrigger.trigla_scope;
    // A stored choice the present list does not hold, such as 1 with the single clock item, leaves
    // the selection as it is.
    if (choice >= 0 && choice < Combo12.ListCount()) {
        Combo12.SetListIndex(choice);
    }
}

void SerialTriggerPanel::ShowFields() {
    const state::SerialTrigger& s = P().serialTrigger;
    for (int r = 0; r < kFieldRows; ++r) {
        // Setting the text can run Text4_Change, which writes it back to the same field, as both
        // find the field through ShownField.
        Text4[r].SetText(s.trigserialtext[ShownField(s, r)]);
    }
    ShowFieldWidths();
}

void SerialTriggerPanel::ShowFieldWidths() {
    const state::SerialTrigger& s = P().serialTrigger;
    for (int r = 0; r < kFieldRows; ++r) {
        // A stored position above kFieldBitsMax - 1 is shown as that last one. The explicit int
        // gives std::min one type for the stored byte and the constant.
        Combo9[r].SetListIndex(std::min<int>(s.trigserialbit[ShownField(s, r)], kFieldBitsMax - 1));
    }
}

void SerialTriggerPanel::ShowFieldCaptions() {
    const state::SerialTrigger& s = P().serialTrigger;
    for (int r = 0; r < kFieldRows; ++r) {
        FieldCaption(r).SetCaption(s.SerialCaption[ShownField(s, r)]);
    }
}

// ---- Radix and bit order ---------------------------------------------------------------------

void SerialTriggerPanel::PairClicked(tk::CheckBox& clicked, tk::CheckBox& other) {
    // Should the other box's handler run in turn, it gives the clicked box the value it already
    // has, so the pair settles.
    other.SetValue(clicked.Value() == 1 ? 0 : 1);
}

void SerialTriggerPanel::Check1_Click() {
    if (Busy()) {
        return;
    }
    PairClicked(Check1, Check2);
    P().serialTrigger.trigserialtype = Check1.Value() == 1 ? kSerialRadixHex : kSerialRadixDecimal;
}

void SerialTriggerPanel::Check2_Click() {
    if (Busy()) {
        return;
    }
    PairClicked(Check2, Check1);
    // Read from the Hex box here too: ticking Decimal has just set Check1 to 0, so decimal is
    // stored.
    P().serialTrigger.trigserialtype = Check1.Value() == 1 ? kSerialRadixHex : kSerialRadixDecimal;
}

void SerialTriggerPanel::Check3_Click() {
    if (Busy()) {
        return;
    }
    PairClicked(Check3, Check4);
    // The MSB box decides for both order handlers; ticking LSB clears it and stores 0.
    P().serialTrigger.trigserialorder = Check4.Value() == 1 ? kMsbFirst : 0;
}

void SerialTriggerPanel::Check4_Click() {
    if (Busy()) {
        return;
    }
    PairClicked(Check4, Check3);
    P().serialTrigger.trigserialorder = Check4.Value() == 1 ? kMsbFirst : 0;
}

// ---- Fields ----------------------------------------------------------------------------------

void SerialTriggerPanel::Text4_Change(int r) {
    state::SerialTrigger& s = P().serialTrigger;
    // The record follows each edit. With the view starting at field 40, row 2 writes field 42.
    s.trigserialtext[ShownField(s, r)] = Text4[r].Text();
}

void SerialTriggerPanel::Combo9_Click(int r) {
    state::SerialTrigger& s = P().serialTrigger;
    const int position = Combo9[r].ListIndex();
    // Without a selection the position is -1, which would be stored as 255 in the byte.
    if (position >= 0) {
        s.trigserialbit[ShownField(s, r)] = static_cast<std::uint8_t>(position);
    }
}

void SerialTriggerPanel::VScroll4_Change() {
    state::SerialTrigger& s = P().serialTrigger;
    const int v = VScroll4.Value();
    // Stored before the rows are refilled, because ShownField reads it to choose both the texts
    // shown and the fields the rows write to.
    s.trigserialword = v;
    Label9.SetCaption(Digits(v));
    ShowFields();
    ShowFieldCaptions();
}

// ---- Baud rate, period and channels -----------------------------------------------------------

void SerialTriggerPanel::Combo11_Click() {
    const int position = Combo11.ListIndex();
    if (position < 0) {
        return;
    }
    P().serialTrigger.SerialBaudIndex = position;
    // A position without a preset leaves unit and period as they are. With one, the two controls
    // are set and their own handlers store the values.
    if (const std::optional<BaudPreset> preset = BaudPresetAt(position)) {
        Combo10.SetListIndex(preset->unit);
        Text5.SetText(Digits(preset->period));
    }
}

void SerialTriggerPanel::Combo10_Click() {
    const int position = Combo10.ListIndex();
    if (position >= 0) {
        P().serialTrigger.pserialTrigrate = static_cast<std::uint8_t>(position);
    }
}

void SerialTriggerPanel::Text5_Change() {
    P().serialTrigger.trigpulseno = tk::Val(Text5.Text());
}

void SerialTriggerPanel::Combo12_Click() {
    const int position = Combo12.ListIndex();
    if (position >= 0) {
        P().serialTrigger.trigla_scope = position;
    }
}

int SerialTriggerPanel::UnitPosition() const {
    const int position = Combo10.ListIndex();
    return position >= 0 ? position : P().serialTrigger.pserialTrigrate;
}

int SerialTriggerPanel::ChannelPosition() const {
    const int position = Combo12.ListIndex();
    return position >= 0 ? position : P().serialTrigger.trigla_scope;
}

// ---- Start index, Go and Clear ----------------------------------------------------------------

void SerialTriggerPanel::VScroll3_Change() {
    const int n = VScroll3.Value();
    P().serialTrigger.triggroupword = n;
    Go.SetCaption("Go to level " + Digits(n));
    // Keeps the owner's word list on the start word: index 5 selects its position 5.
    owner_.Combo1.SetListIndex(n);
}

void SerialTriggerPanel::Go_Click() {
    state::ProgramState& p = P();
    // Unit and channel come from the lists as they stand, with the records as fallback; the
    // remaining settings are read from the records.
    SerialCompileInputs in = SerialInputsFromRecords(p, UnitPosition(), ChannelPosition());
    in.firstShownLevel = owner_.VScroll2.Value();
    const SerialCompileResult result = CompileSerialTrigger(in);
    if (result.raisedPeriod) {
        // The compiler may raise the period, and the new one replaces the entered one in both
        // record and box.
        p.serialTrigger.trigpulseno = *result.raisedPeriod;
        Text5.SetText(Digits(static_cast<int>(*result.raisedPeriod)));
    }
    if (result.analogChannelsChosen) {
        Combo12.SetListIndex(kAnalogItem);
    }
    state::TriggerProgram& t = p.trigProgram;
    const auto shownWord =
        static_cast<std::size_t>(std::clamp(t.CurWord, 0, state::kTrigWords - 1));
    // Remembered before the program is applied, because t refers to the live records and the
    // compiled words can replace this source. The comparison below then shows whether the owner's
    // source display needs refreshing.
    const std::int32_t shownSource = t.WordSrc[shownWord];
    ApplySerialProgram(result, t);
    if (result.secondBoardChosen) {
        owner_.Combo14.SetListIndex(kSecondBoard);
    }
    if (t.WordSrc[shownWord] != shownSource) {
        owner_.ShowWordSource();
    }
    // The messages come after the program is applied, so they report on it and do not hold it
    // back. The lanes and rows are redrawn once the last is closed.
    for (const std::string& message : result.messages) {
        tk::MsgBox(message, tk::MsgBoxStyle::OkOnly);
    }
    owner_.ShowLanes();
    owner_.ShowRows(t.Triglevelcount);
}

void SerialTriggerPanel::Command5_Click() {
    // The same routine as the Clear Trigger button of the Parameters window, so it acts on the
    // trigger as a whole and not just on this frame.
    ClearTriggerLevels();
}

} // namespace setup
