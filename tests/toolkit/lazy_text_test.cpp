// Texts set from code reach their widgets lazily: the property reads back at once, the widget
// gets only the last of several texts, once, before anyone sees or types into it.
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <gtest/gtest.h>

#include "toolkit/form.h"
#include "toolkit/pending_text.h"
#include "toolkit/text_box.h"

namespace {

// Handles the events queued so far and returns. This is the turn of the event loop at which
// pending texts reach visible widgets.
void RunEvents() {
    QApplication::processEvents();
}

// Counts the window-title changes a widget receives: one per caption handed over.
class TitleChanges : public QObject {
  public:
    // Counting starts here, so titles the widget received earlier are left out.
    explicit TitleChanges(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowTitleChange) {
            ++count;
        }
        // False lets the event go on to the widget; the filter only observes.
        return false;
    }
    int count = 0;
};

// Member order matters: text is built last and destroyed first, so the widget it watches and the
// vector its callback fills both outlive it. The starting text "first" counts as already held by
// the widget and is not handed over.
struct Watched {
    Watched() {
        widget.resize(40, 20);
        text.Watch(&widget);
    }
    QWidget widget;
    std::vector<std::string> handed;
    tk::PendingText text{[this](const std::string& t) { handed.push_back(t); }, "first"};
};

// Set returns true only when the text differs from the current one, so the second "b" gives false.
// Text() follows at once, while the callback sees only "c", and a further turn hands over nothing
// more.
TEST(PendingText, SeveralTextsOnScreenAreHandedOverOnceAtTheNextTurn) {
    Watched w;
    w.widget.show();
    EXPECT_TRUE(w.text.Set("a"));
    EXPECT_TRUE(w.text.Set("b"));
    EXPECT_FALSE(w.text.Set("b"));
    EXPECT_TRUE(w.text.Set("c"));
    EXPECT_EQ(w.text.Text(), "c");
    EXPECT_TRUE(w.handed.empty());
    RunEvents();
    EXPECT_EQ(w.handed, std::vector<std::string>{"c"});
    RunEvents();
    EXPECT_EQ(w.handed.size(), 1u);
}

TEST(PendingText, AHiddenWidgetGetsTheTextWhenShownNotBefore) {
    Watched w;
    w.text.Set("a");
    w.text.Set("b");
    RunEvents();
    EXPECT_TRUE(w.handed.empty());
    w.widget.show();
    // No events are run after show(), so the hand-over happens within show() itself, before the
    // widget can be seen with an old text.
    EXPECT_EQ(w.handed, std::vector<std::string>{"b"});
}

TEST(PendingText, FlushHandsOverOnlyWhatIsPending) {
    Watched w;
    w.text.Flush();
    EXPECT_TRUE(w.handed.empty());
    w.text.Set("a");
    w.text.Flush();
    w.text.Flush();
    EXPECT_EQ(w.handed, std::vector<std::string>{"a"});
    w.text.Set("b");
    // Adopt replaces the text and drops the pending "b", so the next Flush has nothing to do.
    w.text.Adopt("typed"); // the widget holds it already
    w.text.Flush();
    EXPECT_EQ(w.handed, std::vector<std::string>{"a"});
    EXPECT_EQ(w.text.Text(), "typed");
}

// There is no value to compare: the test passes if running the queued events after the destruction
// does no harm.
TEST(PendingText, ATextGoneBeforeItsTurnIsNotHandedOver) {
    auto w = std::make_unique<Watched>();
    w->widget.show();
    w->text.Set("a");
    w.reset();
    RunEvents(); // the queued hand-over must not reach the destroyed text
    SUCCEED();
}

class BoxForm : public tk::Form {
  public:
    BoxForm() : tk::Form(tk::FormKind::Free) {
        Text1.Move(150, 150, 3000, 300);
        // Set after Text1 was built with "Ready", so that first text is not recorded as a change.
        Text1.Change = [this] { changes.push_back(Text1.Text()); };
        Move(0, 0, 4500, 1500);
    }
    // Reads the Qt widget without handing over a pending text, unlike Edit(). The tests need it to
    // see what the widget really holds at a given moment.
    QLineEdit* Raw() const { return static_cast<QLineEdit*>(Text1.Widget()); }
    tk::TextBox Text1{*this, "Ready"};
    std::vector<std::string> changes;
};

