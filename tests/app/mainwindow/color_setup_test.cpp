// The colour window: filling it from the table, palette picks, "OK" writing the table back for
// every option (tracks 32..37 included), and the options hidden by the expansion.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <gtest/gtest.h>

#include "app/mainwindow/color_setup.h"
#include "tests/app/mainwindow/main_window_fixture.h"

namespace {

using mainwindow::Color;
using mainwindow::ColorWindow;

// Fixture that loads the design colours and then gives table entries 0 to 43 distinct values, so
// that a check on one entry cannot pass by reading its neighbour. Colours are in blue-green-red
// byte order, so the seeds differ in blue: entry 0 is 0x010000 and entry 43 is 0x2C0000. Entries
// from 44 up are not seeded here, which lets the tests check designed values at 404, 525 and 532.
class ColorSetup : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The design colours must be loaded before the loop below, so that the seeded values are
        // the ones that remain.
        mainwindow::SetDesignColors(p.colors);
        for (int i = 0; i <= 43; ++i) {
            p.colors.Scolor[static_cast<std::size_t>(i)] = 0x010000u * static_cast<unsigned>(i + 1);
        }
        // The names in row 0 become the captions of the track options: option 6 + n shows the name
        // of track n.
        for (int n = 0; n < 38; ++n) {
            p.views.Ch_D[0][static_cast<std::size_t>(n)] = "D" + std::to_string(n);
        }
    }
    // The window as the View menu opens it.
    Color& Open() {
        // Triggering the action runs the menu item's handler, which fills the window; the
        // reference is fetched only after that.
        Main().viewcolorname.Action()->trigger();
        return ColorWindow();
    }
};

TEST_F(ColorSetup, OpeningFillsTheWindowFromTheTable) {
    Color& w = Open();
    // Kept on top at its place, moved left inside the screen where it would run past its edge.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last pixel inside the area, hence the + 1. With an area from 0 to 799,
    // a window 780 wide goes to 800 - 780 = 20, while one 600 wide would allow 200 and so stays at
    // 50.
    EXPECT_EQ(w.Window()->pos(), QPoint(std::min(50, area.right() + 1 - w.Window()->width()), 50));
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Caption(), "Color Setup");
    EXPECT_EQ(w.ColorSys[6 + 33].Caption(), "D33");
    EXPECT_EQ(w.ColorSys[404].Caption(), "Channel A1 Dot");
    EXPECT_EQ(w.ColorSys[430].Caption(), "Channel A8 Line");
    EXPECT_EQ(w.ColorSys[532].Caption(), "BackupCh M8");
    // The screen option shows its colour as its background, under white text. A track such as
    // option 12 shows its colour as text instead, over the shared background held by option 542.
    EXPECT_EQ(w.ColorSys[0].BackColor(), p.colors.Scolor[0]);
    EXPECT_EQ(w.ColorSys[0].ForeColor(), 0xFFFFFFu);
    EXPECT_EQ(w.ColorSys[542].BackColor(), 0x800000u);
    EXPECT_EQ(w.ColorSys[12].ForeColor(), p.colors.Scolor[12]);
    EXPECT_EQ(w.ColorSys[12].BackColor(), 0x800000u);
    EXPECT_EQ(w.ColorSys[541].ForeColor(), 0xC0C0C0u);
    // This button carries a system colour code rather than a fixed colour, and the code must
    // survive unresolved until OK stores it.
    EXPECT_EQ(w.CommandColor[2].BackColor(), tk::kSysButtonFace);
    EXPECT_EQ(w.CommandColor[8].BackColor(), 0x0000FFu);
    // The palette is a grid of eight columns with a 300 twip pitch. Button 47 is 5 * 8 + 7, so it
    // sits in column 7 and row 5, at 7380, 1920.
    EXPECT_EQ(w.CommandColor[47].Left(), 5280 + 300 * 7);
    EXPECT_EQ(w.CommandColor[47].Top(), 420 + 300 * 5);
    EXPECT_EQ(w.Check[mainwindow::kDisplayGridBox].Value(), 1);
    EXPECT_EQ(p.colors.WhiteColor, 0xFFFFFFu);
    // The designed colours of the dots and math channels.
    EXPECT_EQ(w.ColorSys[404].ForeColor(), 0xFFFFFFu);
    EXPECT_EQ(w.ColorSys[525].ForeColor(), 0xFFC0FFu); // (255, 192, 255)
    EXPECT_EQ(w.ColorSys[532].ForeColor(), 0xC0C000u); // (0, 192, 192)
}

