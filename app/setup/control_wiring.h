#pragma once
// Wiring the Click of every list of a control array to one handler that takes the element's
// index (the lists' Click belongs to their base class, which ControlArray::Wire cannot name).

#include "toolkit/event.h"
#include "toolkit/list_controls.h"

namespace setup {

template <class F> void WireClicks(tk::ControlArray<tk::ComboBox>& lists, F handler) {
    lists.ForEach(
        [handler](int i, tk::ComboBox& list) { list.Click = [handler, i] { handler(i); }; });
}

} // namespace setup
