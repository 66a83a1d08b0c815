#include "toolkit/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

#include "toolkit/control.h"
#include "toolkit/form.h"

namespace tk {

namespace {

const std::string kSeparator = "-";

} // namespace

MenuItem::MenuItem(Form& form, const std::string& caption)
    : caption_(caption), action_(new QAction(form.MenuBar())) {
    ShowCaption();
    form.MenuBar()->addAction(action_);
    Connect();
}

MenuItem::MenuItem(MenuItem& parent, const std::string& caption)
    : caption_(caption), action_(new QAction(parent.Submenu())) {
    ShowCaption();
    parent.Submenu()->addAction(action_);
    Connect();
}

MenuItem::~MenuItem() {
    delete submenu_.data();
    delete action_.data();
}

// A "-" caption makes the item a separator line. The line carries no text: styles draw a
// separator's text as a section heading, which would show the dash.
void MenuItem::ShowCaption() {
    const bool separator = caption_ == kSeparator;
    action_->setSeparator(separator);
    action_->setText(separator ? QString() : ToQ(caption_));
}

void MenuItem::Connect() {
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        // A checkable action flips its own mark before it reports the trigger; put it back.
        if (action_->isChecked() != checked_) {
            const QSignalBlocker block(action_);
            action_->setChecked(checked_);
        }
        Click();
    });
}

QMenu* MenuItem::Submenu() {
    if (!submenu_) {
        submenu_ = new QMenu;
        action_->setMenu(submenu_);
    }
    return submenu_;
}

void MenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    ShowCaption();
}

void MenuItem::SetChecked(bool checked) {
    checked_ = checked;
    const QSignalBlocker block(action_);
    // Only a ticked item is checkable, so an unticked one shows no empty check box.
    if (checked) {
        action_->setCheckable(true);
        action_->setChecked(true);
    } else {
        action_->setChecked(false);
        action_->setCheckable(false);
    }
}

bool MenuItem::Visible() const {
    return action_->isVisible();
}
void MenuItem::SetVisible(bool visible) {
    action_->setVisible(visible);
}
bool MenuItem::Enabled() const {
    return action_->isEnabled();
}
void MenuItem::SetEnabled(bool enabled) {
    action_->setEnabled(enabled);
}
void MenuItem::SetShortcut(const QKeySequence& keys) {
    action_->setShortcut(keys);
}

} // namespace tk
