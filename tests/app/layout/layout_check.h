// What a person sees of a window's controls: a shown control whose text does not fit in it, that
// reaches past the surface holding it, or that lies over another shown control, and a window
// that is not inside its screen's available area, title bar included.
#pragma once

#include <QRect>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace layout_test {

// One finding, in words that name the window and the control.
using Findings = std::vector<std::string>;

// The findings one a line, for a test's message.
std::string Joined(const Findings& findings);

// The controls of the top-level window `window`: text that does not fit, a control cut by its
// surface, two shown controls that overlap.
Findings ControlFindings(const QWidget* window, const std::string& name);

// A window the window manager draws no frame around (a pop-up, a tool tip, a frameless one).
bool Frameless(const QWidget* window);

// Where the window's frame stands: offscreen the window itself; under a window manager its frame
// as Qt knows it, else as the window manager reports it; nothing while neither knows it.
std::optional<QRect> SeenFrame(const QWidget* window);

// The window's frame unknown under a window manager, or outside the available area of the screen it is on.
Findings ScreenFindings(const QWidget* window, const std::string& name);

} // namespace layout_test