TEST_F(ColorSetup, GridFlagOtherThanZeroOrOneLeavesBoxAndMenu) {
    // Zero comes first so that both the box and the menu item are off. The value 5 then has to
    // leave them off, which a plain test for non-zero would not do.
    p.colors.Trans[32] = 0;
    Color& w = Open();
    EXPECT_EQ(w.Check[mainwindow::kDisplayGridBox].Value(), 0);
    EXPECT_FALSE(Main().mnuGrid.Checked());
    p.colors.Trans[32] = 5;
    // Refills the open window directly, without going through the menu again.
    w.ColorInitial();
    EXPECT_EQ(w.Check[mainwindow::kDisplayGridBox].Value(), 0);
    EXPECT_FALSE(Main().mnuGrid.Checked());
}

TEST_F(ColorSetup, OptionsHiddenByTheExpansion) {
    struct Case {
        int index;
        // Expected hidden state without and with the expansion. The rows sit on both sides of the
        // limits: track 13 is always shown while track 14 needs the expansion, and 408, 430 and
        // 529 stay hidden either way.
        bool hiddenWithout, hiddenWith;
    };
    const Case cases[] = {
        {6 + 13, false, false}, {6 + 14, true, false}, {6 + 37, true, false}, {405, false, false},
        {406, true, false},     {407, true, false},    {408, true, true},     {425, true, false},
        {430, true, true},      {527, true, false},    {529, true, true},     {541, false, false},
        {542, false, false},    {0, false, false},
    };
    for (const auto expansion : {0, 1}) {
        p.model.laJ313mode = expansion;
        Color& w = Open();
        for (const Case& c : cases) {
            // The rule is checked on its own and then through the window, so a failure shows
            // whether the rule or its use in the window is wrong.
            EXPECT_EQ(mainwindow::ColorOptionHidden(c.index, expansion == 1),
                      expansion == 1 ? c.hiddenWith : c.hiddenWithout)
                << c.index << "/" << expansion;
            EXPECT_EQ(w.ColorSys[c.index].Visible(),
                      expansion == 1 ? !c.hiddenWith : !c.hiddenWithout)
                << c.index << "/" << expansion;
        }
        // The window has to be gone before the next pass, so that Open() fills a new one for the
        // other expansion state. Unloading only queues the deletion, which is why it is flushed
        // here.
        w.Unload();
        FlushDeletes();
    }
}

TEST_F(ColorSetup, BackgroundPickRepaintsEveryOptionButTheScreen) {
    Color& w = Open();
    // Selecting an option decides what the next palette click changes; the click itself carries
    // just the colour.
    w.ColorSys[542].SetValue(true);
    w.CommandColor[26].Click(); // green
    EXPECT_EQ(p.colors.ColorTmp, 0x00FF00u);
    EXPECT_EQ(w.ColorSys[542].BackColor(), 0x00FF00u);
    EXPECT_EQ(w.ColorSys[542].ForeColor(), 0xFFFFFFu);
    // Samples from the different groups, including the first and last tracks, 6 and 43, since the
    // background is shared by options far apart in the index range.
    for (int index : {1, 5, 6, 37, 38, 43, 404, 430, 532, 541}) {
        EXPECT_EQ(w.ColorSys[index].BackColor(), 0x00FF00u) << index;
    }
    // The screen option keeps its own background because that background is the colour it edits.
    EXPECT_NE(w.ColorSys[0].BackColor(), 0x00FF00u);
}

