#include "app/setup/form2.h"

#include <array>
#include <initializer_list>

namespace setup {

namespace {

// The designed source lists: two-channel models, and all others.
constexpr std::array<const char*, 3> kSourceListTwoChannel{"A1", "A2", "Logic1"};
constexpr std::array<const char*, 5> kSourceListOther{"A1", "A2", "A3", "A4", "Logic"};

constexpr std::array<const char*, 4> kProbeItems{"1:1", "10:1", "100:1", "1000:1"};
constexpr std::array<const char*, 3> kCouplingItems{"AC", "DC", "GND"};
constexpr std::array<const char*, 2> kNoYesItems{"NO", "YES"};
constexpr std::array<const char*, 3> kCaptureModeItems{"Single", "Normal", "Auto"};
// Volts/div lists, one per probe factor.
constexpr std::array<std::array<const char*, 9>, 4> kVdivItems{{
    {"10mV", "20mV", "50mV", "100mV", "200mV", "400mV", "1V", "2V", "4V"},
    {"100mV", "200mV", "500mV", "1V", "2V", "4V", "10V", "20V", "40V"},
    {"1V", "2V", "5V", "10V", "20V", "40V", "100V", "200V", "400V"},
    {"10V", "20V", "50V", "100V", "200V", "400V", "1000V", "2000V", "4000V"},
}};
constexpr int kDesignProbe = 1; // the volts/div lists shown at design: the x10 probe's

// Design sizes in pixels; the arrangement places the controls (app/model/arrange_parameters.cpp)
// in two columns 95 pixels apart, 20 pixels a row.
constexpr double kRowHeight = 20;
constexpr double kCaptionWidth = 55;
constexpr double kColumnWidth = 85;
constexpr double kReadoutWidth = 68;
constexpr double kSpinWidth = 17;
constexpr double kListWidth = 100; // rate and memory lists
// The trigger column: its row captions have 50 pixels before the lists in the wide arrangement,
// and the level row 18 pixels between the source and the slope lists.
constexpr double kTriggerCaptionWidth = 50;
constexpr double kLevelRowHeight = 18;

constexpr int kPositionMin = 3;
constexpr int kPositionMax = 253;
constexpr int kPositionCentre = 128;

void Size(tk::Control& c, double width, double height = kRowHeight) {
    c.SetWidth(width);
    c.SetHeight(height);
}

template <std::size_t N>
void AddItems(tk::ComboBox& combo, const std::array<const char*, N>& items) {
    for (const char* item : items) {
        combo.AddItem(item);
    }
}

} // namespace

Form2::Form2()
    : tk::Form(tk::FormKind::Tool), HScroll1(*this, Qt::Horizontal), Label29(*this, "Probe"),
      Label13(*this, "Volt/Div"), Label15(*this, "Coupling"), Label14(*this, "Position"),
      Combo11(*this), Combo15(*this), Combo8(*this), Combo13(*this), Label9(*this), Label17(*this),
      Label4(*this, "1 CH"), Combo2(*this), Label7(*this, "32 CH"), Combo9(*this), Label19(*this),
      Combo14(*this), Label31(*this), Label32(*this), Label33(*this), Label34(*this),
      Label35(*this), Label21(*this), VScroll6(*this, Qt::Vertical), Combo5(*this), Text1(*this),
      Text2(*this), Combo4(*this), Label2(*this, "Memory"), Label5(*this, "Rate"),
      Command1(*this, "Clear Trigger") {
    SetCaption("Parameters");
    SetScaleMode(tk::ScaleMode::Pixels);
    for (int i = 0; i < 2; ++i) {
        Label3.Load(i, *this, i == 0 ? "A1" : "A2");
        VScroll1.Load(i, *this, Qt::Vertical);
        VScroll1[i].SetMax(kPositionMax);
        VScroll1[i].SetMin(kPositionMin);
        VScroll1[i].SetValue(kPositionCentre);
        Combo7.Load(i, *this);
        Label1.Load(i, *this);
        VScroll2.Load(i, *this, Qt::Vertical);
    }
    for (int p = 0; p < 4; ++p) {
        for (tk::ControlArray<tk::ComboBox>* lists : {&Combo10, &Combo16}) {
            tk::ComboBox& list = lists->Load(p, *this);
            AddItems(list, kVdivItems[static_cast<std::size_t>(p)]);
            list.SetVisible(p == kDesignProbe);
        }
    }
    Combo3.Load(0, *this);
    Combo1.Load(0, *this);
    AddItems(Combo7[0], kSourceListTwoChannel);
    AddItems(Combo7[1], kSourceListOther);
    AddItems(Combo11, kProbeItems);
    AddItems(Combo15, kProbeItems);
    AddItems(Combo8, kCouplingItems);
    AddItems(Combo13, kCouplingItems);
    AddItems(Combo2, kNoYesItems);
    AddItems(Combo9, kNoYesItems);
    AddItems(Combo4, kCaptureModeItems);
    PlaceDesign();
    WireChannelHandlers();
    WireTimebaseHandlers();
    PlaceTriggerDesign();
    WireTriggerHandlers();
}

void Form2::PlaceDesign() {
    using Controls = std::initializer_list<tk::Control*>;
    for (tk::Control* c : Controls{&HScroll1, &Label29, &Label13, &Label15, &Label14, &Label4,
                                   &Label7, &Label2, &Label5}) {
        Size(*c, kCaptionWidth);
    }
    for (tk::Control* c : Controls{&Combo11, &Combo15, &Combo8, &Combo13, &Combo2, &Combo9,
                                   &Label3[0], &Label3[1]}) {
        Size(*c, kColumnWidth);
    }
    for (int p = 0; p < 4; ++p) {
        Size(Combo10[p], kColumnWidth);
        Size(Combo16[p], kColumnWidth);
    }
    Size(Label9, kReadoutWidth);
    Size(Label17, kReadoutWidth);
    Size(VScroll1[0], kSpinWidth);
    Size(VScroll1[1], kSpinWidth);
    Size(Combo3[0], kListWidth);
    Size(Combo1[0], kListWidth);
    // The trigger column: lists and boxes as wide as the channel columns, the level and
    // threshold bars small spinners beside their readouts, like the position bars.
    for (tk::Control* c : Controls{&Label19, &Label31, &Label32, &Label33, &Label34, &Label35}) {
        Size(*c, kTriggerCaptionWidth);
    }
    for (tk::Control* c :
         Controls{&Combo7[0], &Combo7[1], &Combo14, &Combo5, &Combo4, &Text1, &Text2}) {
        Size(*c, kColumnWidth);
    }
    for (tk::Control* c : Controls{&Label21, &Label1[0], &Label1[1]}) {
        Size(*c, kReadoutWidth, kLevelRowHeight);
    }
    for (tk::Control* c : Controls{&VScroll6, &VScroll2[0], &VScroll2[1]}) {
        Size(*c, kSpinWidth, kLevelRowHeight);
    }
    Size(Command1, kListWidth);
}

} // namespace setup
