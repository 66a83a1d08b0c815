/*
 * Reads a window's Tag as a decimal view number and stores it in WinIdx, or hides the window when
 * it has none.
 */
#include "app/views/view_number.h"

#include <charconv>
#include <string>

#include "app/model/state/program_state.h"
#include "app/views/form1.h"

namespace views {

std::optional<int> ViewNumber(const form1& w) {
    const std::string& tag = w.Tag();
    int v = -1;
    const auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), v);
    // The number must use up the whole text: "3x" stops short of the end and an empty Tag is a
    // parse error, but "03" passes as 3.
    if (error != std::errc{} || end != tag.data() + tag.size() || v < 0 || v >= state::kMaxViews) {
        return std::nullopt;
    }
    return v;
}

std::optional<int> MakeViewCurrent(form1& w) {
    const std::optional<int> v = ViewNumber(w);
    if (!v) {
        w.Hide();
        return std::nullopt;
    }
    state::Program().views.WinIdx = *v;
    return v;
}

} // namespace views
