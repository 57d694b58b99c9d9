/*
 * Numbers component types from two shared counters that move together, starting at bit 0 and id 1.
 */
#include "artemis/ComponentType.h"

namespace artemis {

Bits ComponentType::nextBit(1);
int ComponentType::nextId = 1;

ComponentType::ComponentType() : m_bit(nextBit), m_id(nextId) {
    nextBit <<= 1;
    ++nextId;
}

void ComponentType::reset() {
    nextBit = Bits(1);
    nextId = 1;
}

} // namespace artemis
