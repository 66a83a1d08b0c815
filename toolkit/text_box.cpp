#include "toolkit/text_box.h"

#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

namespace tk {

namespace {

// Refuses typing that would make the text longer than the box's MaxLength, but lets the user
// shorten a longer text that code put there. QLineEdit's own maxLength would cut code's texts.
class LengthValidator : public QValidator {
  public:
    LengthValidator(const int& maxLength, const std::string& current, QObject* parent)
        : QValidator(parent), maxLength_(maxLength), current_(current) {}
    State validate(QString& input, int&) const override {
        const qsizetype max = maxLength_;
        if (max == 0 || input.size() <= max) {
            return Acceptable;
        }
        return input.size() > QString::fromStdString(current_).size() ? Invalid : Intermediate;
    }

  private:
    const int& maxLength_;
    const std::string& current_;
};

class ClickFilter : public QObject {
  public:
    ClickFilter(Event<>& click, QObject* parent) : QObject(parent), click_(click) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            click_();
        }
        return false;
    }

  private:
    Event<>& click_;
};

} // namespace

TextBox::TextBox(Container& parent, const std::string& text)
    : Control(parent, new QLineEdit(ToQ(text)), kSysWindowText, kSysWindowBackground), text_(text) {
    QLineEdit* edit = Edit();
    edit->setValidator(new LengthValidator(maxLength_, text_, edit));
    edit->installEventFilter(new ClickFilter(Click, edit));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& t) {
        std::string s = FromQ(t);
        if (s != text_) {
            text_ = std::move(s);
            Change();
        }
    });
}

QLineEdit* TextBox::Edit() const {
    return static_cast<QLineEdit*>(Widget());
}

void TextBox::SetText(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    {
        const QSignalBlocker block(Edit());
        Edit()->setText(ToQ(text));
    }
    Change();
}

bool TextBox::Locked() const {
    return Edit()->isReadOnly();
}
void TextBox::SetLocked(bool locked) {
    Edit()->setReadOnly(locked);
}

} // namespace tk
