#pragma once
#include "artemis/BitSize.h"

namespace artemis {

/// Bit and id of one component class. Ids start at 1; the 33rd type and later get an empty bit.
class ComponentType {
public:
    /// Takes the next bit and id from the process-wide counters.
    ComponentType();

    const Bits& getBit() const { return m_bit; }
    int getId() const { return m_id; }

    /// Starts the numbering again (done when a world is torn down).
    static void reset();

private:
    static Bits nextBit;
    static int nextId;

    Bits m_bit;
    int m_id;
};

} // namespace artemis
