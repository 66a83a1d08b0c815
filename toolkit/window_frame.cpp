/*
 * Accepts a frame reading only from a visible window whose outer rectangle encloses and differs
 * from the inner one.
 */
#include "toolkit/window_frame.h"

#include <QWidget>

namespace tk {

bool HasKnownFrame(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return window->isVisible() && outer != inner && outer.contains(inner);
}

} // namespace tk
