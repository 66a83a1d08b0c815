#pragma once
// The rest of a timing view's controls: the cursor and screen labels, the object and zoom
// lists, the channel-name boxes, the trace check boxes, the state-list buttons and the
// window's resize and close; and the wiring of every control handler of a view.

namespace views {

class form1;

// Cursor to window: cursor A, B or T moved 20, 200 or 400 pixels right of the screen start.
void Label1_Click(form1& w);
void Label2_Click(form1& w);
void Label3_Click(form1& w);
// Window to cursor A, B, T, and the three cursors to the window: the object list's choice.
void Label6_Click(form1& w);
void Label7_Click(form1& w);
void Label8_Click(form1& w);
void Label11_Click(form1& w);
void Combo1_Click(form1& w);
// The zoom list's click, also called on a view to re-apply its zoom.
void Combo2_Click(form1& w);

void Text1_Change(form1& w);
void Text17_Change(form1& w);
void Check1_Click(form1& w, int index);
void Check2_Click(form1& w);
void Command1_Click(form1& w);
void Command2_Click(form1& w);
void Command3_Click(form1& w);

void ViewResized(form1& w);
void ViewUnloaded(form1& w);

} // namespace views