TEST_F(ColorSetup, OkStoresEveryEditTracks32To37Included) {
    Color& w = Open();
    w.ColorSys[6 + 33].SetValue(true);
    w.CommandColor[38].Click(); // blue for track 33
    w.ColorSys[0].SetValue(true);
    w.CommandColor[5].Click(); // black screen
    w.ColorSys[423].SetValue(true);
    w.CommandColor[20].Click(); // yellow A1 line
    w.ColorSys[541].SetValue(true);
    w.CommandColor[2].Click(); // the system button face for the grid, passed on as such
    // The clicks above changed the window; OK is the step that copies its colours into the table.
    w.ColorOk.Click();
    EXPECT_EQ(p.colors.Scolor[6 + 33], 0xFF0000u);
    EXPECT_EQ(p.colors.Scolor[0], 0x000000u);
    EXPECT_EQ(p.colors.Scolor[423], 0x00FFFFu);
    EXPECT_EQ(p.colors.Scolor[541], tk::kSysButtonFace);
    for (int n = 0; n < 38; ++n) { // the stored tracks 0..37 the views are recoloured from
        // Entry 6 + n was seeded with 0x010000 * (6 + n + 1), hence n + 7: track 0 expects
        // 0x070000 and track 37 expects 0x2C0000. Track 33 alone has the picked blue.
        const std::uint32_t expected =
            n == 33 ? 0xFF0000u : 0x010000u * static_cast<unsigned>(n + 7);
        EXPECT_EQ(p.colors.Scolor[static_cast<std::size_t>(6 + n)], expected) << n;
    }
    // The entry just below the tracks keeps its seed, so the track range was not written one place
    // too low.
    EXPECT_EQ(p.colors.Scolor[5], 0x060000u);
    // OK stores the palette buttons too, and the system colour code goes through unchanged.
    EXPECT_EQ(p.colors.UserColor[2], tk::kSysButtonFace);
    EXPECT_FALSE(w.Visible());
}

TEST_F(ColorSetup, UntickedGridUnchecksTheMenuItem) {
    Color& w = Open();
    w.Check[mainwindow::kDisplayGridBox].SetValue(0);
    w.ColorOk.Click();
    EXPECT_EQ(p.colors.Trans[32], 0);
    EXPECT_FALSE(Main().mnuGrid.Checked());
    // The menu item also ticks the box of an open window.
    Color& again = Open();
    // The flag is 0 after the OK above, so this click turns it to 1 and has to reach the window
    // that is already open.
    Main().mnuGrid.Action()->trigger();
    EXPECT_EQ(again.Check[mainwindow::kDisplayGridBox].Value(), 1);
    EXPECT_EQ(p.colors.Trans[32], 1);
}

TEST_F(ColorSetup, EditUserColorChangesThePaletteButton) {
    Color& w = Open();
    // A recognisable last pick, so the checks below can tell whether editing a palette button
    // replaces it.
    p.colors.ColorTmp = 0x123456;
    // The scripted service hands out this answer in place of a user choosing in the colour dialog.
    services_.colorAnswers.push_back(0x0A0B0C);
    // With this box ticked, a palette click opens the colour dialog for that button instead of
    // picking its colour.
    w.Check[mainwindow::kEditUserColorBox].SetValue(1);
    w.ColorSys[1].SetValue(true);
    w.CommandColor[10].Click();
    // One dialog was opened, and it started from the button's colour before the edit.
    EXPECT_EQ(services_.colorDialogs, (std::vector<tk::OleColor>{0x000080}));
    EXPECT_EQ(w.CommandColor[10].BackColor(), 0x0A0B0Cu);
    EXPECT_EQ(p.colors.ColorTmp, 0x123456u);
    // The selected option ends up with the earlier pick in ColorTmp, not with the colour just
    // given to the button.
    EXPECT_EQ(w.ColorSys[1].ForeColor(), 0x123456u);
    w.ColorOk.Click();
    EXPECT_EQ(p.colors.UserColor[10], 0x0A0B0Cu);
}

TEST_F(ColorSetup, ClosingDiscardsTheEdits) {
    Color& w = Open();
    w.ColorSys[1].SetValue(true);
    w.CommandColor[26].Click();
    const std::uint32_t before = p.colors.Scolor[1];
    // Unloading takes the path that bypasses OK, so the table entry must come through unchanged.
    w.Unload();
    EXPECT_EQ(p.colors.Scolor[1], before);
}

} // namespace
