#pragma once
// The program's windows with the scripted services installed.

#include <QCoreApplication>
#include <QEvent>
#include <QPoint>
#include <QWidget>

#include "tests/app/windows_fixture.h"
#include "tests/toolkit/scripted_services.h"

// Ends the windows that unloaded themselves (their deletion waits for the event loop).
inline void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MainWindowTest : public WindowsTest {
  protected:
    tk::testing::ScriptedServices services_;
    tk::testing::ScopedServices scoped_{services_};
};
