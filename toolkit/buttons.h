// Command buttons, check boxes and option buttons.
//
// - CommandButton: `Click` when the user presses it.
// - CheckBox: Value 0 (clear) or 1 (ticked). `Click` runs whenever the value changes, by the
//   user or by SetValue from code, at once and nested; setting the value it holds runs nothing;
//   any other value is refused (returns false).
// - OptionButton: one selected at a time among the option buttons of one container. Selecting
//   one (user or code) clears the others of its container without running their handlers and
//   runs its own `Click`; selecting the selected one runs nothing. SetValue(false) clears it
//   without a Click, so code may leave a group with none selected; the user cannot clear one.
#pragma once

#include <string>

#include "toolkit/control.h"
#include "toolkit/event.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace tk {

class CommandButton : public Control {
  public:
    explicit CommandButton(Container& parent, const std::string& caption = {});
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    QPushButton* Button() const;

    Event<> Click;
};

class CheckBox : public Control {
  public:
    explicit CheckBox(Container& parent, const std::string& caption = {});
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    int Value() const { return value_; }
    // False for a value other than 0 and 1.
    bool SetValue(int value);
    QCheckBox* Box() const;

    Event<> Click;

  private:
    int value_ = 0;
};

class OptionButton : public Control {
  public:
    explicit OptionButton(Container& parent, const std::string& caption = {});
    ~OptionButton() override;
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Value() const { return value_; }
    void SetValue(bool value);
    QRadioButton* Button() const;

    Event<> Click;

  private:
    void Show(bool value);

    bool value_ = false;
};

} // namespace tk
