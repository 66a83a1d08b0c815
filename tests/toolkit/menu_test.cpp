/*
 * Checks menu items together with the Qt actions behind them. Calling trigger() on an action
 * stands for the user's click, which must reach the item's Click handler. The check mark belongs
 * to the program: it changes when code sets it, not because the item was clicked. The tests
 * therefore compare the item's state with that of its action.
 */
#include "toolkit/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "toolkit/form.h"

namespace {

class MenuForm : public tk::Form {
  public:
    MenuForm() : tk::Form(tk::FormKind::Main) {
        mnuGrid.Click = [this] { ++gridClicks; };
        // This item toggles its own mark, while the mnuGrid handler only counts; the tests rely on
        // that difference.
        mnuFilter.Click = [this] { mnuFilter.SetChecked(!mnuFilter.Checked()); };
    }
    // Must stay declared before the items below, which take it as their parent and are built in
    // declaration order.
    tk::MenuItem mnuView{*this, "&View"};
    tk::MenuItem mnuGrid{mnuView, "&Grid"};
    tk::MenuItem mnuSep{mnuView, "-"};
    tk::MenuItem mnuFilter{mnuView, "&Filter"};
    int gridClicks = 0;
};

struct MarkCase {
    const char* name;
    bool checkedBefore;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuMark : public ::testing::TestWithParam<MarkCase> {};

// A checkable QAction flips its mark when triggered, before handlers run. The item has to undo
// that, so both starting states are tried and both the item and the action are read.
TEST_P(MenuMark, ClickLeavesTheMarkAsCodeSetIt) {
    MenuForm f;
    f.mnuGrid.SetChecked(GetParam().checkedBefore);
    f.mnuGrid.Action()->trigger(); // the user's click
    EXPECT_EQ(f.gridClicks, 1);
    EXPECT_EQ(f.mnuGrid.Checked(), GetParam().checkedBefore);
    EXPECT_EQ(f.mnuGrid.Action()->isChecked(), GetParam().checkedBefore);
}

// The row's name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, MenuMark,
                         ::testing::Values(MarkCase{"checked", true}, MarkCase{"unchecked", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The handler turns the mark on at the first click and off at the second. Undoing Qt's own flip
// must not undo what the handler set.
TEST(MenuItem, HandlerThatTogglesTheMarkIsObeyed) {
    MenuForm f;
    f.mnuFilter.Action()->trigger();
    EXPECT_TRUE(f.mnuFilter.Checked());
    EXPECT_TRUE(f.mnuFilter.Action()->isChecked());
    f.mnuFilter.Action()->trigger();
    EXPECT_FALSE(f.mnuFilter.Checked());
    EXPECT_FALSE(f.mnuFilter.Action()->isChecked());
}

TEST(MenuItem, CaptionKeepsItsAmpersandAndItemsHangInTheirMenus) {
    MenuForm f;
    EXPECT_EQ(f.mnuGrid.Caption(), "&Grid");
    EXPECT_EQ(f.mnuGrid.Action()->text().toStdString(), "&Grid");
    EXPECT_TRUE(f.mnuSep.Action()->isSeparator());
    // The dash is the item's caption, not text drawn on the line (styles draw it as a heading).
    EXPECT_EQ(f.mnuSep.Caption(), "-");
    EXPECT_TRUE(f.mnuSep.Action()->text().isEmpty());
    // A caption of "-" turns an existing item into a separator and clears the action's text; any
    // other caption has to restore both.
    f.mnuGrid.SetCaption("-");
    EXPECT_TRUE(f.mnuGrid.Action()->isSeparator());
    EXPECT_TRUE(f.mnuGrid.Action()->text().isEmpty());
    f.mnuGrid.SetCaption("&Grid");
    EXPECT_FALSE(f.mnuGrid.Action()->isSeparator());
    EXPECT_EQ(f.mnuGrid.Action()->text().toStdString(), "&Grid");
    ASSERT_NE(f.mnuView.Action()->menu(), nullptr);
    // The separator counts as an action too: Grid, the line and Filter.
    EXPECT_EQ(f.mnuView.Action()->menu()->actions().size(), 3);
    EXPECT_TRUE(f.MenuBar()->actions().contains(f.mnuView.Action()));
}

TEST(MenuItem, VisibleAndEnabledAreTheItemsOwn) {
    MenuForm f;
    f.mnuGrid.SetVisible(false);
    f.mnuFilter.SetEnabled(false);
    EXPECT_FALSE(f.mnuGrid.Visible());
    EXPECT_FALSE(f.mnuFilter.Enabled());
    f.mnuFilter.Action()->trigger(); // a disabled item does not run
    // The handler would have toggled the mark, so an unset mark shows that it did not run.
    EXPECT_FALSE(f.mnuFilter.Checked());
}

TEST(MenuItem, ArrayOfItemsSharesOneHandlerWithTheIndex) {
    MenuForm f;
    tk::ControlArray<tk::MenuItem> munTiming;
    std::vector<int> clicked;
    // Wired before any item exists; each item loaded later still gets the handler, with its own
    // index passed in.
    munTiming.Wire(&tk::MenuItem::Click, [&](int i) { clicked.push_back(i); });
    for (int i = 0; i < 3; ++i) {
        // The arguments after the index go to the new item's constructor: the parent menu and a
        // caption such as "Timing&1" for index 0.
        munTiming.Load(i, f.mnuView, "Timing&" + std::to_string(i + 1));
    }
    munTiming[2].Action()->trigger();
    munTiming[0].Action()->trigger();
    EXPECT_EQ(clicked, (std::vector<int>{2, 0}));
}

} // namespace
