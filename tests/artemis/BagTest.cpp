/*
 * Exercises the pointer bag in its two uses: as a packed list filled by add and as a sparse array
 * written by index. Only addresses are compared, and the count, the capacity and the null slots
 * must agree after each kind of change.
 */
#include "artemis/Bag.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Supplies eight distinct addresses; the values are never read.
int slot[8];

// From the default 20, each full bag grows to capacity * 3 / 2 + 1 in whole numbers: 31, 47, 71,
// and 107 on the 72nd add.
TEST(Bag, AddGrowsByHalfPlusOneAndSetGrowsToTwiceTheIndex) {
    artemis::Bag<int*> listed;
    std::vector<int> capacities;
    for (int i = 0; i < 72; ++i) {
        listed.add(&slot[0]);
        if (capacities.empty() || capacities.back() != listed.getCapacity())
            capacities.push_back(listed.getCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{20, 31, 47, 71, 107}));

    artemis::Bag<int*> sparse;
    // Index 25 does not fit in 20 slots, so the capacity becomes 2 * 25 = 50.
    sparse.set(25, &slot[1]);
    EXPECT_EQ(sparse.getCapacity(), 50);
    EXPECT_EQ(sparse.get(25), &slot[1]);

    // An empty bag must still be able to take slot 0 (twice 0 is no room at all).
    artemis::Bag<int*> empty(0);
    empty.set(0, &slot[2]);
    EXPECT_EQ(empty.get(0), &slot[2]);
    empty.add(&slot[3]);
    EXPECT_EQ(empty.getCount(), 2);
}

TEST(Bag, OutOfRangeReadsAreNull) {
    artemis::Bag<int*> bag(4);
    bag.add(&slot[0]);
    // Index 4 is the first one past the capacity, the edge where a check off by one would fail.
    for (int index : {-1, 4, 1000})
        EXPECT_EQ(bag.get(index), nullptr) << index;
}

TEST(Bag, SparseCountTracksNonNullSlots) {
    artemis::Bag<int*> bag;
    bag.set(3, &slot[0]);
    bag.set(3, &slot[1]); // replace: count unchanged
    bag.set(7, &slot[2]);
    bag.set(9, nullptr); // null over null: unchanged
    EXPECT_EQ(bag.getCount(), 2);
    bag.set(3, nullptr);
    EXPECT_EQ(bag.getCount(), 1);
    bag.clear();
    EXPECT_TRUE(bag.isEmpty());
    EXPECT_EQ(bag.get(7), nullptr);
}

// Removal does not keep the order: taking out the second of 0, 1, 2, 3 leaves 0, 3, 2, which is
// why removeLast then yields 2, 3, 0.
TEST(Bag, RemoveMovesTheLastIntoTheGap) {
    artemis::Bag<int*> bag;
    for (int i = 0; i < 4; ++i)
        bag.add(&slot[i]);
    EXPECT_TRUE(bag.remove(&slot[1]));
    EXPECT_FALSE(bag.remove(&slot[7]));
    ASSERT_EQ(bag.getCount(), 3);
    EXPECT_EQ(bag.get(1), &slot[3]);
    EXPECT_EQ(bag.get(3), nullptr);
    EXPECT_FALSE(bag.contains(&slot[1]));

    EXPECT_EQ(bag.removeLast(), &slot[2]);
    EXPECT_EQ(bag.removeLast(), &slot[3]);
    EXPECT_EQ(bag.removeLast(), &slot[0]);
    EXPECT_EQ(bag.removeLast(), nullptr);
}

// Clearing the original must not reach the copy, and assigning an empty bag must drop what the
// copy held.
TEST(Bag, CopyIsDeep) {
    artemis::Bag<int*> original;
    original.add(&slot[0]);
    artemis::Bag<int*> copy = original;
    copy.add(&slot[1]);
    original.clear();
    EXPECT_EQ(copy.getCount(), 2);
    EXPECT_EQ(copy.get(0), &slot[0]);
    copy = original;
    EXPECT_TRUE(copy.isEmpty());
}

} // namespace
