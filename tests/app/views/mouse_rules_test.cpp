// What a press takes hold of and where a drag step puts it, over plain positions: the
// priority and reach of the hit tests, and the arithmetic of the screen, cursor, level and
// position drags with their limits and rounding.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/views/drag_arithmetic.h"
#include "app/views/mouse_hits.h"

namespace {

using views::kGrabCursorA;
using views::kGrabCursorB;
using views::kGrabCursorT;
using views::kGrabLevel;
using views::kGrabNothing;
using views::kGrabScreen;
using views::kGrabV1;
using views::kGrabV2;

// Position codes follow one another from kGrabFirstPosition in channel order. The cast is needed
// because the sum is an int while the hit tests return a byte.
constexpr std::uint8_t Position(int k) {
    return static_cast<std::uint8_t>(views::kGrabFirstPosition + k);
}

// At 2 pixels per sample from sample 100: A at column 20, B at 60, T at 140. Bars at rows 40
// and 200, the level at 150, channel positions 60, 80, .. 200.
views::TraceScene Scene() {
    views::TraceScene s;
    s.pxPerSample = 2;
    s.screenStart = 100;
    s.cursors = {110, 130, 170};
    s.v1Row = 40;
    s.v2Row = 200;
    s.levelRow = 150;
    // The last position shares row 200 with the V2 bar on purpose: a press there shows that the
    // bar wins, and the case that needs to hit this position moves it to 230 first.
    s.positions = {60, 80, 100, 120, 140, 160, 180, 200};
    return s;
}

// The arrange function changes a fresh scene just before the press, so a row states only what
// differs from Scene(). It is a plain function pointer, which the lambdas in the table can convert
// to because they capture nothing.
struct TraceHitCase {
    const char* what;
    void (*arrange)(views::TraceScene&);
    double x, y;
    std::uint8_t code;
};

void Keep(views::TraceScene&) {}

// The objects are tried in the order cursors A, B, T, then the V1 and V2 bars, the level, and the
// positions from the lowest channel up; with no hit the press takes the screen. The reach is less
// than 5 pixels, so 24.9 grabs A at column 20 and 25 does not. Column 300 keeps a press clear of
// the cursors, and row 10 clear of the rows. In the T case with tOpensScreenDrag, row 150 is also
// the level's row, yet the screen is taken: the search ends at T.
const TraceHitCase kTraceHits[] = {
    {"on cursor A", Keep, 20, 10, kGrabCursorA},
    {"4.9 px right of A", Keep, 24.9, 10, kGrabCursorA},
    {"exactly 5 px right of A misses", Keep, 25, 10, kGrabScreen},
    {"exactly 5 px left of A misses", Keep, 15, 10, kGrabScreen},
    {"A and B 4 px apart: between them grabs A", [](views::TraceScene& s) { s.cursors[1] = 112; },
     22, 10, kGrabCursorA},
    {"B over T", [](views::TraceScene& s) { s.cursors[2] = 131; }, 61, 10, kGrabCursorB},
    {"T", Keep, 140, 10, kGrabCursorT},
    {"a cursor wins over a bar under the same press", Keep, 20, 40, kGrabCursorA},
    {"V1 bar", Keep, 300, 44, kGrabV1},
    {"exactly 5 px above the V1 bar misses", Keep, 300, 35, kGrabScreen},
    {"V1 over V2", [](views::TraceScene& s) { s.v2Row = 42; }, 300, 41, kGrabV1},
    {"V2 bar", Keep, 300, 196, kGrabV2},
    {"a bar wins over a channel position", Keep, 300, 201, kGrabV2},
    {"trigger level", Keep, 300, 150, kGrabLevel},
    {"exactly 5 px below the level misses", Keep, 300, 155, kGrabScreen},
    {"the level wins over a position", [](views::TraceScene& s) { s.positions[4] = 152; }, 300, 151,
     kGrabLevel},
    {"no level to take hold of", [](views::TraceScene& s) { s.levelRow.reset(); }, 300, 150,
     kGrabScreen},
    {"position of A1", Keep, 300, 62, Position(0)},
    {"position of B1A3", Keep, 300, 183, Position(6)},
    {"a lower channel wins", [](views::TraceScene& s) { s.positions[3] = 102; }, 300, 101,
     Position(2)},
    {"positions of channels the model lacks are hit too",
     [](views::TraceScene& s) { s.positions[7] = 230; }, 300, 230, Position(7)},
    {"nothing near: the screen", Keep, 300, 10, kGrabScreen},
    {"free window in trigger-delay mode: T drags the screen",
     [](views::TraceScene& s) { s.tOpensScreenDrag = true; }, 140, 150, kGrabScreen},
    {"free window in trigger-delay mode: A still grabs",
     [](views::TraceScene& s) { s.tOpensScreenDrag = true; }, 20, 150, kGrabCursorA},
};

TEST(TraceGrab, FirstObjectWithinFivePixelsInTableOrder) {
    for (const TraceHitCase& c : kTraceHits) {
        // The scene is built anew for each case because arrange edits it in place.
        views::TraceScene s = Scene();
        c.arrange(s);
        EXPECT_EQ(views::TraceGrab(s, c.x, c.y), c.code) << c.what;
    }
}

// Marks as the view places them: cursor marks span rows 12..27, the screen mark lies on row 27
// from column 300 to 330.
struct OverviewHitCase {
    const char* what;
    std::array<double, 3> cursorColumns;
    bool delay;
    double x, y;
    std::uint8_t code;
};

// Here the last hit wins, in the order A, B, T, screen mark, the reverse of the trace area's rule,
// and a miss grabs nothing. A cursor mark is hit less than 3 pixels to either side and strictly
// between rows 12 and 27. The screen mark includes its end columns 300 and 330 and reaches less
// than 3 rows up or down, so 29.9 hits and 30 misses. In trigger-delay mode T still covers a mark
// beneath it: with A at 250 and T at 251, a press at 250 grabs nothing.
const OverviewHitCase kOverviewHits[] = {
    {"A's mark", {250, 400, 450}, false, 250, 20, kGrabCursorA},
    {"2.9 px beside A's mark", {250, 400, 450}, false, 252.9, 20, kGrabCursorA},
    {"3 px beside A's mark misses", {250, 400, 450}, false, 253, 20, kGrabNothing},
    {"on the mark's end row Y1 misses", {250, 400, 450}, false, 250, 12, kGrabNothing},
    {"on the mark's end row Y2 misses", {250, 400, 450}, false, 250, 27, kGrabNothing},
    {"A and B marks 2 px apart: B wins", {250, 252, 450}, false, 251, 20, kGrabCursorB},
    {"T over B over A", {250, 251, 252}, false, 251, 20, kGrabCursorT},
    {"T in trigger-delay mode grabs nothing", {250, 400, 450}, true, 450, 20, kGrabNothing},
    {"T over A in trigger-delay mode grabs nothing", {250, 400, 251}, true, 250, 20, kGrabNothing},
    {"A alone in trigger-delay mode", {250, 400, 450}, true, 250, 20, kGrabCursorA},
    {"screen mark's left end column", {250, 400, 450}, false, 300, 27, kGrabScreen},
    {"screen mark's right end column", {250, 400, 450}, false, 330, 29.9, kGrabScreen},
    {"3 px above the screen mark misses", {250, 400, 450}, false, 310, 24, kGrabNothing},
    {"3 px below the screen mark misses", {250, 400, 450}, false, 310, 30, kGrabNothing},
    {"the screen mark wins over a cursor mark on it", {250, 310, 450}, false, 310, 25, kGrabScreen},
    {"nothing", {250, 400, 450}, false, 600, 20, kGrabNothing},
};

TEST(OverviewGrab, LastHitWinsAndTIsFreeInTriggerDelayMode) {
    for (const OverviewHitCase& c : kOverviewHits) {
        std::array<views::MarkLine, 3> marks;
        for (std::size_t k = 0; k < marks.size(); ++k) {
            // A cursor mark is a vertical line, so both ends have the same column; the screen mark
            // below is horizontal, with both ends on row 27.
            marks[k] = {c.cursorColumns[k], 12, c.cursorColumns[k], 27};
        }
        const views::MarkLine screen{300, 27, 330, 27};
        EXPECT_EQ(views::OverviewGrab(marks, screen, c.delay, c.x, c.y), c.code) << c.what;
    }
}

struct ScreenCase {
    const char* what;
    double moved;
    std::int32_t barMax;
    double visible;
    std::int32_t start;
};

// The last start is barMax less the visible samples: 20000 - 425 = 19575, and with 850 / 3 visible
// it is 19716.67, rounded to 19717. When the record is too short the limit turns negative, 300 -
// 425 = -125, so the floor of 0 has to win over it.
const ScreenCase kScreenCases[] = {
    {"inside the record", 1005, 20000, 425, 1005},
    {"halves round to even", 102.5, 20000, 425, 102},
    {"odd halves round up", 103.5, 20000, 425, 104},
    {"past the end stops where the visible samples fit", 30000, 20000, 425, 19575},
    {"the limit itself is rounded", 30000, 20000, 850.0 / 3, 19717},
    {"before the beginning stops at 0", -40, 20000, 425, 0},
    {"a record shorter than the visible samples starts at 0", 50, 300, 425, 0},
};

TEST(FitScreenStart, HeldBetweenZeroAndTheLastFullScreen) {
    for (const ScreenCase& c : kScreenCases) {
        EXPECT_EQ(views::FitScreenStart(c.moved, c.barMax, c.visible), c.start) << c.what;
    }
}

// The sample is the screen start plus the column divided by the pixels per sample, the inverse of
// how a cursor is placed. The last call gives 19000 + 800 / 0.5 = 20600, which is held to the
// bar's maximum of 20000.
TEST(CursorAtColumn, SampleUnderTheMouseUpToTheBarsMaximum) {
    EXPECT_EQ(views::CursorAtColumn(100, 0, 2, 20000), 100);
    EXPECT_EQ(views::CursorAtColumn(100, 5, 2, 20000), 102); // 102.5, to even
    EXPECT_EQ(views::CursorAtColumn(100, 7, 2, 20000), 104); // 103.5
    EXPECT_EQ(views::CursorAtColumn(19000, 800, 0.5, 20000), 20000);
}

// The first two calls both leave 200 usable pixels, and 20000 / 200 = 100. A width equal to the
// margin would divide by zero and a smaller one would give a negative scale; both are expected to
// yield 0.
TEST(SamplesPerOverviewPixel, BarMaximumOverItsWidthLessTheMargin) {
    EXPECT_DOUBLE_EQ(views::SamplesPerOverviewPixel(20000, 258, 58), 100);
    EXPECT_DOUBLE_EQ(views::SamplesPerOverviewPixel(20000, 248, 48), 100);
    EXPECT_DOUBLE_EQ(views::SamplesPerOverviewPixel(20000, 58, 58), 0);
    EXPECT_DOUBLE_EQ(views::SamplesPerOverviewPixel(20000, 40, 58), 0);
}

struct LevelCase {
    const char* what;
    double y;
    std::int32_t source, min, max, position;
};

// The position is the row less the source plus 250: 100 - 128 + 250 = 222. The row is first held
// to 3..253, so row 0 gives 3 - 128 + 250 = 125. The result is then held to the bar's range,
// whichever end is the larger: 200 + 250 = 450 becomes 400 in both directions. The half row gives
// 222.5, which rounds to the even 222.
const LevelCase kLevelCases[] = {
    {"level to row 100 with the channel at 128", 100, 128, 0, 500, 222},
    {"row 0 is taken as row 3", 0, 128, 0, 500, 125},
    {"rows past 253 are taken as 253", 300, 128, 0, 500, 375},
    {"a logic trigger has source 0: y + 250", 40, 0, 0, 500, 290},
    {"held to the level bar's range", 200, 0, 0, 400, 400},
    {"a bar running downwards keeps its range", 200, 0, 400, 0, 400},
    {"half rows round to even", 100.5, 128, 0, 500, 222},
};

TEST(LevelScrollPosition, PutsTheLevelAtTheRowWithinBothRanges) {
    for (const LevelCase& c : kLevelCases) {
        EXPECT_EQ(views::LevelScrollPosition(c.y, c.source, c.min, c.max), c.position) << c.what;
    }
}

// Levels may leave the range of rows, as 263 and -115 do here, because holding them at a limit
// would lose the distances between them. The three shifts of +10, -128 and +118 add up to 0, so
// the typed values must come back exactly.
TEST(ShiftLevels, EveryLevelMovesWithThePositionAndADragBackRestoresIt) {
    const std::vector<std::int32_t> typed{128, 100, 250, 10, 3, 253, 200};
    std::vector<std::int32_t> levels = typed;
    views::ShiftLevels(levels, 128, 138);
    EXPECT_EQ(levels, (std::vector<std::int32_t>{138, 110, 260, 20, 13, 263, 210}));
    views::ShiftLevels(levels, 138, 10); // past the lowest row
    EXPECT_EQ(levels, (std::vector<std::int32_t>{10, -18, 132, -108, -115, 135, 82}));
    views::ShiftLevels(levels, 10, 128); // and back: nothing the user set is lost
    EXPECT_EQ(levels, typed);
}

// The level 101 is the telling one: 101 + 2.5 = 103.5 rounds to 104, while rounding the shift to 2
// first would give 103. The other two levels come out the same either way.
TEST(ShiftLevels, TheWholeSumIsRoundedOnce) {
    // A position dragged to 130.5 from 128: each level moves by 2.5, rounded with the level.
    std::vector<std::int32_t> levels{100, 101, 128};
    views::ShiftLevels(levels, 128, 130.5);
    EXPECT_EQ(levels, (std::vector<std::int32_t>{102, 104, 130})); // 102.5, 103.5, 130.5
}

} // namespace
