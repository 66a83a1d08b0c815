// The state listing in the running program: the painting gives the listing's bar the screen
// bar's range, and a listing position past the new end moves to it inside the painting without
// starting another redraw of the views.

#include "app/mainwindow/open_views.h"
#include "app/routines/views/central_redraw.h"
#include "app/setup/form2.h"
#include "app/views/form1.h"
#include "tests/app/program/program_fixture.h"

namespace program_test {
namespace {

class StateListing : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartWithTheSimulatedBoards();
        // The tall Parameters window, with its memory list filled.
        Main().Parameter_window[0].Action()->trigger();
        Main().munsTATEview.Action()->trigger();
        ASSERT_TRUE(Main().munsTATEview.Checked());
        view_ = model::ViewWindow(p.views.WinIdx);
        ASSERT_NE(view_, nullptr);
    }

    void ChooseMemory(int item) {
        tk::ComboBox& memory = setup::Form2Window().Combo3[0];
        ASSERT_LT(item, memory.ListCount());
        memory.SetListIndex(item);
        ASSERT_EQ(memory.ListIndex(), item);
    }

    // The redraws a change from the longest record to the shortest makes, with the listing at
    // `position` of the long record (its end when negative).
    int RedrawsOfAShorterRecord(std::int32_t position) {
        tk::ComboBox& memory = setup::Form2Window().Combo3[0];
        ChooseMemory(memory.ListCount() - 1);
        views::RefreshAllViews();
        tk::ScrollBar& bar = view_->ScrollBar1;
        EXPECT_EQ(bar.Max(), view_->HScroll1.Max());
        EXPECT_TRUE(bar.SetValue(position < 0 ? bar.Max() : position));
        const int before = views::RedrawCount();
        ChooseMemory(0);
        const int redraws = views::RedrawCount() - before;
        EXPECT_EQ(bar.Max(), view_->HScroll1.Max());
        EXPECT_LE(bar.Value(), bar.Max());
        EXPECT_EQ(p.ui.BusyFlag, 0);
        return redraws;
    }

    views::form1* view_ = nullptr;
};

TEST_F(StateListing, APositionPastTheNewEndMovesThereWithoutAnotherRedraw) {
    const int inside = RedrawsOfAShorterRecord(0);
    const int pastTheEnd = RedrawsOfAShorterRecord(-1);
    EXPECT_EQ(view_->ScrollBar1.Value(), view_->ScrollBar1.Max());
    EXPECT_GT(inside, 0);
    EXPECT_EQ(pastTheEnd, inside);
}

} // namespace
} // namespace program_test
