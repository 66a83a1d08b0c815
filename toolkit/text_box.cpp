#include "toolkit/text_box.h"

#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

#include "toolkit/text/code_page.h"

namespace tk {

namespace {

// Characters of `text` that the system's files cannot hold (see IsStorableCharacter).
qsizetype UnstorableCount(const QString& text) {
    qsizetype n = 0;
    for (const char32_t c : text.toUcs4()) {
        n += IsStorableCharacter(c) ? 0 : 1;
    }
    return n;
}

// Refuses typing or pasting that would make the text longer than the box's MaxLength, or that
// brings in a character the system's files cannot hold (a control character, or one without a
// code in the code page), but lets the user shorten or edit a text that code put there.
// QLineEdit's own maxLength would cut code's texts.
class InputValidator : public QValidator {
  public:
    InputValidator(const int& maxLength, const PendingText& current, QObject* parent)
        : QValidator(parent), maxLength_(maxLength), current_(current) {}
    State validate(QString& input, int&) const override {
        const QString current = QString::fromStdString(current_.Text());
        if (UnstorableCount(input) > UnstorableCount(current)) {
            return Invalid;
        }
        const qsizetype max = maxLength_;
        if (max == 0 || input.size() <= max) {
            return Acceptable;
        }
        return input.size() > current.size() ? Invalid : Intermediate;
    }

  private:
    const int& maxLength_;
    const PendingText& current_;
};

// Turns the box's mouse release into Click and its loss of focus into Validate.
class BoxEvents : public QObject {
  public:
    BoxEvents(TextBox& box, QObject* parent) : QObject(parent), box_(box) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            box_.Click();
        } else if (e->type() == QEvent::FocusOut) {
            box_.Validate();
        }
        return false;
    }

  private:
    TextBox& box_;
};

} // namespace

TextBox::TextBox(Container& parent, const std::string& text)
    : Control(parent, new QLineEdit(ToQ(text)), kSysWindowText, kSysWindowBackground),
      text_(
          [this](const std::string& t) {
              const QSignalBlocker block(Line());
              Line()->setText(ToQ(t));
          },
          text) {
    QLineEdit* edit = Line();
    text_.Watch(edit);
    edit->setValidator(new InputValidator(maxLength_, text_, edit));
    edit->installEventFilter(new BoxEvents(*this, edit));
    // The user's typing: the line edit holds the new text already.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& t) {
        std::string s = FromQ(t);
        if (s != text_.Text()) {
            text_.Adopt(std::move(s));
            Change();
        }
    });
}

QLineEdit* TextBox::Line() const {
    return static_cast<QLineEdit*>(Widget());
}

QLineEdit* TextBox::Edit() const {
    text_.Flush();
    return Line();
}

void TextBox::SetText(const std::string& text) {
    if (text_.Set(text)) {
        Change();
    }
}

bool TextBox::Locked() const {
    return Line()->isReadOnly();
}
void TextBox::SetLocked(bool locked) {
    Line()->setReadOnly(locked);
}

} // namespace tk
