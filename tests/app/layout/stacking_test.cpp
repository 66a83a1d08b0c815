// Windows kept on top stay above the program's main window only: with the trigger window shown,
// the message boxes and file dialogs the program opens come above it. Under Xvfb with a window
// manager, asked of the window manager's own stacking list; skipped offscreen.
#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "app/routines/logic/logic_windows.h"
#include "app/setup/trig.h"
#include "tests/app/screenshot.h"
#include "tests/app/startup/startup_fixture.h"
#include "toolkit/qt_services.h"

namespace layout_test {
namespace {

constexpr int kSettleMs = 500;

// The client windows bottom to top, as the window manager stacks them.
std::vector<WId> StackingOrder() {
    QProcess xprop;
    xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    if (!xprop.waitForFinished()) {
        return {};
    }
    std::vector<WId> order;
    const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
    static const QRegularExpression id("0x[0-9a-fA-F]+");
    for (auto m = id.globalMatch(text); m.hasNext();) {
        order.push_back(m.next().captured().toULongLong(nullptr, 16));
    }
    return order;
}

// Where a window stands in the stacking list: -1 when it is not there.
int StackPlace(const std::vector<WId>& order, const QWidget* w) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == w->winId()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

class Stacking : public startup_test::StartupTest {
  protected:
    void TearDown() override {
        logic::DestroyLogicWindows();
        StartupTest::TearDown();
    }

    // Runs `openModal` (which blocks in its dialog) and, while the dialog is up, finds where
    // it stands against the trigger window, saves a picture and closes it.
    void ExpectAboveTrigger(const std::function<void()>& openModal, const std::string& name) {
        QWidget* trigger = setup::TrigWindow().Outer();
        bool looked = false;
        QTimer::singleShot(kSettleMs, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr) << name;
            QTest::qWait(kSettleMs);
            const std::vector<WId> order = StackingOrder();
            const int triggerPlace = StackPlace(order, trigger);
            EXPECT_GE(triggerPlace, 0) << "the trigger window is not stacked";
            EXPECT_GT(StackPlace(order, dialog), triggerPlace) << name << " under the trigger window";
            // The whole screen: the box over the trigger window, as a person sees it.
            dialog->screen()->grabWindow(0).save(ScreenshotDir() + "/stacking-" +
                                                 QString::fromStdString(name) + ".png");
            looked = true;
            dialog->close();
        });
        openModal();
        EXPECT_TRUE(looked) << name;
    }
};

TEST_F(Stacking, MessageBoxAndFileDialogComeAboveTheTriggerWindow) {
    DSO_SKIP_WITHOUT_DISPLAY();
    StartUp();
    Main().mnutrigger.Action()->trigger();
    QWidget* trigger = setup::TrigWindow().Outer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(trigger));
    QTest::qWait(kSettleMs);
    // The trigger window is above the main window.
    const std::vector<WId> order = StackingOrder();
    EXPECT_GT(StackPlace(order, trigger), StackPlace(order, Main().Outer()));

    tk::QtServices qt;
    ExpectAboveTrigger([&] { qt.MsgBox("A message", tk::MsgBoxStyle::OkOnly, "Box"); },
                       "message-box");
    ExpectAboveTrigger([&] { qt.ShowOpen(tk::FileDialogRequest{}); }, "file-dialog");
}

} // namespace
} // namespace layout_test
