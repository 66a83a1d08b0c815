/*
 * Drives a text box, a label and a line item on one form and checks which handlers run and what
 * text is kept. The form's constructor wires the controls to counters and lists, which the tests
 * read after acting on the controls. Calls on the toolkit objects stand for program code, while Qt
 * events and edits on the inner QLineEdit stand for the user. Events go out through sendEvent, so
 * their handlers have finished before the next line checks the result.
 */
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/line_item.h"
#include "toolkit/text_box.h"

namespace {

class TextForm : public tk::Form {
  public:
    TextForm() : tk::Form(tk::FormKind::Free) {
        Text1.Change = [this] { changes.push_back(Text1.Text()); };
        Text1.Click = [this] { ++textClicks; };
        Label12.Click = [this] { ++labelClicks; };
        // Places are in twips, 12 to a pixel: the label covers pixels 50 to 175 across and 25 to
        // 50 down, and the text box starts 125 down. The surface presses below use x 20, which is
        // clear of both.
        Label12.Move(600, 300, 1500, 300);
        Text1.Move(600, 1500, 1500, 300);
        Line1.Move(0, 900, 3000, 900);
        Move(0, 0, 6000, 4500);
    }
    void Form_MouseDown(int Button, int Shift, double X, double Y) override {
        downs.push_back({Button, Shift, X, Y});
    }
    struct Down {
        int button, shift;
        double x, y;
    };
    tk::TextBox Text1{*this};
    tk::Label Label12{*this, "12"};
    tk::LineItem Line1{*this};
    std::vector<std::string> changes;
    std::vector<Down> downs;
    int textClicks = 0;
    int labelClicks = 0;
};

// `at` is in pixels from the widget's own top left corner. The release names no held buttons, as
// Qt reports the state after the change.
void Click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF local(at);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, mods);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, mods);
    QApplication::sendEvent(w, &release);
}

TEST(TextBox, ChangeRunsForCodeAndUserButNotForTheSameText) {
    TextForm f;
    f.Text1.SetText("A1");
    f.Text1.SetText("A1");
    f.Text1.Edit()->insert("x"); // the user types
    EXPECT_EQ(f.changes, (std::vector<std::string>{"A1", "A1x"}));
    EXPECT_EQ(f.Text1.Text(), "A1x");
}

TEST(TextBox, MaxLengthBoundsTypingButKeepsCodeTextWhole) {
    TextForm f;
    f.Text1.SetMaxLength(4);
    f.Text1.SetText("longer than four");
    EXPECT_EQ(f.Text1.Text(), "longer than four");
    EXPECT_EQ(f.Text1.Edit()->text().toStdString(), "longer than four");

    f.Text1.SetText("abcd");
    f.Text1.Edit()->end(false);
    f.Text1.Edit()->insert("e"); // refused: would exceed 4
    EXPECT_EQ(f.Text1.Text(), "abcd");

    // Code text of 8 characters passes the limit of 4, and one backspace leaves 7, still over it.
    // The limit must therefore stop growth, not refuse every edit whose result is too long.
    f.Text1.SetText("abcdefgh");
    f.Text1.Edit()->end(false);
    f.Text1.Edit()->backspace(); // shortening a long text is allowed
    EXPECT_EQ(f.Text1.Text(), "abcdefg");
}

