#include "Game/Pooled.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Kept : pooled::Pooled<Kept> {
    int value = 7;
    double more[4] = {};
};
// A larger class derived from a pooled one must not be handed a block sized for its base.
struct Bigger : Kept {
    double extra[16] = {};
};

TEST(Pooled, AFreedBlockComesBackAsANewObject) {
    eng::blockpool::trim();
    auto* a = new Kept();
    a->value = 99;
    a->more[3] = 1.5;
    Kept* address = a;
    delete a;
    auto* b = new Kept();
    EXPECT_EQ(b, address);
    EXPECT_EQ(b->value, 7); // constructed afresh, nothing of the last owner left
    EXPECT_EQ(b->more[3], 0.0);
    delete b;
    eng::blockpool::trim();
}

TEST(Pooled, ADerivedClassOfAnotherSizeGetsABlockOfItsOwnSize) {
    eng::blockpool::trim();
    std::unique_ptr<Kept> small(new Kept());
    Kept* address = small.get();
    small.reset();
    std::unique_ptr<Bigger> big(new Bigger());
    EXPECT_NE(static_cast<Kept*>(big.get()), address);
    big->extra[15] = 3.0; // the whole object is its own: the sanitizer build checks the bounds
    big.reset();
    eng::blockpool::trim();
}

} // namespace
