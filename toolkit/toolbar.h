// The main window's toolbar and status bar.
//
// - Toolbar: a strip across the top of a form holding buttons, left to right from its left
//   edge, and any other controls placed on it in twips from its left edge (the parameter
//   strip's boxes and scroll bars). A user's press on a button runs `ButtonClick` with that
//   button; a button's Value (pressed or not) is only its look, set by code, and setting it
//   runs nothing. Buttons are found by their Key.
// - StatusBar: the bottom bar with text panels (index from 0).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QIcon>
#include <QPointer>

#include "toolkit/control.h"
#include "toolkit/event.h"

class QToolBar;
class QToolButton;
class QStatusBar;
class QLabel;

namespace tk {

class Form;

enum class ButtonStyle { Default, Placeholder };

class ToolbarButton {
  public:
    ToolbarButton(const std::string& key, int index, QToolButton* button);
    ToolbarButton(const ToolbarButton&) = delete;
    ToolbarButton& operator=(const ToolbarButton&) = delete;

    const std::string& Key() const { return key_; }
    // Position among the toolbar's buttons, from 1.
    int Index() const { return index_; }
    bool Value() const { return pressed_; }
    void SetValue(bool pressed);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    void SetToolTipText(const std::string& text);
    void SetImage(const QIcon& icon);
    // The name assistive tools read for the button.
    void SetAccessibleName(const std::string& name);
    QToolButton* Button() const { return button_; }

  private:
    std::string key_;
    int index_;
    bool pressed_ = false;
    QPointer<QToolButton> button_;
};

class Toolbar : public Container {
  public:
    explicit Toolbar(Form& form);
    ~Toolbar();

    // Appends a button; a placeholder is an empty gap of the same width.
    ToolbarButton& AddButton(const std::string& key, const std::string& toolTip,
                             ButtonStyle style = ButtonStyle::Default);
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    // Buttons by index from 1; nullptr outside 1..ButtonCount.
    ToolbarButton* Button(int index) const;
    // nullptr when no button has that key.
    ToolbarButton* ButtonByKey(const std::string& key) const;

    // Strip height in twips.
    void SetHeight(double twips);
    bool Visible() const;
    void SetVisible(bool visible);
    QToolBar* Bar() const { return bar_; }

    Event<ToolbarButton&> ButtonClick;

  private:
    QPointer<QToolBar> bar_;
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
};

class StatusBar {
  public:
    explicit StatusBar(Form& form);
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    // Appends a panel; returns its index.
    int AddPanel(const std::string& text);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    // "" outside 0..PanelCount-1.
    std::string PanelText(int index) const;
    bool SetPanelText(int index, const std::string& text);
    bool Visible() const;
    void SetVisible(bool visible);
    QStatusBar* Bar() const { return bar_; }

  private:
    QPointer<QStatusBar> bar_;
    std::vector<QPointer<QLabel>> panels_;
};

} // namespace tk
