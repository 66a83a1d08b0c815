#pragma once
// Lists of the set-up windows: one handler for the Click of every list of a control array (the
// lists' Click belongs to their base class, which ControlArray::Wire cannot name), and selecting
// a stored index that may name no item.

#include "toolkit/event.h"
#include "toolkit/list_controls.h"

namespace setup {

template <class F> void WireClicks(tk::ControlArray<tk::ComboBox>& lists, F handler) {
    lists.ForEach(
        [handler](int i, tk::ComboBox& list) { list.Click = [handler, i] { handler(i); }; });
}

// Selects `index`, or nothing when the list has no such item.
inline void SelectOrNone(tk::ListControl& list, int index) {
    if (!list.SetListIndex(index)) {
        list.SetListIndex(-1);
    }
}

} // namespace setup
