/*
 * Drives a scroll bar through its setters and through its Qt bar, and checks when Change and
 * Scroll run and what they can read at that moment. A table covers the range and value rules,
 * starting each case from a set state with the record of changes emptied. The other tests cover
 * handlers that set values themselves, held events, arrow and page steps, thumb drags and keyboard
 * focus. BarForm records value and range from inside Change, so a handler that ran too early would
 * show the old state.
 */
#include "toolkit/scroll_bar.h"

#include <functional>
#include <string>
#include <vector>

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "toolkit/form.h"

namespace {

// What a Change handler read from the bar; the defaulted equality lets whole vectors of these be
// compared.
struct Seen {
    int32_t value, min, max;
    bool operator==(const Seen&) const = default;
};

class BarForm : public tk::Form {
  public:
    BarForm() : tk::Form(tk::FormKind::Free) {
        HScroll1.Change = [this] {
            seen.push_back({HScroll1.Value(), HScroll1.Min(), HScroll1.Max()});
        };
    }
    tk::ScrollBar HScroll1{*this, Qt::Horizontal};
    std::vector<Seen> seen;
};

// One row of the table: a start state, one action with its expected return value, and the exact
// Change calls and final value that must follow.
struct Case {
    const char* name;
    int32_t min, max, value; // start state, set before the handler is counted
    std::function<bool(tk::ScrollBar&)> act;
    bool accepted;
    std::vector<Seen> expectedChanges;
    int32_t finalValue;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"new value", 0, 10, 0, [](tk::ScrollBar& b) { return b.SetValue(5); }, true, {{5, 0, 10}}, 5},
    {"same value", 0, 10, 4, [](tk::ScrollBar& b) { return b.SetValue(4); }, true, {}, 4},
    {"above max refused", 0, 10, 4, [](tk::ScrollBar& b) { return b.SetValue(11); }, false, {}, 4},
    {"below min refused", 0, 10, 4, [](tk::ScrollBar& b) { return b.SetValue(-1); }, false, {}, 4},
    {"bounds accepted",
     3,
     253,
     128,
     [](tk::ScrollBar& b) { return b.SetValue(253); },
     true,
     {{253, 3, 253}},
     253},
    {"reversed range",
     10,
     0,
     10,
     [](tk::ScrollBar& b) { return b.SetValue(3); },
     true,
     {{3, 10, 0}},
     3},
    {"reversed range refuses outside",
     10,
     0,
     10,
     [](tk::ScrollBar& b) { return b.SetValue(11); },
     false,
     {},
     10},
    {"max below value moves it",
     0,
     10,
     5,
     [](tk::ScrollBar& b) {
         // The value 5 no longer fits 0..3 and moves to 3. Change runs once and already sees the
         // new maximum, hence {3, 0, 3}.
         b.SetMax(3);
         return true;
     },
     true,
     {{3, 0, 3}},
     3},
    {"min above value moves it",
     0,
     10,
     5,
     [](tk::ScrollBar& b) {
         b.SetMin(7);
         return true;
     },
     true,
     {{7, 7, 10}},
     7},
    {"range still holding the value",
     0,
     10,
     5,
     [](tk::ScrollBar& b) {
         // 5 lies inside 0..20 and then inside 1..20, so neither call moves it and Change stays
         // silent.
         b.SetMax(20);
         b.SetMin(1);
         return true;
     },
     true,
     {},
     5},
    {"min beyond max reverses, value to nearest bound",
     0,
     10,
     5,
     [](tk::ScrollBar& b) {
         // Min 12 with Max 10 spans 10 to 12. The value 5 lies below both, so it goes to the
         // nearer bound, 10, which is Max.
         b.SetMin(12);
         return true;
     },
     true,
     {{10, 12, 10}},
     10},
    {"large values",
     0,
     33554432,
     0,
     [](tk::ScrollBar& b) { return b.SetValue(33554432); },
     true,
     {{33554432, 0, 33554432}},
     33554432},
};

class ScrollBarRules : public ::testing::TestWithParam<Case> {};

TEST_P(ScrollBarRules, ChangeRunsOnlyOnRealChanges) {
    const Case& c = GetParam();
    BarForm f;
    f.HScroll1.SetMax(c.max);
    f.HScroll1.SetMin(c.min);
    // The start value must be accepted, or the case would run from another state than its row
    // says.
    ASSERT_TRUE(f.HScroll1.SetValue(c.value));
    // Setting up the range and value can run Change too; only the calls made by the action count.
    f.seen.clear();

    EXPECT_EQ(c.act(f.HScroll1), c.accepted);
    EXPECT_EQ(f.seen, c.expectedChanges);
    EXPECT_EQ(f.HScroll1.Value(), c.finalValue);
}

// Test names may hold only letters, digits and underscores, so "new value" becomes new_value. Two
// case names that differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Table, ScrollBarRules, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return n;
});

TEST(ScrollBar, HandlerRunsNestedInsideTheSetter) {
    BarForm f;
    std::vector<std::string> log;
    tk::ScrollBar other(f, Qt::Vertical);
    // Replaces the form's own recorder, so this test keeps its own log. Setting 3 runs this
    // handler, which sets the other bar to 6 and runs that handler too, all before SetValue
    // returns and "after" is logged.
    f.HScroll1.Change = [&] {
        log.push_back("HScroll1 " + std::to_string(f.HScroll1.Value()));
        other.SetValue(f.HScroll1.Value() * 2); // mirrors, like the parameter strip
    };
    other.Change = [&] { log.push_back("other " + std::to_string(other.Value())); };

    log.push_back("before");
    f.HScroll1.SetValue(3);
    log.push_back("after");

    EXPECT_EQ(log, (std::vector<std::string>{"before", "HScroll1 3", "other 6", "after"}));
}

