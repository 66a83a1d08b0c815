#pragma once
// The one QApplication of a benchmark program that builds the program's windows, on the
// offscreen platform so that no display is needed.

#include <QApplication>
#include <QByteArray>

inline QApplication& OffscreenApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}
