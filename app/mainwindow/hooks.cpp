/*
 * Keeps one shared hook table, built on the first call.
 */
#include "app/mainwindow/hooks.h"

namespace mainwindow {

MainWindowHooks& Hooks() {
    static MainWindowHooks hooks;
    return hooks;
}

} // namespace mainwindow
