#include "app/views/form1.h"

namespace views {

form1::form1(tk::MdiForm& parent)
    : tk::Form(parent), Picture1(*this), Combo1(*this), Combo2(*this), Label27(*this),
      HScroll1(*this, Qt::Horizontal), HScroll3(*this, Qt::Horizontal),
      HScroll5(*this, Qt::Horizontal), HScroll6(*this, Qt::Horizontal),
      HScroll7(*this, Qt::Horizontal), Label6(*this), Label7(*this), Label8(*this), Label12(*this),
      VScroll1(*this, Qt::Vertical), VScroll2(*this, Qt::Vertical), VScroll3(*this, Qt::Vertical),
      Label9(*this), Label10(*this), Label20(*this) {
    SetScaleMode(tk::ScaleMode::Pixels);
    for (int i = 0; i < kRowBoxes; ++i) {
        Text1.Load(i, *this);
        LabelV1.Load(i, *this);
        LabelV2.Load(i, *this);
        LabelTrig.Load(i, *this);
    }
    for (int i = 0; i < kTraceBoxes; ++i) {
        Text17.Load(i, *this);
        Check1.Load(i, *this);
        Text18.Load(i, *this);
        Check2.Load(i, *this);
    }
}

} // namespace views
