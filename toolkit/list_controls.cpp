/*
 * Keeps a list's texts, item data and selected index in the control itself and mirrors them into a
 * Qt combo box or list box. Changes from code update the stored state first, then the widget with
 * its signals blocked, so they don't come back as user choices. A user's choice travels the other
 * way, from the Qt signal through UserSelected to Select. Both routes to a new selection meet in
 * Select, which runs Click.
 */
#include "toolkit/list_controls.h"

#include <algorithm>

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace tk {

ListControl::ListControl(Container& parent, QWidget* widget)
    : Control(parent, widget, kSysWindowText, kSysWindowBackground) {}

bool ListControl::AddItem(const std::string& text, int index) {
    if (index == -1) {
        index = ListCount();
    }
    if (index < 0 || index > ListCount()) {
        return false;
    }
    items_.insert(items_.begin() + index, Item{text, 0});
    // The selection stays on the same item: with item 2 selected, an insert at 1 makes it 3. No
    // selection (-1) is below every valid index and stays as it is.
    if (listIndex_ >= index) {
        ++listIndex_;
    }
    const QSignalBlocker block(Widget());
    WidgetInsert(index, text);
    // An empty combo box selects its first inserted item by itself; this puts the widget back to
    // the stored index.
    WidgetSelect(listIndex_);
    return true;
}

bool ListControl::RemoveItem(int index) {
    if (!Exists(index)) {
        return false;
    }
    items_.erase(items_.begin() + index);
    // Removing the selected item leaves nothing selected and runs no Click. With item 3 selected,
    // removing item 1 makes it 2.
    if (listIndex_ == index) {
        listIndex_ = -1;
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    const QSignalBlocker block(Widget());
    WidgetRemove(index);
    WidgetSelect(listIndex_);
    return true;
}

void ListControl::Clear() {
    items_.clear();
    listIndex_ = -1;
    const QSignalBlocker block(Widget());
    WidgetClear();
    WidgetSelect(-1);
}

std::string ListControl::List(int index) const {
    return Exists(index) ? items_[static_cast<size_t>(index)].text : std::string();
}

bool ListControl::SetList(int index, const std::string& text) {
    if (!Exists(index)) {
        return false;
    }
    items_[static_cast<size_t>(index)].text = text;
    const QSignalBlocker block(Widget());
    WidgetSetText(index, text);
    return true;
}

int32_t ListControl::ItemData(int index) const {
    return Exists(index) ? items_[static_cast<size_t>(index)].data : 0;
}

bool ListControl::SetItemData(int index, int32_t data) {
    if (!Exists(index)) {
        return false;
    }
    items_[static_cast<size_t>(index)].data = data;
    return true;
}

// An index of -1 clears the selection, which also runs Click if an item was selected.
bool ListControl::SetListIndex(int index) {
    if (index != -1 && !Exists(index)) {
        return false;
    }
    Select(index, true);
    return true;
}

void ListControl::UserSelected(int index) {
    if (index == -1 || Exists(index)) {
        Select(index, false);
    }
}

// Selecting the current item again does nothing, so Click runs only on a change. The index is
// stored before Click, so a handler already reads the new selection.
void ListControl::Select(int index, bool fromCode) {
    if (index == listIndex_) {
        return;
    }
    listIndex_ = index;
    if (fromCode) {
        const QSignalBlocker block(Widget());
        WidgetSelect(index);
    }
    Click();
}

ComboBox::ComboBox(Container& parent) : ListControl(parent, new QComboBox) {
    QComboBox* box = Box();
    box->setEditable(false);
    box->setCurrentIndex(-1);
    // Connected after the initial setCurrentIndex, so construction reports no selection.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [this](int index) {
        FitText(); // the closed list shows another item
        UserSelected(index);
    });
}

QComboBox* ComboBox::Box() const {
    return static_cast<QComboBox*>(Widget());
}

// Measures every item, not just the one shown, and gives the result in the container's units; an
// empty list gives the width for 0.
double ComboBox::LongestItemWidth() const {
    const QComboBox* box = Box();
    int widest = 0;
    for (int i = 0; i < box->count(); ++i) {
        widest = std::max(widest, ComboWidthFor(box, box->itemText(i)));
    }
    return Parent().ToUnits(QPointF(widest, 0)).x();
}

void ComboBox::WidgetInsert(int index, const std::string& text) {
    Box()->insertItem(index, ToQ(text));
}
void ComboBox::WidgetRemove(int index) {
    Box()->removeItem(index);
}
void ComboBox::WidgetSetText(int index, const std::string& text) {
    Box()->setItemText(index, ToQ(text));
}
void ComboBox::WidgetClear() {
    Box()->clear();
}
void ComboBox::WidgetSelect(int index) {
    Box()->setCurrentIndex(index);
    // Callers in ListControl block the box's signals, so the connected handler can't do this refit
    // for them.
    FitText();
}

ListBox::ListBox(Container& parent) : ListControl(parent, new QListWidget) {
    QListWidget* box = Box();
    box->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(box, &QListWidget::currentRowChanged, box,
                     [this](int row) { UserSelected(row); });
}

QListWidget* ListBox::Box() const {
    return static_cast<QListWidget*>(Widget());
}

void ListBox::WidgetInsert(int index, const std::string& text) {
    Box()->insertItem(index, ToQ(text));
}
void ListBox::WidgetRemove(int index) {
    // takeItem hands ownership of the item to the caller, so it must be deleted here.
    delete Box()->takeItem(index);
}
void ListBox::WidgetSetText(int index, const std::string& text) {
    Box()->item(index)->setText(ToQ(text));
}
void ListBox::WidgetClear() {
    Box()->clear();
}
void ListBox::WidgetSelect(int index) {
    Box()->setCurrentRow(index);
    // Qt tracks the current row and the highlighted rows separately, so the highlight is cleared
    // explicitly too.
    if (index < 0) {
        Box()->clearSelection();
    }
}

} // namespace tk
