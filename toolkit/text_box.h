// Text boxes (one line).
//
// - `Change` runs whenever the text changes, by the user's typing or by SetText from code, at
//   once and nested; setting the text it holds runs nothing.
// - Text reads back what was set at once; the line edit itself gets a text set from code lazily
//   (see pending_text.h), so several texts set within one turn of the event loop are laid out
//   once. Edit() hands a text still held back over before it returns the line edit.
// - MaxLength (0 = no limit) bounds only what the user types; code may set a longer text, which
//   is kept whole.
// - Typing or pasting a character the system's files cannot hold (a control character, or one
//   without a code in the code page, see text/code_page.h) is refused; code may set any text.
// - Locked makes the box read-only for the user; code still sets it.
// - `Click` runs when the user clicks into the box (the toolbar's caption boxes use it).
// - `Validate` runs when the box loses the focus; leaving the box is always allowed.
#pragma once

#include <string>

#include "toolkit/control.h"
#include "toolkit/event.h"
#include "toolkit/pending_text.h"

class QLineEdit;

namespace tk {

class TextBox : public Control {
  public:
    explicit TextBox(Container& parent, const std::string& text = {});

    const std::string& Text() const { return text_.Text(); }
    void SetText(const std::string& text);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length < 0 ? 0 : length; }
    bool Locked() const;
    void SetLocked(bool locked);
    QLineEdit* Edit() const;

    Event<> Change;
    Event<> Click;
    Event<> Validate;

  private:
    QLineEdit* Line() const;

    PendingText text_;
    int maxLength_ = 0;
};

} // namespace tk
