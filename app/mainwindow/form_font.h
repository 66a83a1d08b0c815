#pragma once
// The caption font of the windows designed in twips: the desktop's sans-serif face at the small
// size their places and widths are drawn for. Set on a window, it reaches every control on it.

#include <QFont>
#include <QWidget>

namespace mainwindow {

inline constexpr double kFormFontPoints = 7.5;

inline void UseFormFont(QWidget& window) {
    QFont font = window.font();
    font.setPointSizeF(kFormFontPoints);
    window.setFont(font);
}

} // namespace mainwindow
