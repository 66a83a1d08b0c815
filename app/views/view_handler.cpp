/*
 * Finds which view a window is and makes it current before a handler works on it. BeginViewHandler
 * tests BusyFlag, then MakeViewCurrent reads the Tag through ViewNumberOf and writes WinIdx, the
 * shared state that later steps go by.
 */
#include "app/views/view_handler.h"

#include <algorithm>
#include <string>

#include "app/views/form1.h"
#include "toolkit/text/conversions.h"

namespace views {

std::optional<int> ViewNumberOf(const form1& w) {
    const std::string& tag = w.Tag();
    // One digit and nothing else passes: "7" gives 7, while "10" and "-1" give none.
    if (tag.empty() || tag.size() > 1 || tag[0] < '0' || tag[0] > '9') {
        return std::nullopt;
    }
    return tag[0] - '0';
}

std::optional<int> MakeViewCurrent(form1& w) {
    const std::optional<int> v = ViewNumberOf(w);
    if (!v) {
        w.Hide();
        return std::nullopt;
    }
    state::Program().views.WinIdx = *v;
    return v;
}

std::optional<int> BeginViewHandler(form1& w) {
    // Tested first, so that a call while busy neither moves WinIdx nor hides the window.
    if (state::Program().ui.BusyFlag == state::kBusy) {
        return std::nullopt;
    }
    return MakeViewCurrent(w);
}

bool SetBarTo(tk::ScrollBar& bar, double position) {
    const double rounded = tk::RoundHalfEven(position);
    // A bar may run backwards, with Min above Max.
    const double low = std::min(bar.Min(), bar.Max());
    const double high = std::max(bar.Min(), bar.Max());
    // Negated so that a NaN, which fails both comparisons, is refused before the cast.
    if (!(rounded >= low && rounded <= high)) {
        return false;
    }
    return bar.SetValue(static_cast<std::int32_t>(rounded));
}

std::int32_t& CursorOf(int v, int k) {
    return state::Program()
        .cursors.Cursor[static_cast<std::size_t>(v)][static_cast<std::size_t>(k)];
}

} // namespace views
