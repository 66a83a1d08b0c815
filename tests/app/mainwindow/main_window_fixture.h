#pragma once
// The program's windows with the main window's hooks recorded and the scripted services
// installed.

#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QEvent>

#include "app/mainwindow/hooks.h"
#include "tests/app/windows_fixture.h"
#include "tests/toolkit/scripted_services.h"

// Ends the windows that unloaded themselves (their deletion waits for the event loop).
inline void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MainWindowTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        calls_.clear();
        mainwindow::MainWindowHooks& h = mainwindow::Hooks();
        h.ApplyColorScheme = Record("ApplyColorScheme");
        h.ShowChannelPairNames = Record("ShowChannelPairNames");
        h.ShowPairColors = Record("ShowPairColors");
        h.SyncTriggerCursorToViews = Record("SyncTriggerCursorToViews");
        h.ApplySetting = Record("ApplySetting");
        h.SetTrigModeText = Record("SetTrigModeText");
        h.ArrangeTimingViews = [this](int v) {
            calls_.push_back("ArrangeTimingViews " + std::to_string(v));
        };
        h.setdisdiv = [this](int i) {
            calls_.push_back("setdisdiv " + std::to_string(i) + " busy " +
                             std::to_string(p.ui.BusyFlag));
        };
        h.setdisdiv1 = [this](int i) {
            calls_.push_back("setdisdiv1 " + std::to_string(i) + " busy " +
                             std::to_string(p.ui.BusyFlag));
        };
        h.ShowOnTop = [this](tk::Form&, int x, int y) {
            calls_.push_back("ShowOnTop " + std::to_string(x) + "," + std::to_string(y));
        };
        h.KeepOnTop = [this](tk::Form&, int x, int y) {
            calls_.push_back("KeepOnTop " + std::to_string(x) + "," + std::to_string(y));
        };
    }

    void TearDown() override {
        mainwindow::Hooks() = {};
        WindowsTest::TearDown();
    }

    std::function<void()> Record(std::string name) {
        return [this, name = std::move(name)] { calls_.push_back(name); };
    }
    bool Called(const std::string& call) const {
        for (const std::string& c : calls_) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> calls_;
    tk::testing::ScriptedServices services_;
    tk::testing::ScopedServices scoped_{services_};
};
