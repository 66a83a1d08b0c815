/*
 * Holds the combo box and the list box to the same rules by running each typed test once for
 * either control. ListForm carries the control under test and records what its Click handler sees.
 * Small overloads hide the differences between the two Qt widgets, so the tests can compare the
 * control's index with the one on screen. Clicks caused by code, by the user and by edits to the
 * list are told apart through the recorded entries.
 */
#include "toolkit/list_controls.h"

#include <string>
#include <vector>

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include "toolkit/form.h"

namespace {

template <class List> class ListForm : public tk::Form {
  public:
    ListForm() : tk::Form(tk::FormKind::Free) {
        // Index and text are read inside the handler, so each entry shows that both were already
        // up to date when Click ran.
        Combo1.Click = [this] { clicks.push_back({Combo1.ListIndex(), Combo1.Text()}); };
    }
    List Combo1{*this};
    std::vector<std::pair<int, std::string>> clicks;

    void Fill() {
        for (const char* t : {"Single", "Normal", "Auto"}) {
            Combo1.AddItem(t);
        }
    }
};

// The index the widget itself shows.
int ShownIndex(const tk::ComboBox& c) {
    return c.Box()->currentIndex();
}
int ShownIndex(const tk::ListBox& c) {
    return c.Box()->currentRow();
}
// Goes to the Qt widget and not through SetListIndex, so Click can run only if the control notices
// the widget's own change.
void UserSelects(tk::ComboBox& c, int i) {
    c.Box()->setCurrentIndex(i);
}
void UserSelects(tk::ListBox& c, int i) {
    c.Box()->setCurrentRow(i);
}

template <class List> class ListRules : public ::testing::Test {};
using ListKinds = ::testing::Types<tk::ComboBox, tk::ListBox>;
TYPED_TEST_SUITE(ListRules, ListKinds);

// A plain QComboBox makes the first item added to it current. The control has to keep the index at
// -1 and stay silent.
TYPED_TEST(ListRules, FillingSelectsNothingAndRunsNothing) {
    ListForm<TypeParam> f;
    f.Fill();
    EXPECT_EQ(f.Combo1.ListIndex(), -1);
    EXPECT_EQ(f.Combo1.Text(), "");
    EXPECT_EQ(ShownIndex(f.Combo1), -1);
    EXPECT_EQ(f.Combo1.ListCount(), 3);
    EXPECT_TRUE(f.clicks.empty());
}

// Click has run by the time SetListIndex returns. Setting the same index succeeds without a click,
// and -1 is a valid value that clears the selection and does run Click.
TYPED_TEST(ListRules, SettingTheIndexRunsClickNestedOnlyOnChange) {
    ListForm<TypeParam> f;
    f.Fill();
    using Clicks = std::vector<std::pair<int, std::string>>;

    EXPECT_TRUE(f.Combo1.SetListIndex(1));
    EXPECT_EQ(f.clicks, (Clicks{{1, "Normal"}}));
    EXPECT_EQ(ShownIndex(f.Combo1), 1);

    EXPECT_TRUE(f.Combo1.SetListIndex(1));  // the same: nothing
    EXPECT_FALSE(f.Combo1.SetListIndex(3)); // no such item: refused
    EXPECT_FALSE(f.Combo1.SetListIndex(-2));
    EXPECT_EQ(f.clicks, (Clicks{{1, "Normal"}}));
    EXPECT_EQ(f.Combo1.ListIndex(), 1);

    EXPECT_TRUE(f.Combo1.SetListIndex(-1));
    EXPECT_EQ(f.clicks, (Clicks{{1, "Normal"}, {-1, ""}}));
}

TYPED_TEST(ListRules, UserSelectionRunsClick) {
    ListForm<TypeParam> f;
    f.Fill();
    UserSelects(f.Combo1, 2);
    EXPECT_EQ(f.clicks, (std::vector<std::pair<int, std::string>>{{2, "Auto"}}));
    EXPECT_EQ(f.Combo1.ListIndex(), 2);
}

TYPED_TEST(ListRules, EditingTheListKeepsTheSelectedItemAndRunsNothing) {
    ListForm<TypeParam> f;
    f.Fill();
    f.Combo1.SetListIndex(1);
    f.clicks.clear();

    // Inserting at 0 moves "Normal" from 1 to 2, and removing that item moves it back to 1. The
    // selection follows the item, not the position, and Click stays quiet because the code did not
    // choose another item.
    EXPECT_TRUE(f.Combo1.AddItem("First", 0));
    EXPECT_EQ(f.Combo1.ListIndex(), 2);
    EXPECT_EQ(f.Combo1.Text(), "Normal");
    EXPECT_TRUE(f.Combo1.RemoveItem(0));
    EXPECT_EQ(f.Combo1.ListIndex(), 1);
    EXPECT_TRUE(f.Combo1.RemoveItem(1)); // the selected one
    EXPECT_EQ(f.Combo1.ListIndex(), -1);
    EXPECT_EQ(ShownIndex(f.Combo1), -1);
    f.Combo1.SetListIndex(0);
    f.clicks.clear();
    f.Combo1.Clear();
    EXPECT_EQ(f.Combo1.ListIndex(), -1);
    EXPECT_EQ(f.Combo1.ListCount(), 0);
    EXPECT_TRUE(f.clicks.empty());
    // The list is empty here, so 0 is the only position at which an item could be added.
    EXPECT_FALSE(f.Combo1.AddItem("x", 1)); // past the end
    EXPECT_FALSE(f.Combo1.RemoveItem(0));
}

// Reading outside the list gives 0 or an empty text, and writing there returns false. An item
// whose data was never set also reads 0, so the value alone does not show that an item exists.
TYPED_TEST(ListRules, ItemDataAndTextsAreSafeToReadOutsideTheList) {
    ListForm<TypeParam> f;
    f.Fill();
    EXPECT_TRUE(f.Combo1.SetItemData(2, 50000));
    EXPECT_EQ(f.Combo1.ItemData(2), 50000);
    EXPECT_EQ(f.Combo1.ItemData(0), 0);
    EXPECT_EQ(f.Combo1.ItemData(-1), 0);
    EXPECT_EQ(f.Combo1.List(-1), "");
    EXPECT_EQ(f.Combo1.List(3), "");
    EXPECT_FALSE(f.Combo1.SetItemData(3, 1));
    EXPECT_TRUE(f.Combo1.SetList(0, "One"));
    EXPECT_EQ(f.Combo1.List(0), "One");
}

} // namespace
