// Inside the toolkit: a control placed on a shown form asks the form, once control is back in
// the event loop, to fit its captions again and, for a dialog or tool window, to grow until no
// control it shows is cut by its edge (a form's design size may be smaller than its controls
// need at the default font).
#pragma once

class QWidget;

namespace tk {

// `window` is the top-level window holding the control; anything but a form's window is
// ignored.
void RequestWindowFit(QWidget* window);

} // namespace tk
