// "Search D15-D0 data" in the running program: a search moves the chosen cursor to the match
// and starts the current view's state listing there.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include "app/mainwindow/open_views.h"
#include "app/model/state/program_state.h"
#include "app/tools/frm_search.h"
#include "app/views/form1.h"
#include "tests/app/program/program_fixture.h"

namespace program_test {
namespace {

// The range is half-open, as std::fill takes it: samples 3000 to 3099 hold the pattern and 3100
// does not.
constexpr std::int32_t kMatchFrom = 3000; // samples of the row that hold the pattern
constexpr std::int32_t kMatchTo = 3100;
// Puts ones in D3 to D0, the four places where the typed pattern has a 1.
constexpr std::uint8_t kLowNibble = 0x0F;

class SearchMenu : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnTheDemoModel();
        // The listing has to be on before a search is made, so a failed assertion here keeps the
        // test body from running.
        Main().munsTATEview.Action()->trigger();
        ASSERT_TRUE(Main().munsTATEview.Checked());
    }
};

TEST_F(SearchMenu, TheStateListingStartsAtTheFoundCursor) {
    const int v = p.views.WinIdx;
    views::form1* view = model::ViewWindow(v);
    ASSERT_NE(view, nullptr);
    const int slot = p.data.DataSlot[static_cast<std::size_t>(v)];
    std::uint8_t* d7d0 = state::RowAddress(p.data, state::kRowLogic0, slot);
    std::uint8_t* d15d8 = state::RowAddress(p.data, state::kRowLogic0 + 1, slot);
    ASSERT_NE(d7d0, nullptr);
    // Both logic bytes are cleared over the whole record, so that the demo data cannot match ahead
    // of sample 3000.
    std::fill_n(d7d0, p.acquisition.RecLen, std::uint8_t{0});
    std::fill_n(d15d8, p.acquisition.RecLen, std::uint8_t{0});
    std::fill(d7d0 + kMatchFrom, d7d0 + kMatchTo, kLowNibble);
    // Held by reference, so that the reads after the search see the moved cursor.
    const auto& cursors = p.cursors.Cursor[static_cast<std::size_t>(v)];
    // A start below 2900 makes the later lower bound prove that the cursor moved.
    ASSERT_LT(cursors[state::kCursorA], kMatchFrom - 100);
    const std::int32_t listedBefore = view->ScrollBar1.Value();

    Main().mnuSearch.Action()->trigger();
    tools::frmSearch& w = tools::SearchWindow();
    QLineEdit* pattern = w.TextSearch[0].Edit();
    // With the old text selected, the keystrokes replace it instead of being added to it.
    pattern->selectAll();
    QTest::keyClicks(pattern, "xxxx1111");
    w.optVbar[state::kCursorA].SetValue(true);
    static_cast<QPushButton*>(w.cmdSearch[0].Widget())->click(); // "Forward"

    const std::int32_t found = cursors[state::kCursorA];
    EXPECT_GT(found, kMatchFrom - 100);
    EXPECT_LT(found, kMatchTo);
    // Had the listing already stood at the found sample, the equality below would pass without any
    // scrolling.
    ASSERT_NE(found, listedBefore);
    EXPECT_EQ(view->ScrollBar1.Value(), found);
}

} // namespace
} // namespace program_test