// A held Change runs nothing, nested holds included, while the value still moves; the handler
// runs again once the last hold ends.
TEST(ScrollBar, AHeldChangeRunsNothingUntilItsHoldEnds) {
    BarForm f;
    f.HScroll1.SetValue(9);
    f.seen.clear();
    {
        const tk::HeldEvent hold(f.HScroll1.Change);
        {
            const tk::HeldEvent again(f.HScroll1.Change);
            // Moves the value from 9 to 5 without a call, since two holds are active here.
            f.HScroll1.SetMax(5);
        }
        // The inner hold has ended but the outer one still silences Change.
        EXPECT_TRUE(f.HScroll1.SetValue(4));
    }
    EXPECT_TRUE(f.seen.empty());
    EXPECT_EQ(f.HScroll1.Value(), 4);
    // The recorded {3, 0, 5} also shows that the maximum set during the hold was kept.
    f.HScroll1.SetValue(3);
    EXPECT_EQ(f.seen, (std::vector<Seen>{{3, 0, 5}}));
}

TEST(ScrollBar, HandlerThatCorrectsItsOwnValueRunsAgainNested) {
    BarForm f;
    std::vector<int32_t> seen;
    f.HScroll1.Change = [&] {
        seen.push_back(f.HScroll1.Value());
        // The condition ends the recursion: 9 is logged and corrected to 8, and the nested run
        // logs 8 and sets nothing more.
        if (f.HScroll1.Value() > 8) {
            f.HScroll1.SetValue(8);
        }
    };
    f.HScroll1.SetValue(9);
    EXPECT_EQ(seen, (std::vector<int32_t>{9, 8}));
    EXPECT_EQ(f.HScroll1.Value(), 8);
}

TEST(ScrollBar, UserArrowAndPageClicksRunChange) {
    BarForm f;
    f.HScroll1.SetMax(100);
    f.HScroll1.SetLargeChange(10);
    // The arrow adds 1, giving 1, and the page click then adds the large change of 10, giving 11.
    f.HScroll1.Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    f.HScroll1.Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(f.seen, (std::vector<Seen>{{1, 0, 100}, {11, 0, 100}}));
}

TEST(ScrollBar, UserArrowOnReversedRangeMovesTowardMax) {
    BarForm f;
    f.HScroll1.SetMax(0);
    f.HScroll1.SetMin(8); // value 0 is moved to 0..8's nearest bound 0: no change
    f.HScroll1.SetValue(8);
    f.seen.clear();
    // A step forward goes toward Max, which is the smaller number here, so 8 becomes 7.
    f.HScroll1.Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f.seen, (std::vector<Seen>{{7, 8, 0}}));
}

TEST(ScrollBar, ThumbDragRunsScrollWithThumbValueThenOneChange) {
    BarForm f;
    f.HScroll1.SetMax(50);
    std::vector<int32_t> scrolled;
    f.HScroll1.Scroll = [&] { scrolled.push_back(f.HScroll1.Value()); };
    QScrollBar* bar = f.HScroll1.Bar();

    // Marking the slider as held down imitates a drag. Each thumb position then runs Scroll, with
    // Value already reading the thumb, while Change waits for the release.
    bar->setSliderDown(true);
    bar->setSliderPosition(4);
    bar->setSliderPosition(9);
    EXPECT_TRUE(f.seen.empty());
    bar->setSliderDown(false);

    EXPECT_EQ(scrolled, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(f.seen, (std::vector<Seen>{{9, 0, 50}}));
    EXPECT_EQ(f.HScroll1.Value(), 9);
}

TEST(ScrollBar, DragBackToTheStartRunsNoChange) {
    BarForm f;
    f.HScroll1.SetMax(50);
    f.HScroll1.SetValue(5);
    f.seen.clear();
    QScrollBar* bar = f.HScroll1.Bar();
    bar->setSliderDown(true);
    bar->setSliderPosition(20);
    // The thumb ends where the drag began, so the release finds the value still at 5 and has no
    // change to report.
    bar->setSliderPosition(5);
    bar->setSliderDown(false);
    EXPECT_TRUE(f.seen.empty());
    EXPECT_EQ(f.HScroll1.Value(), 5);
}

} // namespace

namespace {

class FocusForm : public tk::Form {
  public:
    FocusForm() : tk::Form(tk::FormKind::Tool) {
        Move(0, 0, 4800, 2400);
        VScroll1.Move(1200, 120, 255, 1200);
    }
    tk::ScrollBar VScroll1{*this, Qt::Vertical};
};

TEST(ScrollBar, AClickTakesTheKeyboardFromTheControlThatHadIt) {
    FocusForm f;
    // Owned by the form's surface through Qt's parent relation, so it needs no delete.
    auto* other = new QScrollBar(f.Surface()); // stands for a list that had the focus
    f.Show();
    other->setFocusPolicy(Qt::StrongFocus);
    other->setFocus();
    QWidget* bar = f.VScroll1.Widget();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->rect().center());
    // Asks the window for its focus child rather than the application, because that holds even
    // when the window is not the active one.
    EXPECT_EQ(f.Window()->focusWidget(), bar);
}

} // namespace