// What the system's files cannot hold is refused where it is typed or pasted: control
// characters and characters without a code in the code page. A text code put there stays
// editable.
TEST(TextBox, ControlCharactersAndCharactersOutsideTheCodePageAreRefusedWhenTyped) {
    TextForm f;
    QLineEdit* edit = f.Text1.Edit();
    for (int c = 0; c < 0x20; ++c) {
        // Code puts the text back each round, so a character that slipped through cannot spoil the
        // checks for the next one.
        f.Text1.SetText("ab");
        edit->end(false);
        // The insert is refused as a whole: the x and y around the control character are dropped
        // with it.
        edit->insert(QString("x") + QChar(c) + "y"); // a paste
        EXPECT_EQ(f.Text1.Text(), "ab") << c;
        QApplication::clipboard()->setText(QString("1") + QChar(c));
        edit->paste();
        EXPECT_EQ(f.Text1.Text(), "ab") << c;
    }
    edit->insert(QString::fromUtf8("\xE2\x86\x92")); // an arrow: no code
    EXPECT_EQ(f.Text1.Text(), "ab");
    for (const QChar c : QString::fromUtf8("\xE2\x82\xAC\xC3\xA9 \"1,")) { // euro, e-acute
        // Key_unknown names no key, so the character reaches the box through the event's text
        // alone.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &key);
    }
    EXPECT_EQ(f.Text1.Text(), "ab\xE2\x82\xAC\xC3\xA9 \"1,");
    QApplication::clipboard()->setText("pasted");
    edit->paste();
    EXPECT_EQ(f.Text1.Text(), "ab\xE2\x82\xAC\xC3\xA9 \"1,pasted");

    f.Text1.SetText("tab\there"); // code may set any text; the user may still edit it
    EXPECT_EQ(f.Text1.Text(), "tab\there");
    edit = f.Text1.Edit();
    edit->end(false);
    edit->insert("!");
    EXPECT_EQ(f.Text1.Text(), "tab\there!");
}

TEST(TextBox, LockedRefusesTypingOnly) {
    TextForm f;
    f.Text1.SetLocked(true);
    EXPECT_TRUE(f.Text1.Edit()->isReadOnly());
    f.Text1.SetText("code");
    EXPECT_EQ(f.Text1.Text(), "code");
}

TEST(TextBox, ClickIntoTheBoxRunsClick) {
    TextForm f;
    f.Show();
    Click(f.Text1.Widget(), {5, 5});
    EXPECT_EQ(f.textClicks, 1);
    EXPECT_TRUE(f.downs.empty());
}

TEST(TextBox, LosingTheFocusRunsValidate) {
    TextForm f;
    int validated = 0;
    f.Text1.Validate = [&] { ++validated; };
    // Sent straight to the widget, so the test needs neither a shown window nor real focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f.Text1.Widget(), &out);
    EXPECT_EQ(validated, 1);
}

TEST(Label, ClickRunsOnTheLabelAndNeverReachesTheForm) {
    TextForm f;
    f.Show();
    Click(f.Label12.Widget(), {5, 5});
    EXPECT_EQ(f.labelClicks, 1);
    EXPECT_TRUE(f.downs.empty());
}

TEST(Form, PressesOnTheSurfaceAndOnLineItemsReachTheForm) {
    TextForm f;
    f.Show();
    // On the line item at y 900 twips = 75 pixels: line items never take the mouse.
    Click(f.Surface(), {20, 75}, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(f.downs.size(), 1u);
    // The right button is 2, and Shift with Ctrl gives 3. The press at pixel 20 is 20 * 12 = 240
    // twips.
    EXPECT_EQ(f.downs[0].button, 2);
    EXPECT_EQ(f.downs[0].shift, 3);
    EXPECT_DOUBLE_EQ(f.downs[0].x, 240); // twips, the form's scale
    EXPECT_DOUBLE_EQ(f.downs[0].y, 900);

    f.SetScaleMode(tk::ScaleMode::Pixels);
    // Row 61 is 732 twips, between the label's lower edge at 600 and the line at 900. The same x
    // as before now reads 20, not 240: the position follows the scale mode in force at the press.
    Click(f.Surface(), {20, 61});
    ASSERT_EQ(f.downs.size(), 2u);
    EXPECT_EQ(f.downs[1].button, 1);
    EXPECT_DOUBLE_EQ(f.downs[1].x, 20);
    EXPECT_DOUBLE_EQ(f.downs[1].y, 61);
}

TEST(Label, CaptionIsPlainTextAndKeepsItsAmpersand) {
    TextForm f;
    f.Label12.SetCaption("A&B <b>");
    EXPECT_EQ(f.Label12.Caption(), "A&B <b>");
    EXPECT_EQ(f.Label12.Text()->textFormat(), Qt::PlainText);
}

} // namespace
