// Every window of the started program as a person meets it, at the default font and (run again
// with QT_SCALE_FACTOR=1.5) at a larger scale: no shown control is cut or lies over another,
// and the window stands inside the screen's available area. One case per window and
// arrangement, from a table; under Xvfb with a window manager each case saves a picture.
#include <QApplication>

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/files/frm_print.h"
#include "app/logic/group_setup_window.h"
#include "app/routines/logic/logic_windows.h"
#include "app/logic/track_window.h"
#include "app/views/form1.h"
#include "tests/app/layout/layout_check.h"
#include "tests/app/layout/window_settle.h"
#include "tests/app/screenshot.h"
#include "tests/app/startup/startup_fixture.h"

namespace layout_test {
namespace {

enum class Monitors { One, Several };

struct WindowCase {
    const char* name;
    Monitors monitors;
    std::function<void(mainwindow::DsoQ7&)> open; // opens the window(s) the case looks at
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

void Menu(tk::MenuItem& item) {
    item.Action()->trigger();
}

const std::vector<WindowCase>& Cases() {
    using mainwindow::DsoQ7;
    static const std::vector<WindowCase> cases{
        {"MainOneMonitor", Monitors::One, [](DsoQ7&) {}},
        {"MainSeveralMonitors", Monitors::Several, [](DsoQ7&) {}},
        {"ParametersTall", Monitors::One, [](DsoQ7& m) { Menu(m.Parameter_window[0]); }},
        {"ParametersWide", Monitors::One, [](DsoQ7& m) { Menu(m.Parameter_window[1]); }},
        {"ParametersTallSeveral", Monitors::Several,
         [](DsoQ7& m) { Menu(m.Parameter_window[0]); }},
        {"Trigger", Monitors::One, [](DsoQ7& m) { Menu(m.mnutrigger); }},
        {"Colors", Monitors::One, [](DsoQ7& m) { Menu(m.viewcolorname); }},
        {"Search", Monitors::One, [](DsoQ7& m) { Menu(m.mnuSearch); }},
        // The menu's handlers themselves: without a logic analyzer the items do nothing.
        {"GroupEdit", Monitors::One, [](DsoQ7&) { logic::munsTATE_Click(); }},
        {"ChannelSetup", Monitors::One, [](DsoQ7&) { logic::munsTATETIMING_Click(); }},
        {"Pod", Monitors::One, [](DsoQ7& m) { Menu(m.pod); }},
        {"Math", Monitors::One, [](DsoQ7& m) { Menu(m.mnubackup); }},
        {"MeasureItems", Monitors::One, [](DsoQ7& m) { Menu(m.mnuMeasureSetup); }},
        {"MeasureBox", Monitors::One, [](DsoQ7& m) { Menu(m.mnuMeasure); }},
        {"XyPlot", Monitors::One, [](DsoQ7& m) { Menu(m.mnuXYplot); }},
        {"Fft", Monitors::One, [](DsoQ7& m) { Menu(m.mnuFFTopt[0]); }},
        {"Excel", Monitors::One, [](DsoQ7& m) { Menu(m.mnuExcel); }},
        {"HardwareDebug", Monitors::One, [](DsoQ7& m) { Menu(m.Hardwaredebug); }},
        {"About", Monitors::One, [](DsoQ7& m) { Menu(m.About_dso); }},
        {"Print", Monitors::One, [](DsoQ7&) { files::PrintWindow().Show(); }},
    };
    return cases;
}

// What is wrong with a shown window, its MDI children included.
Findings Look(QWidget* window, const std::string& name) {
    Findings found = ScreenFindings(window, name);
    const Findings controls = ControlFindings(window, name);
    found.insert(found.end(), controls.begin(), controls.end());
    return found;
}

std::string Title(const QWidget* w) {
    return w->windowTitle().isEmpty() ? std::string(w->metaObject()->className())
                                      : w->windowTitle().toStdString();
}

// A picture's file name from a case, a window title and the scale.
std::string PictureName(const std::string& text) {
    std::string name = "layout-";
    for (const char ch : text) {
        name += std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '.' ? ch : '-';
    }
    return name;
}

class WindowLayout : public startup_test::StartupTest,
                     public ::testing::WithParamInterface<WindowCase> {
  protected:
    void TearDown() override {
        logic::DestroyLogicWindows(); // held apart from the program's other windows
        StartupTest::TearDown();
    }
};

TEST_P(WindowLayout, ControlsFitAndWindowsStayOnScreen) {
    const WindowCase& c = GetParam();
    const std::string scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toStdString();
    script_.severalMonitors = c.monitors == Monitors::Several;
    script_.moreViews = true;
    Findings dialogFindings;
    if (c.monitors == Monitors::One && std::string(c.name) == "MainOneMonitor") {
        whileDialogOpen_ = [&dialogFindings, scale] {
            QWidget* dialog = mainwindow::StartupDialog().Outer();
            LetWindowsSettle();
            dialogFindings = Look(dialog, "start-up dialog");
            if (QGuiApplication::platformName() != "offscreen") {
                SaveScreenshot(dialog, PictureName("startup-dialog-x" + scale), ScreenshotDir(),
                               ScreenshotGrab::ScreenFrame);
            }
        };
    }
    StartUp();
    EXPECT_EQ(Joined(dialogFindings), "");
    LetWindowsSettle();
    const std::set<QWidget*> before = ShownWindows();
    c.open(Main());
    LetWindowsSettle();

    std::vector<QWidget*> looked;
    for (QWidget* w : ShownWindows()) {
        if (!before.contains(w) || std::string(c.name).starts_with("Main")) {
            looked.push_back(w);
        }
    }
    ASSERT_FALSE(looked.empty()) << c.name << " opened no window";
    for (QWidget* w : looked) {
        EXPECT_EQ(Joined(Look(w, Title(w))), "") << c.name;
    }
    // MDI children are windows inside the main window: their controls, not their place.
    for (views::form1* view : p.views.Wins) {
        if (view != nullptr && view->Kind() == tk::FormKind::MdiChild && view->Visible()) {
            EXPECT_EQ(Joined(ControlFindings(view->Window(), view->Caption())), "") << c.name;
        }
    }
    if (QGuiApplication::platformName() != "offscreen") {
        for (QWidget* w : looked) {
            SaveScreenshot(w, PictureName(std::string(c.name) + "-" + Title(w) + "-x" + scale),
                           ScreenshotDir(), ScreenshotGrab::ScreenFrame);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowLayout, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace layout_test
