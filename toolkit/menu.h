// Menu items.
//
// An item hangs in a form's menu bar or under another item, which then becomes its submenu.
// Its Caption keeps the "&" of its access key exactly as given ("E&xit"); the caption "-"
// makes a separator. Checked, Visible and Enabled are properties of the item.
//
// The check mark is program state: a click runs `Click` and leaves the mark as it was; only
// SetChecked changes it (handlers that toggle do so themselves).
#pragma once

#include <string>
#include <vector>

#include <QKeySequence>
#include <QPointer>

#include "toolkit/event.h"

class QAction;
class QMenu;
class QMenuBar;

namespace tk {

class Form;

class MenuItem {
  public:
    // A top-level item of `form`'s menu bar.
    MenuItem(Form& form, const std::string& caption);
    // An item of `parent`'s submenu.
    MenuItem(MenuItem& parent, const std::string& caption);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    void SetShortcut(const QKeySequence& keys);

    QAction* Action() const { return action_; }

    Event<> Click;

  private:
    QMenu* Submenu();
    void ShowCaption();
    void Connect();

    std::string caption_;
    bool checked_ = false;
    QPointer<QAction> action_;
    QPointer<QMenu> submenu_;
};

} // namespace tk
