// The Parameters window's tall and wide arrangements, measured on its real widgets: no two
// shown controls overlap, the shown controls lie inside the window's client area except those
// the arrangement itself places across its edge, and enlarging the window reaches those too.

#include <QRect>
#include <QWidget>

#include <algorithm>
#include <set>
#include <string>

#include "tests/app/setup/form2_arrangement_fixture.h"

namespace {

// What the arrangements place across the window's edge. Their window sizes (2700 x 5000 and
// 7400 x 2600 twips, 180 x 333 and 493 x 173 pixels) are smaller than the pixel places of
// their controls need: the tall window ends inside the second channel column, the trigger-board
// row and above "Clear Trigger", the wide one inside the memory and rate lists' column.
const std::set<std::string> kTallBeyondEdge = {
    "Label3(1)", "Combo15", "Combo16(0)",  "Combo16(1)", "Combo16(2)", "Combo16(3)",
    "Combo13",   "Label17", "VScroll1(1)", "Label19",    "Combo14",    "Command1"};
const std::set<std::string> kWideBeyondEdge = {"Combo3(0)", "Combo1(0)", "Command1"};

QRect Place(const tk::Control& c) {
    return c.Widget()->geometry();
}

QRect ClientArea(const setup::Form2& f) {
    return QRect(0, 0, static_cast<int>(f.ScaleWidth()), static_cast<int>(f.ScaleHeight()));
}

using Form2Arrangement = Form2ArrangementTest;

TEST_F(Form2Arrangement, NoTwoShownControlsOverlap) {
    for (const ArrangementCase& c : kArrangements) {
        Fresh();
        const auto shown = VisibleControls(Arrange(c));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(Place(*shown[i].second).intersects(Place(*shown[j].second)))
                    << c.name << ": " << shown[i].first << " and " << shown[j].first;
            }
        }
    }
}

TEST_F(Form2Arrangement, ShownControlsInsideTheClientArea) {
    for (const ArrangementCase& c : kArrangements) {
        Fresh();
        setup::Form2& f = Arrange(c);
        const QRect client = ClientArea(f);
        const std::set<std::string>& beyond = c.tall ? kTallBeyondEdge : kWideBeyondEdge;
        for (const auto& [name, control] : VisibleControls(f)) {
            if (beyond.count(name) == 0) {
                EXPECT_TRUE(client.contains(Place(*control))) << c.name << ": " << name;
            }
        }
    }
}

TEST_F(Form2Arrangement, EnlargingTheWindowReachesEveryShownControl) {
    for (const ArrangementCase& c : kArrangements) {
        Fresh();
        setup::Form2& f = Arrange(c);
        QRect needed;
        for (const auto& named : VisibleControls(f)) {
            needed = needed.united(Place(*named.second));
        }
        const QRect before = ClientArea(f);
        const int wider = std::max(0, needed.right() + 1 - before.width());
        const int taller = std::max(0, needed.bottom() + 1 - before.height());
        f.Move(f.Left(), f.Top(), f.Width() + tk::kTwipsPerPixel * wider,
               f.Height() + tk::kTwipsPerPixel * taller);
        QApplication::processEvents();
        const QRect client = ClientArea(f);
        for (const auto& [name, control] : VisibleControls(f)) {
            EXPECT_TRUE(client.contains(Place(*control))) << c.name << ": " << name;
        }
    }
}

TEST_F(Form2Arrangement, HighTriggerByteBoxStaysHidden) {
    for (const ArrangementCase& c : kArrangements) {
        Fresh();
        setup::Form2& f = Arrange(c);
        EXPECT_FALSE(f.Text2.Visible()) << c.name;
        EXPECT_FALSE(f.Text2.Widget()->isVisible()) << c.name;
    }
}

} // namespace
