#include "toolkit/event.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Item {
    explicit Item(int v) : value(v) {}
    int value;
    tk::Event<int> Change;
};

// (index, value) pairs in the order ForEach visits them.
std::vector<std::pair<int, int>> Visited(const tk::ControlArray<Item>& items) {
    std::vector<std::pair<int, int>> seen;
    items.ForEach([&](int index, Item& item) { seen.emplace_back(index, item.value); });
    return seen;
}

// Loads in an order that grows the array at both ends and leaves gaps, as sparse designed
// arrays do (0..43 and 404..411 with an element below the first one loaded).
TEST(ControlArray, SparseIndicesLoadedInAnyOrderKeepTheirElements) {
    tk::ControlArray<Item> items;
    Item& first = items.Load(404, 1);
    items.Load(411, 2);
    items.Load(0, 3);
    items.Load(-2, 4);
    EXPECT_EQ(&items[404], &first) << "growing at the front keeps the elements in place";
    EXPECT_EQ(&items.Load(404, 99), &first) << "an element loaded twice is kept";
    EXPECT_EQ(first.value, 1);
    EXPECT_EQ(items.Count(), 4);
    EXPECT_EQ(items.LBound(), -2);
    EXPECT_EQ(items.UBound(), 411);
    EXPECT_EQ(Visited(items),
              (std::vector<std::pair<int, int>>{{-2, 4}, {0, 3}, {404, 1}, {411, 2}}));
    for (int gap : {-3, -1, 1, 403, 405, 412, 1 << 30, -(1 << 30)}) {
        EXPECT_FALSE(items.Exists(gap)) << gap;
        EXPECT_THROW(items[gap], std::out_of_range) << gap;
    }
}

TEST(ControlArray, UnloadedElementsAreGoneAndTheBoundsFollow) {
    tk::ControlArray<Item> items;
    EXPECT_EQ(items.LBound(), 0);
    EXPECT_EQ(items.UBound(), -1);
    for (int i = 3; i <= 7; ++i) {
        items.Load(i, i * 10);
    }
    items.Unload(3);
    items.Unload(7);
    items.Unload(5);
    items.Unload(5); // unloading twice, or an index never loaded, changes nothing
    items.Unload(100);
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(items.LBound(), 4);
    EXPECT_EQ(items.UBound(), 6);
    EXPECT_FALSE(items.Exists(5));
    EXPECT_EQ(Visited(items), (std::vector<std::pair<int, int>>{{4, 40}, {6, 60}}));
    items.Load(5, 55); // a reloaded element is a new one
    EXPECT_EQ(items[5].value, 55);
    items.Unload(4);
    items.Unload(5);
    items.Unload(6);
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.LBound(), 0);
    EXPECT_EQ(items.UBound(), -1);
}

TEST(ControlArray, HandlersReachElementsLoadedBeforeAndAfterWiring) {
    tk::ControlArray<Item> items;
    std::vector<std::pair<int, int>> calls;
    items.Load(2, 0);
    items.Wire(&Item::Change, [&](int index, int arg) { calls.emplace_back(index, arg); });
    items.Load(-1, 0);
    items.Load(9, 0);
    items[9].Change(7);
    items[2].Change(8);
    items[-1].Change(9);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{9, 7}, {2, 8}, {-1, 9}}));
}

} // namespace
