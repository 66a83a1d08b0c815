#pragma once
// Which logic tracks a view shows and where its data slot's rows lie in the capture buffer:
// the one selection behind the painting, the channel-name rows and the cursor values, so that
// every name box lines up with its painted track.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace views {

inline constexpr int kTrackColor = 6;    // Scolor(6 + n) is the colour of track position n
inline constexpr int kEightChannels = 8; // models without logic tracks
inline constexpr int kTrackGap = 18;     // a track of height step h is 4 h + 18 pixels high

inline int TrackHeight(int heightStep) {
    return 4 * heightStep + kTrackGap;
}

// The tracks of view v from its first shown track `first` to first + `further`, that end held
// at RowCount and at the last track of the table, that are enabled (a group, or a channel whose
// ChanEnable is 1) and not hidden, in order.
std::vector<int> ShownTracks(int v, int first, int further);

// The rows of the data slot that view v shows, each nullptr when the buffer has no such row.
struct SlotRows {
    int slot = -1;
    std::size_t rowLen = 0; // samples per row
    const std::int32_t* adjaddr = nullptr;
    const std::int32_t* madjaddr = nullptr;
    // The slot's row 0 when the slot holds the eight rows a logic drawing may step over.
    const std::uint8_t* logic0 = nullptr;
    const std::uint8_t* Row(int row) const;
};

// The slot of view v; slot -1 (nothing drawable) when DataSlot names no slot of the buffer.
SlotRows ViewSlot(int v);

// Sample 0 of a row of a slot, or nullptr.
const std::uint8_t* SlotRow(int row, int slot);

} // namespace views
