#pragma once
// The timing views: which are open and current, each view's display state and tracks, the
// working values shared by the view routines, and the cursor positions of every view.
// Two-dimensional tables keep the system's (first, second) order as [first][second], except
// RowCode: the system's (track, view) table keeps one view's 160 track codes together, handed
// to the drawing library as one block, so it is held as [view][track].

#include <array>
#include <cstdint>
#include <string>

namespace views {
class form1;
}

namespace state {

inline constexpr int kMaxViews = 10;      // views 0..9
inline constexpr int kViewSlots = 11;     // tables sized 0..10
inline constexpr int kWideViewSlots = 21; // tables sized 0..20
inline constexpr int kMaxTracks = 160;

struct TimingWindowTable {
    std::array<views::form1*, 20> Wins{}; // window of each view; not owned
    std::int32_t WinIdx = 0;              // the current view
    std::int32_t WinLast = 0;             // highest view index in use: 1, 3 or 9
    std::uint8_t OneMonitor = 0;          // 255 = views are children of the main window
    std::array<std::string, kWideViewSlots> TimingMenuState{};
    std::array<std::uint8_t, kWideViewSlots> Zoom{};   // zoom step 0..14
    std::array<std::uint8_t, kWideViewSlots> object{}; // the view's Combo1 choice
    std::array<float, kWideViewSlots> PxPerSample{};   // 0 read as 1
    std::array<double, kViewSlots> SaPerDiv{};
    std::array<double, kViewSlots> SaPerPixel{};
    std::array<std::string, kViewSlots> TimeDivText{};
    std::array<std::array<std::int32_t, 8>, kMaxViews> CHA{};              // (view, analog channel)
    std::array<std::array<std::string, kMaxTracks>, kMaxViews> Ch_D{};     // (view, track)
    std::array<std::array<std::uint8_t, kMaxTracks>, kMaxViews> RowCode{}; // [view][track]
    std::array<std::array<std::uint8_t, kMaxTracks>, kMaxViews> RowHidden{}; // (view, track)
    std::array<std::array<std::uint8_t, kMaxTracks>, kMaxViews> RowHeight{}; // (view, track)
    std::int32_t RowCount = 0; // index of the last track in use
    std::int32_t RowTop = 0;   // y of the first track row inside Picture1
    std::int32_t RowY = 0;
    std::int32_t VisW = 0;
    std::uint8_t LineStyle = 0;
    std::uint8_t Persist = 0;
    std::uint8_t VbarMarkerOn = 0;
    std::int32_t LaStartPos = 0;
    std::int32_t TrigFraction = 0;
    std::int32_t HeaderCol = 0;
    std::uint8_t ViewLock = 0; // 0, 33, 55, 88 or 99
    std::array<std::uint8_t, 2> GrabObject{};
    std::array<std::int32_t, 2> OverviewDownPos{};
    std::int32_t MouseDownX = 0;
    std::int32_t DragBusy = 0;
    std::int32_t DragMoves = 0;
};

// Positions per view (0..10) and item.
inline constexpr int kCursorA = 0;
inline constexpr int kCursorB = 1;
inline constexpr int kCursorT = 2;
inline constexpr int kScreenStart = 3;
inline constexpr int kBarV1 = 4;
inline constexpr int kBarV2 = 5;
inline constexpr int kFirstRowShown = 6;
inline constexpr int kTrigDelay = 7;
inline constexpr int kRowsShown = 8;
inline constexpr int kVbarTracks = 70;

struct CursorTable {
    std::array<std::array<std::int32_t, 9>, kViewSlots> Cursor{}; // (view, position)
    std::array<std::uint8_t, kVbarTracks> VbarRaw{};
    std::array<std::array<std::uint8_t, kVbarTracks>, 3> VbarData{}; // at A, B, T
};

} // namespace state
