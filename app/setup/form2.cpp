#include "app/setup/form2.h"

#include <array>

namespace setup {

namespace {

// The designed source lists: two-channel models, and all others.
constexpr std::array<const char*, 3> kSourceListTwoChannel{"A1", "A2", "Logic1"};
constexpr std::array<const char*, 5> kSourceListOther{"A1", "A2", "A3", "A4", "Logic"};

} // namespace

Form2::Form2()
    : tk::Form(tk::FormKind::Tool), HScroll1(*this, Qt::Horizontal), Label29(*this), Label13(*this),
      Label15(*this), Label14(*this), Combo11(*this), Combo15(*this), Combo8(*this), Combo13(*this),
      Label9(*this), Label17(*this), Label4(*this), Combo2(*this), Label7(*this, "32 CH"),
      Combo9(*this), Label19(*this), Combo14(*this), Label31(*this), Label32(*this), Label33(*this),
      Label34(*this), Label35(*this), Label21(*this), VScroll6(*this, Qt::Vertical), Combo5(*this),
      Text1(*this), Text2(*this), Combo4(*this), Label2(*this), Label5(*this),
      Command1(*this, "Clear Trigger") {
    SetScaleMode(tk::ScaleMode::Pixels);
    for (int i = 0; i < 2; ++i) {
        Label3.Load(i, *this);
        VScroll1.Load(i, *this, Qt::Vertical);
        Combo7.Load(i, *this);
        Label1.Load(i, *this);
        VScroll2.Load(i, *this, Qt::Vertical);
    }
    for (int i = 0; i < 4; ++i) {
        Combo10.Load(i, *this);
        Combo16.Load(i, *this);
    }
    Combo3.Load(0, *this);
    Combo1.Load(0, *this);
    for (const char* item : kSourceListTwoChannel) {
        Combo7[0].AddItem(item);
    }
    for (const char* item : kSourceListOther) {
        Combo7[1].AddItem(item);
    }
}

} // namespace setup
