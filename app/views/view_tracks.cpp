/*
 * Selects the tracks a view shows and finds the rows of its data slot, both from the program state
 * as it stands at the call. ViewSlot turns a view number into a slot with its address tables, and
 * SlotRows::Row then fetches further rows of that slot through SlotRow. The pointers handed out
 * refer to storage the program state owns.
 */
#include "app/views/view_tracks.h"

#include <algorithm>

#include "app/model/state/program_state.h"
#include "render/api/drawing.h"

namespace views {

namespace {
constexpr int kLogicRowsStepped = 8; // the drawing library may step over rows 0..7 of a slot
} // namespace

std::vector<int> ShownTracks(int v, int first, int further) {
    const state::ProgramState& p = state::Program();
    std::vector<int> shown;
    if (v < 0 || v >= state::kMaxViews) {
        return shown;
    }
    const auto& codes = p.views.RowCode[static_cast<std::size_t>(v)];
    const auto& hidden = p.views.RowHidden[static_cast<std::size_t>(v)];
    // The end is inclusive: first 2 and further 3 give tracks 2 to 5, or 2 to 4 when RowCount is
    // 4.
    const int last = std::min({first + further, p.views.RowCount, state::kMaxTracks - 1});
    for (int t = std::max(first, 0); t <= last; ++t) {
        const int code = codes[static_cast<std::size_t>(t)];
        // A group code ends the test here; looked up in ChanEnable, it would give a negative
        // index.
        const bool enabled =
            code < outr5::kFirstChannelCode ||
            p.laGroups.ChanEnable[static_cast<std::size_t>(code - outr5::kFirstChannelCode)] == 1;
        if (enabled && hidden[static_cast<std::size_t>(t)] == 0) {
            shown.push_back(t);
        }
    }
    return shown;
}

const std::uint8_t* SlotRow(int row, int slot) {
    return state::RowForReading(state::Program().data, row, slot);
}

const std::uint8_t* SlotRows::Row(int row) const {
    return slot < 0 ? nullptr : SlotRow(row, slot);
}

SlotRows ViewSlot(int v) {
    state::DataBuffer& d = state::Program().data;
    SlotRows rows;
    if (v < 0 || v >= static_cast<int>(d.DataSlot.size())) {
        return rows;
    }
    const int s = d.DataSlot[static_cast<std::size_t>(v)];
    // Leaving here keeps slot at -1, for which Row answers nullptr whatever the row.
    if (s < 0 || s >= state::kMaxDataSlots || !d.geometry.HasRow(0, s) || d.DataBuf.empty()) {
        return rows;
    }
    rows.slot = s;
    rows.rowLen = d.geometry.SamplesPerRow();
    rows.adjaddr = d.Adjaddr[static_cast<std::size_t>(s)].data();
    rows.madjaddr = d.MAdjaddr[static_cast<std::size_t>(s)].data();
    // Row 7 is tested although row 0 is handed out, because a drawing may step from that pointer
    // across all eight rows.
    if (d.geometry.HasRow(kLogicRowsStepped - 1, s)) {
        rows.logic0 = SlotRow(state::kRowLogic0, s);
    }
    return rows;
}

} // namespace views
