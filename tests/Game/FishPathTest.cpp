#include "Game/FishPath.h"

#include <gtest/gtest.h>

namespace {

FishPath pathOf(int n) {
    FishPath p;
    for (int i = 0; i < n; ++i)
        p.push_back(PathPoint{static_cast<float>(i), static_cast<float>(-i), 1000 * i});
    return p;
}

void expectPoints(const FishPath& p, int n) {
    ASSERT_EQ(p.size(), static_cast<std::size_t>(n));
    int i = 0;
    for (const PathPoint& point : p) {
        EXPECT_EQ(point.x, static_cast<float>(i));
        EXPECT_EQ(point.time, 1000 * i);
        ++i;
    }
    EXPECT_EQ(p.find(-1), nullptr);
    EXPECT_EQ(p.find(n), nullptr);
    if (n > 0)
        EXPECT_EQ(p.find(n - 1)->y, static_cast<float>(1 - n));
}

// Short routes stay inline, long ones move to the heap whole; either way the points keep their
// order through copies and a clear starts afresh.
TEST(FishPath, KeepsEveryPointInOrderAtEveryLength) {
    const int lengths[] = {
        0, 1, 8, static_cast<int>(FishPath::kInline), static_cast<int>(FishPath::kInline) + 1, 100};
    for (int n : lengths) {
        SCOPED_TRACE(n);
        FishPath p = pathOf(n);
        expectPoints(p, n);
        FishPath copy(p);
        expectPoints(copy, n);
        FishPath assigned = pathOf(3);
        assigned = p;
        expectPoints(assigned, n);
        p.clear();
        expectPoints(p, 0);
        p.push_back(PathPoint{0.f, 0.f, 0});
        expectPoints(p, 1);
    }
}

} // namespace
