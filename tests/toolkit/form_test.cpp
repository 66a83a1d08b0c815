/*
 * Runs forms through their life on real Qt widgets: creation on first touch, loading, unloading,
 * closing and placement. Forms held by a slot are created on demand and destroyed by a deferred
 * delete after unloading, whereas MDI children are only hidden when closed. The test forms count
 * their own handler calls, and the tests compare these counts with the visible state. Geometry is
 * checked both as the caller set it and as the whole pixels Qt received.
 */
#include "toolkit/form.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

#include "toolkit/buttons.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_box.h"

namespace {

// Delivers only the queued deletions, for all objects, and leaves other events queued. A test can
// therefore look at the counters just before and just after a form is destroyed.
void RunDeferredDeletes() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Kept outside the form, because the destructor count has to be readable once the form is gone.
struct Counts {
    int constructed = 0;
    int loads = 0;
    int unloads = 0;
    int destroyed = 0;
};

class CountingForm : public tk::Form {
  public:
    explicit CountingForm(Counts& c) : tk::Form(tk::FormKind::Dialog), counts_(c) {
        ++counts_.constructed;
        Command1.Click = [this] { Unload(); }; // a form that unloads itself from its handler
    }
    ~CountingForm() override { ++counts_.destroyed; }
    void Form_Load() override {
        ++counts_.loads;
        // Overwriting this text and later reading "loaded" again shows that a new form was loaded.
        Text1.SetText("loaded");
    }
    void Form_Unload(int& Cancel) override {
        ++counts_.unloads;
        Cancel = cancel ? 1 : 0;
    }
    tk::TextBox Text1{*this};
    tk::CommandButton Command1{*this, "OK"};
    bool cancel = false;

  private:
    Counts& counts_;
};

class FormSlotTest : public ::testing::Test {
  protected:
    // Declared before slot and so destroyed after it. Forms keep a reference to these counters and
    // write to them in their destructor, so a test that unloads a form also runs the deferred
    // deletes before it ends.
    Counts counts;
    // The slot calls this factory each time it needs a new form, not when the slot itself is
    // built.
    tk::FormSlot<CountingForm> slot{[this] { return std::make_unique<CountingForm>(counts); }};
};

// Asking Loaded() does not create the form. The first access through the arrow does, and the later
// call operator reaches the same one, so both counts stay at 1.
TEST_F(FormSlotTest, FirstTouchCreatesAndLoadsOnce) {
    EXPECT_FALSE(slot.Loaded());
    EXPECT_EQ(counts.constructed, 0);
    EXPECT_EQ(slot->Text1.Text(), "loaded");
    slot().Show();
    EXPECT_EQ(counts.constructed, 1);
    EXPECT_EQ(counts.loads, 1);
    EXPECT_TRUE(slot->Visible());
}

TEST_F(FormSlotTest, UnloadFromItsOwnHandlerThenATouchLoadsAfresh) {
    slot().Show();
    slot->Text1.SetText("edited");
    // click() runs the handler before it returns, so the unload has already happened on the next
    // line.
    slot->Command1.Button()->click(); // runs Unload inside the form's own handler
    EXPECT_EQ(counts.unloads, 1);
    EXPECT_FALSE(slot.Loaded());
    EXPECT_EQ(counts.destroyed, 0); // not while its handler may still run
    RunDeferredDeletes();
    EXPECT_EQ(counts.destroyed, 1);

    EXPECT_EQ(slot->Text1.Text(), "loaded"); // designed state again
    EXPECT_EQ(counts.constructed, 2);
    EXPECT_EQ(counts.loads, 2);
}

TEST_F(FormSlotTest, CancelledUnloadKeepsTheForm) {
    slot().Show();
    slot->cancel = true;
    // Form_Unload sets Cancel to 1 here, which makes Unload return false and leaves the slot's
    // form loaded and visible.
    EXPECT_FALSE(slot->Unload());
    EXPECT_TRUE(slot.Loaded());
    EXPECT_TRUE(slot->Visible());
}

TEST_F(FormSlotTest, CloseBoxUnloads) {
    slot().Show();
    // The window's own close takes the same path as Unload: the handler runs once and the slot
    // lets go of the form.
    slot->Window()->close();
    EXPECT_EQ(counts.unloads, 1);
    EXPECT_FALSE(slot.Loaded());
    RunDeferredDeletes();
    EXPECT_EQ(counts.destroyed, 1);
}

class ViewForm : public tk::Form {
  public:
    // The maximum leaves room for the value 700 that the test sets later.
    explicit ViewForm(tk::MdiForm& main) : tk::Form(main) { HScroll1.SetMax(1000); }
    void Form_Unload(int&) override { ++unloads; }
    tk::ScrollBar HScroll1{*this, Qt::Horizontal};
    int unloads = 0;
};

TEST(MdiChild, ClosedChildIsHiddenAndKeepsItsState) {
    tk::MdiForm main;
    ViewForm view(main);
    main.Show();
    view.SetCaption("Timing view  1");
    view.Show();
    view.HScroll1.SetValue(700);
    // value(0) gives a null pointer for an empty list, so a missing child fails the assertion
    // below and is not dereferenced.
    QMdiSubWindow* sub = main.MdiArea()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);

    sub->close(); // the child's close box
    EXPECT_EQ(view.unloads, 1);
    EXPECT_FALSE(view.Visible());
    // The subwindow stays in the MDI area while hidden, which is why the second Show brings back
    // the same scroll value and caption.
    EXPECT_EQ(main.MdiArea()->subWindowList().size(), 1);

    view.Show();
    EXPECT_TRUE(view.Visible());
    EXPECT_EQ(view.HScroll1.Value(), 700);
    EXPECT_EQ(view.Caption(), "Timing view  1");
}

