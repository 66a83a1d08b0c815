/*
 * Wraps Qt's tool bar and status bar for a form. The toolbar puts a single surface widget into the
 * QToolBar and places its buttons on it by hand; a click on one passes through a handler that
 * restores the button's look and then raises the toolbar's own event. The Qt widgets belong to
 * their Qt parents and are held here through QPointer, which turns null when Qt deletes them
 * first.
 */
#include "toolkit/toolbar.h"

#include <QLabel>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "toolkit/form.h"

namespace tk {

namespace {

// Button cell of the strip, the size of a 16-pixel image with its border.
constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr double kDefaultHeightTwips = 26 * kTwipsPerPixel;

} // namespace

ToolbarButton::ToolbarButton(const std::string& key, int index, QToolButton* button)
    : key_(key), index_(index), button_(button) {}

void ToolbarButton::SetValue(bool pressed) {
    pressed_ = pressed;
    // Keeps setChecked from emitting toggled when code sets the look.
    const QSignalBlocker block(button_);
    button_->setChecked(pressed);
}

bool ToolbarButton::Enabled() const {
    return button_->isEnabled();
}
void ToolbarButton::SetEnabled(bool enabled) {
    button_->setEnabled(enabled);
}
bool ToolbarButton::Visible() const {
    // Reads the button's own hidden flag; isVisible would also be false while the window is not
    // shown.
    return !button_->isHidden();
}
void ToolbarButton::SetVisible(bool visible) {
    button_->setVisible(visible);
}
void ToolbarButton::SetToolTipText(const std::string& text) {
    button_->setToolTip(ToQ(text));
}
void ToolbarButton::SetImage(const QIcon& icon) {
    button_->setIcon(icon);
}
void ToolbarButton::SetAccessibleName(const std::string& name) {
    button_->setAccessibleName(ToQ(name));
}

Toolbar::Toolbar(Form& form) : Container(new QWidget, ScaleMode::Twips) {
    bar_ = new QToolBar;
    bar_->setMovable(false);
    bar_->setFloatable(false);
    Surface()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar_->addWidget(Surface());
    form.Window()->addToolBar(Qt::TopToolBarArea, bar_);
    SetHeight(kDefaultHeightTwips);
}

Toolbar::~Toolbar() {
    // Takes the surface and its buttons along. If the window has already destroyed the bar, the
    // pointer is null and the delete does nothing.
    delete bar_.data();
}

ToolbarButton& Toolbar::AddButton(const std::string& key, const std::string& toolTip,
                                  ButtonStyle style) {
    auto* qb = new QToolButton(Surface());
    // ButtonCount does not include the new button yet: the third one stands at 2 x 23 = 46 pixels
    // and gets index 3 below.
    qb->setGeometry(kButtonWidth * ButtonCount(), 0, kButtonWidth, kButtonHeight);
    qb->setCheckable(true); // the pressed look; a click never keeps it
    qb->setToolTip(ToQ(toolTip));
    qb->setAutoRaise(true);
    // A placeholder is a hidden button; it still counts, so the next button leaves its cell empty.
    qb->setVisible(style == ButtonStyle::Default);
    buttons_.push_back(std::make_unique<ToolbarButton>(key, ButtonCount() + 1, qb));
    // The vector holds pointers, so this address, captured by the handler and returned to the
    // caller, stays valid as more buttons are added.
    ToolbarButton* b = buttons_.back().get();
    QObject::connect(qb, &QToolButton::clicked, qb, [this, b] {
        // The click has already flipped the checked state, so the stored value is put back. This
        // comes before the event, or it would run after a value set by the handler.
        b->SetValue(b->Value());
        ButtonClick(*b);
    });
    return *b;
}

ToolbarButton* Toolbar::Button(int index) const {
    return index >= 1 && index <= ButtonCount() ? buttons_[static_cast<size_t>(index - 1)].get()
                                                : nullptr;
}

ToolbarButton* Toolbar::ButtonByKey(const std::string& key) const {
    // With duplicate keys the button added first is found.
    for (const auto& b : buttons_) {
        if (b->Key() == key) {
            return b.get();
        }
    }
    return nullptr;
}

void Toolbar::SetHeight(double twips) {
    Surface()->setFixedHeight(TwipsToPixels(twips));
}
bool Toolbar::Visible() const {
    return !bar_->isHidden();
}
void Toolbar::SetVisible(bool visible) {
    bar_->setVisible(visible);
}

// QMainWindow creates its status bar on the first request and owns it.
StatusBar::StatusBar(Form& form) : bar_(form.Window()->statusBar()) {}

int StatusBar::AddPanel(const std::string& text) {
    auto* label = new QLabel(ToQ(text));
    // The status bar becomes the label's parent and deletes it.
    bar_->addWidget(label);
    panels_.emplace_back(label);
    return PanelCount() - 1;
}

std::string StatusBar::PanelText(int index) const {
    return index >= 0 && index < PanelCount() ? FromQ(panels_[static_cast<size_t>(index)]->text())
                                              : std::string();
}

bool StatusBar::SetPanelText(int index, const std::string& text) {
    // An index without a panel changes nothing and is reported as false.
    if (index < 0 || index >= PanelCount()) {
        return false;
    }
    panels_[static_cast<size_t>(index)]->setText(ToQ(text));
    return true;
}

bool StatusBar::Visible() const {
    return !bar_->isHidden();
}
void StatusBar::SetVisible(bool visible) {
    bar_->setVisible(visible);
}

} // namespace tk
