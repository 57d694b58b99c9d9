/*
 * Puts the same random contacts into a KeptSortedMap and into std::map and compares size, order
 * and values frame by frame. One map is used for all 200 frames, because what matters is that
 * clear() leaves nothing for the next frame to see.
 */
#include "Game/KeptSortedMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

struct Hits {
    int type = 0;
    KeptSortedMap<int, int> fish;
    void clear() {
        type = 0;
        fish.clear();
    }
};

// Frames of random contacts, gathered and cleared as the collision system does: every frame must
// read back exactly what a std::map would hold, in the same order, with nothing left from the last.
TEST(KeptSortedMap, ReadsLikeAStdMapFrameAfterFrame) {
    // The fixed seed gives the same contacts on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    KeptSortedMap<long long, Hits> kept;
    for (int frame = 0; frame < 200; ++frame) {
        std::map<long long, std::map<int, int>> expected;
        std::map<long long, int> types;
        const int contacts = static_cast<int>(rng() % 12);
        for (int i = 0; i < contacts; ++i) {
            // Six owners and nine fish for up to 11 contacts make repeated keys common.
            const long long owner = rng() % 6;
            const int fish = static_cast<int>(rng() % 9);
            Hits& h = kept[owner];
            // Never 0, so an entry left at its reset value would show.
            h.type = static_cast<int>(owner) + 1;
            types[owner] = h.type;
            const bool fresh = h.fish.insert_or_assign(fish, i).second;
            // Must come before the next line, which adds the fish to `expected`.
            EXPECT_EQ(fresh, expected[owner].count(fish) == 0);
            expected[owner][fish] = i;
        }
        ASSERT_EQ(kept.size(), expected.size());
        auto want = expected.begin();
        for (auto& entry : kept) {
            ASSERT_EQ(entry.first, want->first);
            EXPECT_EQ(entry.second.type, types[entry.first]);
            ASSERT_EQ(entry.second.fish.size(), want->second.size());
            auto wantFish = want->second.begin();
            for (auto& f : entry.second.fish) {
                EXPECT_EQ(f.first, wantFish->first);
                EXPECT_EQ(f.second, wantFish->second);
                ++wantFish;
            }
            ++want;
        }
        // Owners run from 0 to 5, so 99 is always missing.
        EXPECT_EQ(kept.find(99), kept.end());
        kept.clear();
        EXPECT_TRUE(kept.empty());
    }
}

} // namespace
