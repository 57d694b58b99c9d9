#pragma once
// Coin, experience and level sums that stop at the type's end instead of wrapping: a record that
// reached the top stays at the top.
#include <cstdint>
#include <limits>

namespace saturating {

inline int64_t add(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

inline int32_t add32(int32_t a, int64_t b) {
    const int64_t r = add(a, b);
    if (r > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (r < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

} // namespace saturating
