#pragma once
// The scroll bars of a timing view: the screen start, cursors A, B and T, the trigger delay,
// the V1 and V2 bars, the first channel row and the rows shown, and the state list. Each bar
// stores its value in the view's records and redraws; ViewLock keeps a bar that code sets
// while another handler runs from storing or redrawing twice.

#include <string>

namespace views {

class form1;

void HScroll1_Scroll(form1& w);
void HScroll1_Change(form1& w);
void HScroll3_Change(form1& w);
void HScroll5_Change(form1& w);
void HScroll6_Change(form1& w);
void HScroll7_Change(form1& w);
void VScroll2_Change(form1& w);
void VScroll3_Change(form1& w);
void VScroll1_Change(form1& w);
void VScroll4_Change(form1& w);
void ScrollBar1_Change(form1& w);

} // namespace views
