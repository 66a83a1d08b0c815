/*
 * Joins Qt's push, check and radio buttons to the toolkit's Click events. The check box and option
 * button keep their own value_ beside Qt's checked state, and Click follows changes of value_, not
 * Qt's signals. User actions arrive through the connected lambdas and code through SetValue; both
 * compare with value_ first, so a change is reported once.
 */
#include "toolkit/buttons.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tk {

CaptionedButton::CaptionedButton(Container& parent, QAbstractButton* button)
    : Control(parent, button, kSysButtonText, kSysButtonFace) {}

std::string CaptionedButton::Caption() const {
    return FromQ(static_cast<QAbstractButton*>(Widget())->text());
}

void CaptionedButton::SetCaption(const std::string& caption) {
    static_cast<QAbstractButton*>(Widget())->setText(ToQ(caption));
    FitText();
}

CommandButton::CommandButton(Container& parent, const std::string& caption)
    : CaptionedButton(parent, new QPushButton(ToQ(caption))) {
    // The button is also the context object, so Qt drops the connection when the button is
    // destroyed.
    QObject::connect(Button(), &QPushButton::clicked, Button(), [this] { Click(); });
}

QPushButton* CommandButton::Button() const {
    return static_cast<QPushButton*>(Widget());
}

CheckBox::CheckBox(Container& parent, const std::string& caption)
    : CaptionedButton(parent, new QCheckBox(ToQ(caption))) {
    QObject::connect(Box(), &QCheckBox::toggled, Box(), [this](bool checked) {
        const int v = checked ? 1 : 0;
        if (v != value_) {
            value_ = v;
            Click();
        }
    });
}

QCheckBox* CheckBox::Box() const {
    return static_cast<QCheckBox*>(Widget());
}

bool CheckBox::SetValue(int value) {
    if (value != 0 && value != 1) {
        return false;
    }
    if (value != value_) {
        // Stored before Click runs, so a handler that reads the value or sets it again sees the
        // new state.
        value_ = value;
        {
            // Keeps setChecked from emitting toggled. The inner scope ends the block before Click,
            // so handlers run with signals working again.
            const QSignalBlocker block(Box());
            Box()->setChecked(value == 1);
        }
        Click();
    }
    return true;
}

OptionButton::OptionButton(Container& parent, const std::string& caption)
    : CaptionedButton(parent, new QRadioButton(ToQ(caption))) {
    // The group is kept here, per container, so that code can also clear every option.
    Button()->setAutoExclusive(false);
    parent.AddOption(this);
    // Qt emits clicked for user presses but not for setChecked, so Show cannot lead back here.
    QObject::connect(Button(), &QRadioButton::clicked, Button(), [this](bool checked) {
        if (checked) {
            SetValue(true);
        } else {
            Show(true); // a click on the selected option leaves it selected
        }
    });
}

OptionButton::~OptionButton() {
    // The container holds a plain pointer to this button, which must not outlive it.
    Parent().RemoveOption(this);
}

QRadioButton* OptionButton::Button() const {
    return static_cast<QRadioButton*>(Widget());
}

void OptionButton::Show(bool value) {
    const QSignalBlocker block(Button());
    Button()->setChecked(value);
}

void OptionButton::SetValue(bool value) {
    if (value == value_) {
        // Qt may already have flipped the button, so the display is set again even when the value
        // is unchanged.
        Show(value);
        return;
    }
    value_ = value;
    Show(value);
    if (!value) {
        return;
    }
    // The others are cleared before Click, so a handler finds just this option selected.
    for (OptionButton* other : Parent().Options()) {
        if (other != this && other->value_) {
            other->value_ = false;
            other->Show(false);
        }
    }
    Click();
}

} // namespace tk
