#include "artemis/Component.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

template <std::size_t Bytes> struct Sized : artemis::Component { unsigned char payload[Bytes]; };
struct alignas(64) Aligned : artemis::Component {
    unsigned char payload[8];
};

// Fills each component with its own byte and checks nobody overwrote anybody: the slabs must hand
// out disjoint, suitably aligned blocks for every size, also after blocks were given back.
template <typename T> void expectDisjointAndAligned(std::size_t alignment) {
    std::vector<std::unique_ptr<T>> held;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 1500; ++i)
            held.emplace_back(new T());
        for (std::size_t i = 0; i < held.size(); ++i) {
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(held[i].get()) % alignment, 0u);
            std::memset(held[i]->payload, int(i & 0xff), sizeof(held[i]->payload));
        }
        for (std::size_t i = 0; i < held.size(); ++i)
            for (unsigned char byte : held[i]->payload)
                ASSERT_EQ(byte, i & 0xff) << sizeof(T) << " #" << i;
        held.erase(held.begin(), held.begin() + held.size() / 2); // give half back, then reuse
    }
}

TEST(Component, AllocationsOfEverySizeAreDisjointAndAligned) {
    expectDisjointAndAligned<Sized<1>>(alignof(std::max_align_t));
    expectDisjointAndAligned<Sized<8>>(alignof(std::max_align_t));
    expectDisjointAndAligned<Sized<40>>(alignof(std::max_align_t));
    expectDisjointAndAligned<Sized<120>>(alignof(std::max_align_t));
    expectDisjointAndAligned<Sized<500>>(alignof(std::max_align_t));
    expectDisjointAndAligned<Aligned>(64);
}

} // namespace
