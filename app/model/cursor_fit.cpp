/*
 * Brings the A, B and T cursors and the screen start back inside a record of recLen samples, first
 * resetting those beyond its end, then capping each at the bars' end.
 */
#include "app/model/cursor_fit.h"

#include <algorithm>

#include "app/model/state/timing_window_table.h"

namespace model {

namespace {

struct CursorReset {
    int item;
    std::int32_t value; // where a position beyond the record goes
};
constexpr CursorReset kCursorResets[] = {
    {state::kCursorA, 30},
    {state::kCursorB, 90},
    {state::kCursorT, 60},
    {state::kScreenStart, 0},
};

} // namespace

void FitCursors(std::array<std::int32_t, 9>& cursor, std::int32_t recLen) {
    for (const CursorReset& r : kCursorResets) {
        std::int32_t& c = cursor[static_cast<std::size_t>(r.item)];
        if (c > recLen) {
            c = r.value;
        }
        // The cap also applies after a reset. With recLen 1024 it is 991, so 1000 becomes 991
        // while 2000 goes to its start place; with recLen 100, B resets to 90 and then drops to
        // 67.
        c = std::min(c, recLen - kBarTail);
    }
}

} // namespace model
