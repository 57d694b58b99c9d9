#pragma once
// Component types and systems are each one bit of a single machine word, so membership tests are
// one AND and one compare.
#include <bitset>

namespace artemis {

constexpr int BITSIZE = 32;
using Bits = std::bitset<BITSIZE>;

} // namespace artemis
