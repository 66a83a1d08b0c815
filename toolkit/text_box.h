// Text boxes (one line).
//
// - `Change` runs whenever the text changes, by the user's typing or by SetText from code, at
//   once and nested; setting the text it holds runs nothing.
// - MaxLength (0 = no limit) bounds only what the user types; code may set a longer text, which
//   is kept whole.
// - Locked makes the box read-only for the user; code still sets it.
// - `Click` runs when the user clicks into the box (the toolbar's caption boxes use it).
#pragma once

#include <string>

#include "toolkit/control.h"
#include "toolkit/event.h"

class QLineEdit;

namespace tk {

class TextBox : public Control {
  public:
    explicit TextBox(Container& parent, const std::string& text = {});

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length < 0 ? 0 : length; }
    bool Locked() const;
    void SetLocked(bool locked);
    QLineEdit* Edit() const;

    Event<> Change;
    Event<> Click;

  private:
    std::string text_;
    int maxLength_ = 0;
};

} // namespace tk
