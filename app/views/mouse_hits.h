#pragma once
// What a left press takes hold of: in the trace area (the grab code of the drag that follows)
// and on the overview bar above it. Plain functions over the positions involved, so that the
// priority rules can be checked without a window.

#include <array>
#include <cstdint>
#include <optional>

namespace views {

// Trace grab codes (GrabObject element 0); 7 + k is the position of analog channel k.
inline constexpr std::uint8_t kGrabCursorA = 0;
inline constexpr std::uint8_t kGrabCursorB = 1;
inline constexpr std::uint8_t kGrabCursorT = 2;
inline constexpr std::uint8_t kGrabScreen = 3;
inline constexpr std::uint8_t kGrabV1 = 4;
inline constexpr std::uint8_t kGrabV2 = 5;
inline constexpr std::uint8_t kGrabLevel = 6;
inline constexpr std::uint8_t kGrabFirstPosition = 7;
inline constexpr std::uint8_t kGrabLastPosition = 14;
// Overview grab codes (GrabObject element 1): the cursor codes above, kGrabScreen for the
// screen mark, and this one for nothing.
inline constexpr std::uint8_t kGrabNothing = 99;

// What the trace area shows where a press may land, in trace-area pixels.
struct TraceScene {
    double pxPerSample = 1;                // of the zoom list's item
    std::array<std::int32_t, 3> cursors{}; // A, B, T as sample indexes
    std::int32_t screenStart = 0;
    std::int32_t v1Row = 0, v2Row = 0;
    std::optional<int> levelRow;             // none: no level to take hold of
    std::array<std::int32_t, 8> positions{}; // rows of analog channels 0..7
    // The free window in trigger-delay mode: a press on T drags the screen instead.
    bool tOpensScreenDrag = false;
};

// The grab code of a press at (x, y): the first object within 5 pixels (strictly) in the
// order A, B, T, V1, V2, level, positions 0..7; the screen when none is.
std::uint8_t TraceGrab(const TraceScene& scene, double x, double y);

// An overview mark as its line lies on the window surface.
struct MarkLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The overview grab code of a press at (x, y): the marks of A, B and T (within 3 pixels of the
// line's column, strictly between its end rows) and the screen mark (between its end columns
// inclusive, within 3 pixels of its row) are all tested, the last hit winning; T is not taken
// in trigger-delay mode.
std::uint8_t OverviewGrab(const std::array<MarkLine, 3>& cursorMarks, const MarkLine& screenMark,
                          bool triggerDelay, double x, double y);

} // namespace views