TEST(MdiForm, LoadAndUnloadRunTheMainWindowsHandlers) {
    struct Main : tk::MdiForm {
        void MDIForm_Load() override { ++loads; }
        void MDIForm_Unload(int& Cancel) override {
            ++unloads;
            Cancel = 1; // the program ends itself; the window stays meanwhile
        }
        int loads = 0, unloads = 0;
    } main;
    main.Show();
    main.Window()->close();
    EXPECT_EQ(main.loads, 1);
    EXPECT_EQ(main.unloads, 1);
    EXPECT_TRUE(main.Visible());
}

// At 12 twips a pixel, 120, 240, 4800 and 3600 twips become 10, 20, 400 and 300 pixels. These are
// measured on the outer frame, not on the area inside it.
TEST(MdiChild, GeometryIsTheOuterFrameInTwipsInsideTheMdiArea) {
    tk::MdiForm main;
    main.Move(0, 0, 12000, 9000);
    ViewForm view(main);
    view.Show();
    view.Move(120, 240, 4800, 3600);
    EXPECT_EQ(view.Outer()->geometry(), QRect(10, 20, 400, 300));
    EXPECT_DOUBLE_EQ(view.Left(), 120);
    EXPECT_DOUBLE_EQ(view.Top(), 240);
    EXPECT_DOUBLE_EQ(view.Width(), 4800);
    EXPECT_DOUBLE_EQ(view.Height(), 3600);
}

class PlainForm : public tk::Form {
  public:
    explicit PlainForm(tk::FormKind kind = tk::FormKind::Free) : tk::Form(kind) {}
    tk::ScrollBar VScroll1{*this, Qt::Vertical};
};

TEST(Form, GeometryInTwipsAndControlsPlacedInScaleUnits) {
    PlainForm f;
    f.Move(1200, 2400, 3600, 2400);
    EXPECT_DOUBLE_EQ(f.Left(), 1200);
    EXPECT_DOUBLE_EQ(f.Width(), 3600);
    f.VScroll1.Move(5300, 0, 255, 375); // 12 twips a pixel
    // 5300 / 12 is 441.67 and becomes 442; 255 / 12 is 21.25 and becomes 21; 375 / 12 is 31.25 and
    // becomes 31.
    EXPECT_EQ(f.VScroll1.Widget()->geometry(), QRect(442, 0, 21, 31));
    // The value is not worked back from the pixels, which would give 442 * 12 = 5304.
    EXPECT_DOUBLE_EQ(f.VScroll1.Left(), 5300);

    f.SetScaleMode(tk::ScaleMode::Pixels);
    // Changing the scale mode leaves the control in place and only changes the unit in which its
    // position is read.
    EXPECT_DOUBLE_EQ(f.VScroll1.Left(), 5300 / 12.0);
    f.VScroll1.SetLeft(514.8); // fractional places read back as set, applied rounded
    EXPECT_DOUBLE_EQ(f.VScroll1.Left(), 514.8);
    EXPECT_EQ(f.VScroll1.Widget()->x(), 515);
    EXPECT_DOUBLE_EQ(f.ScaleWidth(), f.Surface()->width());
}

struct RoundCase {
    double twips;
    int pixels;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; otherwise it
// would print the struct as raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.twips << " twips";
}

class TwipsRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(TwipsRounding, HalvesGoToEven) {
    EXPECT_EQ(tk::TwipsToPixels(GetParam().twips), GetParam().pixels);
}

// 270 / 12 is 22.5 and goes down to 22, while 282 / 12 is 23.5 and goes up to 24. A negative half
// follows the same rule: -18 / 12 is -1.5 and gives -2.
INSTANTIATE_TEST_SUITE_P(Table, TwipsRounding,
                         ::testing::Values(RoundCase{270, 22}, RoundCase{282, 24},
                                           RoundCase{12, 1}, RoundCase{5.9, 0},
                                           RoundCase{-18, -2}, RoundCase{13152, 1096}));

TEST(Form, ToolWindowsAreOnTopAndAnyTopLevelFormCanBePutThere) {
    // On top of the main window only (window_placement_test.cpp): never above everything.
    PlainForm tool(tk::FormKind::Tool);
    EXPECT_TRUE(tool.OnTop());
    EXPECT_FALSE(tool.Window()->windowFlags() & Qt::WindowStaysOnTopHint);

    PlainForm f;
    f.Show();
    EXPECT_FALSE(f.OnTop());
    // Qt hides a widget when its parent or window flags change, so a visible form has to be shown
    // again after the switch, in both directions.
    f.SetOnTop(true);
    EXPECT_TRUE(f.OnTop());
    EXPECT_TRUE(f.Visible()); // a new owner does not leave it hidden
    f.SetOnTop(false);
    EXPECT_FALSE(f.OnTop());
    EXPECT_TRUE(f.Visible());
}

TEST(Form, DialogsHaveNoMinimiseOrMaximiseButtons) {
    PlainForm d(tk::FormKind::Dialog);
    const Qt::WindowFlags flags = d.Window()->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

// Constructing the form does not load it; the first Show does. Hide leaves it loaded, so the
// second Show does not run Form_Load again.
TEST(Form, ShowLoadsAndHideKeepsTheForm) {
    struct LoadForm : tk::Form {
        LoadForm() : tk::Form(tk::FormKind::Free) {}
        void Form_Load() override { ++loads; }
        int loads = 0;
    } f;
    EXPECT_FALSE(f.Loaded());
    f.Show();
    f.Hide();
    f.Show();
    EXPECT_EQ(f.loads, 1);
    EXPECT_TRUE(f.Visible());
}

} // namespace
