/*
 * Decides which object lies under a press from plain positions, with no stored state. Near is the
 * shared distance test, open at both ends. TraceGrab returns at its first hit, so the order of its
 * tests is the priority; OverviewGrab runs all its tests and lets a later hit overwrite an earlier
 * one.
 */
#include "app/views/mouse_hits.h"

#include <cstddef>

namespace views {

namespace {

constexpr double kTraceReach = 5;    // pixels; a distance of exactly 5 misses
constexpr double kOverviewReach = 3; // pixels, likewise

bool Near(double at, double object, double reach) {
    return object - reach < at && at < object + reach;
}

} // namespace

std::uint8_t TraceGrab(const TraceScene& scene, double x, double y) {
    for (std::size_t k = 0; k < scene.cursors.size(); ++k) {
        // Cursor 120, with the screen starting at 100 and 2 pixels per sample, stands at column
        // 40, so whole columns 36 to 44 take it.
        const double column = scene.pxPerSample * (scene.cursors[k] - scene.screenStart);
        if (Near(x, column, kTraceReach)) {
            // The index is added to the code of A, so scene.cursors must stay in the order A, B,
            // T.
            const auto code = static_cast<std::uint8_t>(kGrabCursorA + k);
            return code == kGrabCursorT && scene.tOpensScreenDrag ? kGrabScreen : code;
        }
    }
    if (Near(y, scene.v1Row, kTraceReach)) {
        return kGrabV1;
    }
    if (Near(y, scene.v2Row, kTraceReach)) {
        return kGrabV2;
    }
    if (scene.levelRow && Near(y, *scene.levelRow, kTraceReach)) {
        return kGrabLevel;
    }
    for (std::size_t k = 0; k < scene.positions.size(); ++k) {
        if (Near(y, scene.positions[k], kTraceReach)) {
            return static_cast<std::uint8_t>(kGrabFirstPosition + k);
        }
    }
    return kGrabScreen;
}

std::uint8_t OverviewGrab(const std::array<MarkLine, 3>& cursorMarks, const MarkLine& screenMark,
                          bool triggerDelay, double x, double y) {
    std::uint8_t code = kGrabNothing;
    for (std::size_t k = 0; k < cursorMarks.size(); ++k) {
        const MarkLine& m = cursorMarks[k];
        if (Near(x, m.x1, kOverviewReach) && m.y1 < y && y < m.y2) {
            code = static_cast<std::uint8_t>(kGrabCursorA + k);
        }
    }
    const MarkLine& s = screenMark;
    if (s.x1 <= x && x <= s.x2 && s.y1 - kOverviewReach < y && y < s.y2 + kOverviewReach) {
        code = kGrabScreen;
    }
    // Applied last: in trigger-delay mode a T hit that replaced A or B gives nothing, not the
    // earlier mark.
    return code == kGrabCursorT && triggerDelay ? kGrabNothing : code;
}

} // namespace views
