// dsoR5xx: runs the start-up (detection, the start-up dialog, buffers, views, defaults and the
// settings file), then the window events until shutdown.
#include <QApplication>

#include "app/routines/mainwindow/windows.h"
#include "app/startup/startup_sequence.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Closing a view or a tool window never ends the program; shutdown does.
    QApplication::setQuitOnLastWindowClosed(false);
    startup::RunStartUp();
    const int code = QApplication::exec();
    mainwindow::DestroyWindows();
    return code;
}
