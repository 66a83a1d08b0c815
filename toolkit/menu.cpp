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
    : caption_(caption), action_(new QAction(ToQ(caption), form.MenuBar())) {
    form.MenuBar()->addAction(action_);
    Connect();
}

MenuItem::MenuItem(MenuItem& parent, const std::string& caption)
    : caption_(caption), action_(new QAction(ToQ(caption), parent.Submenu())) {
    parent.Submenu()->addAction(action_);
    Connect();
}

MenuItem::~MenuItem() {
    delete submenu_.data();
    delete action_.data();
}

void MenuItem::Connect() {
    action_->setSeparator(caption_ == kSeparator);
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
    action_->setText(ToQ(caption));
    action_->setSeparator(caption == kSeparator);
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
