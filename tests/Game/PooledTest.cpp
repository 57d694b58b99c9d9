#include "Game/Pooled.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Kept : pooled::Pooled<Kept, 4> {
    int value = 7;
    double more[4] = {};
};
// A larger class derived from a pooled one must not be handed a block sized for its base.
struct Bigger : Kept {
    double extra[16] = {};
};

TEST(Pooled, AFreedBlockComesBackAsANewObjectUpToTheCap) {
    Kept::releaseKept();
    auto* a = new Kept();
    a->value = 99;
    a->more[3] = 1.5;
    Kept* address = a;
    delete a;
    EXPECT_EQ(Kept::kept(), 1u);
    auto* b = new Kept();
    EXPECT_EQ(b, address);
    EXPECT_EQ(b->value, 7); // constructed afresh, nothing of the last owner left
    EXPECT_EQ(b->more[3], 0.0);
    EXPECT_EQ(Kept::kept(), 0u);
    delete b;

    std::vector<std::unique_ptr<Kept>> many;
    for (int i = 0; i < 10; ++i)
        many.emplace_back(new Kept());
    many.clear();
    EXPECT_EQ(Kept::kept(), 4u); // the rest went back to the heap
    Kept::releaseKept();
    EXPECT_EQ(Kept::kept(), 0u);
}

TEST(Pooled, ADerivedClassOfAnotherSizeBypassesThePool) {
    Kept::releaseKept();
    std::unique_ptr<Kept> small(new Kept());
    small.reset();
    ASSERT_EQ(Kept::kept(), 1u);
    std::unique_ptr<Bigger> big(new Bigger());
    EXPECT_EQ(Kept::kept(), 1u);
    big->extra[15] = 3.0; // the whole object is its own: the sanitizer build checks the bounds
    big.reset();
    EXPECT_EQ(Kept::kept(), 1u);
    Kept::releaseKept();
}

} // namespace