TEST(TextBoxLazy, ReadsBackAtOnceAndTheShownBoxGetsTheLastTextAfterEvents) {
    BoxForm f;
    f.Show();
    RunEvents();
    for (const char* status : {"Pre-trigger", "Waiting", "Getting data", "Completed"}) {
        f.Text1.SetText(status);
    }
    EXPECT_EQ(f.Text1.Text(), "Completed");
    EXPECT_EQ(f.changes.size(), 4u); // Change still runs for every text, at once
    // No event has run since the four texts were set, so the widget still holds its first text.
    EXPECT_EQ(f.Raw()->text(), "Ready");
    RunEvents();
    EXPECT_EQ(f.Raw()->text(), "Completed");
}

TEST(TextBoxLazy, EditAndPaintingHandTheTextOverFirst) {
    BoxForm f;
    f.Text1.SetText("asked for");
    // The form has not been shown and no events were run, so the call to Edit() itself must
    // deliver the text.
    EXPECT_EQ(f.Text1.Edit()->text(), "asked for");

    f.Show();
    RunEvents();
    f.Text1.SetText("painted");
    f.Window()->grab(); // paints without running the event loop
    EXPECT_EQ(f.Raw()->text(), "painted");
}

TEST(TextBoxLazy, TypingGoesIntoTheTextSetFromCode) {
    BoxForm f;
    f.Show();
    RunEvents();
    f.Text1.SetText("12");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    // Sent straight to the widget, with no turn of the event loop in between. The pending "12"
    // must go in before the key is handled; otherwise the 5 would be added to "Ready" and then be
    // lost when "12" arrived.
    QApplication::sendEvent(f.Raw(), &key);
    EXPECT_EQ(f.Text1.Text(), "125");
    EXPECT_EQ(f.Raw()->text(), "125");
    RunEvents();
    EXPECT_EQ(f.Raw()->text(), "125"); // nothing stale handed over later
}

TEST(TextBoxLazy, ABoxDestroyedBeforeItsTurnIsSafe) {
    auto f = std::make_unique<BoxForm>();
    f->Show();
    f->Text1.SetText("gone");
    f.reset();
    RunEvents();
    SUCCEED();
}

TEST(FormCaptionLazy, ATopLevelWindowTakesTheLastCaptionOnceAfterEvents) {
    BoxForm f;
    f.Show();
    RunEvents();
    // Created after the events have run, so the title set while the form was first shown is not
    // counted.
    TitleChanges titles(f.Window());
    f.SetCaption("view 1");
    f.SetCaption("view 1   time of last data=1");
    f.SetCaption("view 1   time of last data=2");
    EXPECT_EQ(f.Caption(), "view 1   time of last data=2");
    EXPECT_EQ(titles.count, 0);
    RunEvents();
    EXPECT_EQ(titles.count, 1);
    EXPECT_EQ(f.Window()->windowTitle(), "view 1   time of last data=2");
}

class ChildForm : public tk::Form {
  public:
    explicit ChildForm(tk::MdiForm& main) : tk::Form(main) {}
};

// Five captions are set while the child is hidden, and running events delivers none of them. Show
// hands over the last one, "=4ms", as a single title change, and the subwindow's title bar takes
// it too.
TEST(FormCaptionLazy, AHiddenMdiChildTakesItsCaptionWhenShown) {
    tk::MdiForm main;
    main.Show();
    ChildForm view(main);
    TitleChanges titles(view.Window());
    for (int pass = 0; pass < 5; ++pass) {
        view.SetCaption("Timing view  1  =" + std::to_string(pass) + "ms");
    }
    RunEvents();
    EXPECT_EQ(titles.count, 0);
    view.Show();
    EXPECT_EQ(titles.count, 1);
    QMdiSubWindow* sub = main.MdiArea()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), "Timing view  1  =4ms");
}

TEST(FormCaptionLazy, TheTitleBarPaintedWithoutEventsShowsTheLastCaption) {
    tk::MdiForm main;
    main.Move(0, 0, 9000, 6000);
    ChildForm view(main);
    main.Show();
    view.Show();
    RunEvents();
    view.SetCaption("stamped");
    // Painting the main window must bring the child's pending caption to its title bar first, as
    // no events run between SetCaption and the check.
    main.Window()->grab();
    QMdiSubWindow* sub = main.MdiArea()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), "stamped");
}

} // namespace
