#include "toolkit/buttons.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tk {

CommandButton::CommandButton(Container& parent, const std::string& caption)
    : Control(parent, new QPushButton(ToQ(caption)), kSysButtonText, kSysButtonFace) {
    QObject::connect(Button(), &QPushButton::clicked, Button(), [this] { Click(); });
}

QPushButton* CommandButton::Button() const {
    return static_cast<QPushButton*>(Widget());
}
std::string CommandButton::Caption() const {
    return FromQ(Button()->text());
}
void CommandButton::SetCaption(const std::string& caption) {
    Button()->setText(ToQ(caption));
}

CheckBox::CheckBox(Container& parent, const std::string& caption)
    : Control(parent, new QCheckBox(ToQ(caption)), kSysButtonText, kSysButtonFace) {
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
std::string CheckBox::Caption() const {
    return FromQ(Box()->text());
}
void CheckBox::SetCaption(const std::string& caption) {
    Box()->setText(ToQ(caption));
}

bool CheckBox::SetValue(int value) {
    if (value != 0 && value != 1) {
        return false;
    }
    if (value != value_) {
        value_ = value;
        {
            const QSignalBlocker block(Box());
            Box()->setChecked(value == 1);
        }
        Click();
    }
    return true;
}

OptionButton::OptionButton(Container& parent, const std::string& caption)
    : Control(parent, new QRadioButton(ToQ(caption)), kSysButtonText, kSysButtonFace) {
    // The group is kept here, per container, so that code can also clear every option.
    Button()->setAutoExclusive(false);
    parent.AddOption(this);
    QObject::connect(Button(), &QRadioButton::clicked, Button(), [this](bool checked) {
        if (checked) {
            SetValue(true);
        } else {
            Show(true); // a click on the selected option leaves it selected
        }
    });
}

OptionButton::~OptionButton() {
    Parent().RemoveOption(this);
}

QRadioButton* OptionButton::Button() const {
    return static_cast<QRadioButton*>(Widget());
}
std::string OptionButton::Caption() const {
    return FromQ(Button()->text());
}
void OptionButton::SetCaption(const std::string& caption) {
    Button()->setText(ToQ(caption));
}

void OptionButton::Show(bool value) {
    const QSignalBlocker block(Button());
    Button()->setChecked(value);
}

void OptionButton::SetValue(bool value) {
    if (value == value_) {
        Show(value);
        return;
    }
    value_ = value;
    Show(value);
    if (!value) {
        return;
    }
    for (OptionButton* other : Parent().Options()) {
        if (other != this && other->value_) {
            other->value_ = false;
            other->Show(false);
        }
    }
    Click();
}

} // namespace tk
