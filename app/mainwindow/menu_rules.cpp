/*
 * Works out menu checks, captions and data slots from the arguments alone, without reading or
 * changing program state. The two routing functions belong together: one names the data a view is
 * given, the other returns the slot it starts on. Captions count views and data from 1, while the
 * code counts from 0.
 */
#include "app/mainwindow/menu_rules.h"

#include <algorithm>

#include "toolkit/text/conversions.h"

namespace mainwindow {

namespace {

struct ModelCaptionRow {
    int code;
    const char* caption;
};

constexpr std::array<ModelCaptionRow, 11> kAboutCaptions{{{42, "dsoW302_64"},
                                                          {27, "dsoW302_128"},
                                                          {28, "dsoW302_256"},
                                                          {38, "dsoW302_512"},
                                                          {34, "dsoW302_1mega"},
                                                          {43, "dsoW304_64"},
                                                          {29, "dsoW304_256"},
                                                          {39, "dsoW304_512"},
                                                          {35, "dsoW304_1mega"},
                                                          {30, "dsoW306_256"},
                                                          {31, "dsoW308_256"}}};
constexpr const char* kAboutDefault = "About dsoQ7xx";

constexpr const char* kAutoNewer = "^";      // every view but the last of the rotation
constexpr const char* kAutoLatest = "<----"; // the last view, which shows data 1

} // namespace

DisplayUnitChecks ToggleDisplayUnit(const DisplayUnitChecks& checks, int clicked) {
    // Read with at(), so an index outside 0..2 throws before the unchecked write below.
    const bool now = !checks.at(static_cast<std::size_t>(clicked));
    // All three get the opposite state first, then the clicked one is corrected. Clicking a
    // checked item therefore clears it and checks both others.
    DisplayUnitChecks result{!now, !now, !now};
    result[static_cast<std::size_t>(clicked)] = now;
    return result;
}

std::string TimingItemCaption(int view, Routing routing, int winLast) {
    const std::string n = tk::Str(view + 1);
    switch (routing) {
    case Routing::Point:
        return "Timing" + n + " <--data" + n;
    case Routing::Auto: {
        // Data numbers run against the view numbers: with winLast 3, view 0 shows data 4 and view
        // 3 shows data 1.
        const int m = winLast + 1 - view;
        return "Timing" + n + " <--data" + tk::Str(m) +
               (view == winLast ? kAutoLatest : kAutoNewer);
    }
    case Routing::None:
        break;
    }
    return "Timing" + n + " <--data1";
}

int RoutedSlot(int view, Routing routing) {
    // Rotation also starts on slot 0, the same as no routing.
    return routing == Routing::Point ? view : 0;
}

std::string AboutCaption(int modelCode) {
    const auto* row =
        std::find_if(kAboutCaptions.begin(), kAboutCaptions.end(),
                     [modelCode](const ModelCaptionRow& r) { return r.code == modelCode; });
    // A code without a row gets the general caption.
    return row != kAboutCaptions.end() ? row->caption : kAboutDefault;
}

} // namespace mainwindow
