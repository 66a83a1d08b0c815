// Placing tool windows on top at fixed screen places.

#include "app/mainwindow/tool_placement.h"
#include "tests/app/views/views_fixture.h"

namespace {

class ToolWindow : public tk::Form {
  public:
    ToolWindow() : tk::Form(tk::FormKind::Free) { Move(0, 0, 3000, 2010); }
};

TEST_F(ViewsTest, ShowOnTopPlacesTheWindowKeepsItsSizeAndRestoresTheParametersWindow) {
    F2().Show();
    // Minimized on purpose: ShowOnTop has to bring this window back to normal, whereas KeepOnTop
    // below must leave it minimized.
    F2().SetWindowState(tk::WindowState::Minimized);
    ToolWindow tool;
    views::ShowOnTop(tool, 100, 120, true);
    EXPECT_EQ(F2().GetWindowState(), tk::WindowState::Normal);
    EXPECT_DOUBLE_EQ(tool.Left(), 100 * tk::kTwipsPerPixel);
    EXPECT_DOUBLE_EQ(tool.Top(), 120 * tk::kTwipsPerPixel);
    // Positions are given in pixels but sizes in twips, so the size may shift by up to half a
    // pixel when the window takes whole pixels.
    EXPECT_NEAR(tool.Width(), 3000, tk::kTwipsPerPixel / 2); // whole pixels
    EXPECT_NEAR(tool.Height(), 2010, tk::kTwipsPerPixel / 2);
    // Kept above the main window only, never above other programs.
    EXPECT_TRUE(tool.OnTop());
    EXPECT_FALSE(tool.Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ViewsTest, KeepOnTopOnlyPlacesAndCopiesSitThirtyPixelsApart) {
    F2().Show();
    F2().SetWindowState(tk::WindowState::Minimized);
    for (int slot = 0; slot < 3; ++slot) {
        // A new window on each pass starts at 0, 0, so its place can come only from this call:
        // 200, 230 and 260 across, 420, 450 and 480 down.
        ToolWindow tool;
        views::KeepOnTop(tool, static_cast<std::int16_t>(200 + 30 * slot),
                         static_cast<std::int16_t>(420 + 30 * slot), true);
        EXPECT_DOUBLE_EQ(tool.Left(), (200 + 30 * slot) * tk::kTwipsPerPixel);
        EXPECT_DOUBLE_EQ(tool.Top(), (420 + 30 * slot) * tk::kTwipsPerPixel);
    }
    EXPECT_EQ(F2().GetWindowState(), tk::WindowState::Minimized);
    ToolWindow tool;
    // With the last argument false the window is not held on top.
    views::KeepOnTop(tool, 50, 50, false);
    EXPECT_FALSE(tool.OnTop());
}

} // namespace
