// Combo boxes (drop-down lists) and list boxes.
//
// - A list starts with no selection, ListIndex -1. Filling it (AddItem), removing items and
//   Clear select nothing and run nothing; an item inserted or removed before the selection
//   keeps the same item selected, removing the selected item leaves no selection.
// - SetListIndex runs `Click` at once, nested, when the selection changes, from code as from
//   the user; setting the index it already holds runs nothing. An index outside -1..ListCount-1
//   is refused: nothing changes and it returns false.
// - Every item carries a 32-bit ItemData (0 when added). Reading List or ItemData of an index
//   that does not exist gives "" or 0, so ListIndex -1 is always safe to read through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/event.h"

class QComboBox;
class QListWidget;

namespace tk {

class ListControl : public Control {
  public:
    // Appends `text`, or inserts it at `index` (0..ListCount); false for another index.
    bool AddItem(const std::string& text, int index = -1);
    bool RemoveItem(int index);
    void Clear();

    int ListCount() const { return static_cast<int>(items_.size()); }
    std::string List(int index) const;
    bool SetList(int index, const std::string& text);
    int32_t ItemData(int index) const;
    bool SetItemData(int index, int32_t data);

    int ListIndex() const { return listIndex_; }
    bool SetListIndex(int index);
    // The selected item's text; "" with no selection.
    std::string Text() const { return List(listIndex_); }

    Event<> Click;

  protected:
    ListControl(Container& parent, QWidget* widget);
    // Called when the user selects `index` in the widget.
    void UserSelected(int index);

    virtual void WidgetInsert(int index, const std::string& text) = 0;
    virtual void WidgetRemove(int index) = 0;
    virtual void WidgetSetText(int index, const std::string& text) = 0;
    virtual void WidgetClear() = 0;
    virtual void WidgetSelect(int index) = 0;

  private:
    struct Item {
        std::string text;
        int32_t data = 0;
    };
    bool Exists(int index) const { return index >= 0 && index < ListCount(); }
    // Makes `index` the selection and runs Click when it changed; code's choice is also shown.
    void Select(int index, bool fromCode);

    std::vector<Item> items_;
    int listIndex_ = -1;
};

class ComboBox : public ListControl {
  public:
    explicit ComboBox(Container& parent);
    QComboBox* Box() const;
    // The width, in its container's scale units, that shows each of its items whole when the
    // list is closed.
    double LongestItemWidth() const;

  private:
    void WidgetInsert(int index, const std::string& text) override;
    void WidgetRemove(int index) override;
    void WidgetSetText(int index, const std::string& text) override;
    void WidgetClear() override;
    void WidgetSelect(int index) override;
};

class ListBox : public ListControl {
  public:
    explicit ListBox(Container& parent);
    QListWidget* Box() const;

  private:
    void WidgetInsert(int index, const std::string& text) override;
    void WidgetRemove(int index) override;
    void WidgetSetText(int index, const std::string& text) override;
    void WidgetClear() override;
    void WidgetSelect(int index) override;
};

} // namespace tk
