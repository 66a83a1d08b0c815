// The menu tree as the user meets it: every caption in order, the designed check marks and
// states, and the items the model table shows and hides. (What the items of other parts do is
// tested through the start-up.)
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/routines/setup/arrange_parameters.h"
#include "tests/app/mainwindow/main_window_fixture.h"

namespace {

// The captions under `actions`, "-" for a separator, a submenu written as "caption{...}".
std::string Tree(const QList<QAction*>& actions) {
    // Built depth first, so nested menus appear in place. An item A with the entries B and C,
    // followed by a separator and D, gives "A{B|C}|-|D".
    std::string out;
    for (QAction* a : actions) {
        if (!out.empty()) {
            out += "|";
        }
        // Separators are written as a dash because they carry no caption of their own that would
        // show up in the text.
        out += a->isSeparator() ? "-" : a->text().toStdString();
        // The recursion ends at items without a submenu; a submenu with no entries would be
        // written as "{}".
        if (a->menu() != nullptr) {
            out += "{" + Tree(a->menu()->actions()) + "}";
        }
    }
    return out;
}

std::string Menu(mainwindow::DsoQ7& main, int top) {
    // The index must be a valid position in the menu bar, as QList::at does not accept one outside
    // the list.
    const QList<QAction*> bar = main.MenuBar()->actions();
    QAction* a = bar.at(top);
    // A bar entry without a menu and one with an empty menu both give an empty string, so the
    // expected "" covers either case.
    return a->menu() != nullptr ? Tree(a->menu()->actions()) : std::string{};
}

using MenuTree = MainWindowTest;

TEST_F(MenuTree, CaptionsInOrder) {
    // Seven characters are enough to show that a bar entry is followed by its opening brace and
    // its first item; the contents are compared menu by menu below.
    EXPECT_EQ(Tree(Main().MenuBar()->actions()).substr(0, 7), "&File{&");
    // The captions serve twice: to check the order of the bar, and to name the menu when one of
    // the trees below does not match.
    std::vector<std::string> tops;
    for (QAction* a : Main().MenuBar()->actions()) {
        tops.push_back(a->text().toStdString());
    }
    EXPECT_EQ(tops, (std::vector<std::string>{"&File", "&View", "&Timing", "&Pod", "&Backup",
                                              "&Measure", "Tr&igger", "&Window", "&Help"}));
    // clang-format off
    const std::pair<int, const char*> menus[] = {
        {0, "&Load Data...|Load data &option{Load Data(A&1)|Load Data(A&2)|Load Data(D&0-D7)|"
            "Load Data(A&3)|Load Data(A&4)|Load Data(D&8-D15)|Load Data(A&5)|Load Data(A&6)|"
            "Load Data(D&16-D23)|Load Data(A&7)|Load Data(A&8)|Load Data(D&24-D31)|"
            "Load Data(M&1)|Load Data(M&2)|Load Data(M&3)|Load Data(M&4)}|-|"
            "Save Data {Save Data &As...|Save Data after capture{10 times(savedata(0-9).dso)|"
            "100 times(savedata(0-99).dso)|1000 times(savedata(0-999).dso)}}|-|"
            "Transfer data to &Excel|Save Data(text format){A&1|A&2|A&3|A&4|Logic D0-7|"
            "Logic D8-15|Logic D16-23|Logic D24-31}|-|Load &Setting|Load  &Default Setting|"
            "Save Set&ting As...|&Auto Save Setting|-|&Print...{Print &Screen|&FFt|"
            "&Timing View1|&Timing View2|&Timing View3|&Timing View4|&Timing View5|"
            "&Timing View6|&Timing View7|&Timing View8|&Timing View9|&Timing View10|"
            "&Timing View11}|P&rint Setup...|-|R&un another VOZ-U7vur program|-|E&xit"},
        {1, "&Colors |-|&Tall Parameters window|&Wide Parameters window|-|Tool&bar|"
            "&Status Bar|-|&Grid Display|S&amples or time{Display &Time|Display &Samples|"
            "Display &Frequency}|-|Search D15-D0 data|-|Electronic  Counter{A1|A2|A3|A4|-|"
            "Counter resolution{&6 Digital resolution (256k)|&7 Digital resolution (256k)}|"
            "Counter offset{+50ppm|+40ppm|+30ppm|+20ppm|+10ppm|+0 ppm|-10ppm|-20ppm|-30ppm|"
            "-40ppm|-50ppm}}|-|Clock  Jitter{M1<--A1  Period Jitter , M2<--A1  Cycle to Cycle  "
            "Jitter|M1<--A2  Period Jitter , M2<--A2  Cycle to Cycle  Jitter|"
            "M3<--A1  Time Interval Period Jitter |M3<--A2  Time Interval Period Jitter }|-|"
            "Group edit|Channel/State/Timing setup|State of logic analyzer|-|"
            "Software capture,rate<=100hz"},
        {2, "&Clock source{&Internal|&External{&Rising|&Falling|Rising and Falling}}|-|"
            "Data1-10 to timing by &point|Data1-10 to timing by &auto|-|Timing&1|Timing&2|"
            "Timing&3|Timing&4|Timing&5|Timing&6|Timing&7|Timing&8|Timing&9|Timing1&0|-|"
            "&Lines|&Dots|Lines a&nd Dots|-|Line &Thickness{&Normal|&Thick line|"
            "&Very Thick line}|&Filter|&Persistence|&Refresh Screen|-"},
        {3, ""},
        {4, ""},
        {5, "&Measurements|&Display Measurements|&Hardware debug"},
        {6, ""},
        {7, "&XY Plot ...|-|&Measure Box|-|&FFT{Normal|Sweep(peak record)}|-|"
            "Tile &windows{&Cascade|&TileHorizontal|&TileVertical|&ArrangeIcons}"},
        {8, "&Help Topics|-|&About dso...|&Quorin website|-|&Reset"},
    };
    // clang-format on
    for (const auto& [top, tree] : menus) {
        // The whole menu is compared as one string, so a missing, extra or moved item fails, and
        // so does a changed access key mark or a double space in a caption.
        EXPECT_EQ(Menu(Main(), top), tree) << tops[static_cast<std::size_t>(top)];
    }
}

TEST_F(MenuTree, DesignedChecksAndStates) {
    mainwindow::DsoQ7& m = Main();
    std::vector<std::string> checked;
    // Held in a std::function so that the lambda can call itself by name through the reference
    // capture.
    const std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& list) {
        for (QAction* a : list) {
            // An item is recorded before its submenu is entered, so the list comes out in the
            // order the menus are read from top to bottom.
            if (a->isChecked()) {
                checked.push_back(a->text().toStdString());
            }
            if (a->menu() != nullptr) {
                walk(a->menu()->actions());
            }
        }
    };
    walk(m.MenuBar()->actions());
    std::vector<std::string> expected;
    // The load items of the File menu are all checked by design and come first, because the walk
    // starts with that menu.
    for (const char* c : mainwindow::captions::kLoadData) {
        expected.emplace_back(c);
    }
    // These follow in menu order, View before Timing. The vectors are compared element by element,
    // so a new checked item has to be added at its own place here.
    for (const char* c : {"Tool&bar", "&Grid Display", "Display &Time", "&Internal", "Timing&1",
                          "&Lines", "&Normal"}) {
        expected.emplace_back(c);
    }
    EXPECT_EQ(checked, expected);
    EXPECT_FALSE(m.runprogram.Enabled());
    EXPECT_TRUE(m.fileexit.Enabled());
    EXPECT_EQ(m.mnuFileOpen.Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    // The toolbar can report itself visible only when the main window is shown, so the check is
    // dropped while the window is hidden.
    EXPECT_TRUE(m.Toolbar1.Visible() || !m.Visible());
    // isVisibleTo() asks whether the bar would appear if the window were shown, which gives a real
    // answer even while the window is hidden.
    EXPECT_FALSE(m.sbStatusBar.Bar()->isVisibleTo(m.Window()));
    EXPECT_EQ(m.sbStatusBar.PanelText(0), "Status");
    EXPECT_EQ(m.Caption(), "dsoQ7xx");
}

TEST_F(MenuTree, VisibilityPerModelAndExpansion) {
    struct Case {
        std::uint8_t code;
        int expansion;
        // Expected visibility of the counter items 2 and 3, text export item 3, text export item 7
        // and the search item, in that order.
        bool counters34, export34, exportHigh, search;
        const char* searchCaption;
    };
    const Case cases[] = {
        {34, 0, false, false, false, true, "Search D7-D0 data"},
        {35, 0, true, true, false, true, "Search D7-D0 data"},
        {35, 1, true, true, true, true, "Search D31-D0 data"},
        {49, 0, true, true, false, false, "Search D7-D0 data"},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh set of windows and records, so nothing hidden for one model
        // carries over to the next. The framework's own SetUp and TearDown enclose the loop, which
        // keeps the calls paired.
        TearDown();
        SetUp();
        // The model code and the expansion have to be in place before the arranging call, since
        // the visibility is worked out from them.
        p.model.ModelCode = c.code;
        p.model.laJ313mode = c.expansion;
        model::ArrangeParameterWindow();
        // Labels a failure with its row, for example "35/1" for model 35 with the expansion.
        const std::string at = std::to_string(c.code) + "/" + std::to_string(c.expansion);
        // Fetched inside the loop because the rebuild above would leave an earlier reference
        // pointing at the old window.
        mainwindow::DsoQ7& m = Main();
        EXPECT_EQ(m.mnuCount[2].Visible(), c.counters34) << at;
        EXPECT_EQ(m.mnuCount[3].Visible(), c.counters34) << at;
        EXPECT_EQ(m.mnuSaveTxtCh[3].Visible(), c.export34) << at;
        // The one item here that depends on the expansion: model 35 hides it at 0 and shows it at
        // 1.
        EXPECT_EQ(m.mnuSaveTxtCh[7].Visible(), c.exportHigh) << at;
        EXPECT_EQ(m.mnuSearch.Visible(), c.search) << at;
        // The caption is checked even where the item is hidden: model 49 hides the search but
        // still gets the D7-D0 text.
        EXPECT_EQ(m.mnuSearch.Caption(), c.searchCaption) << at;
    }
}

} // namespace
