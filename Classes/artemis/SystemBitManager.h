#pragma once
// Process-wide registry of system classes: each registered class gets the next bit, in the order
// of registration. From the 33rd class on the set is empty.
#include "artemis/BitSize.h"

#include <map>
#include <typeindex>
#include <typeinfo>

namespace artemis {

class SystemBitManager {
public:
    SystemBitManager() = delete;

    /// The reference stays valid until removeBitSets().
    static Bits& getBitFor(const std::type_info& type);
    template <typename T> static Bits& getBitFor() { return getBitFor(typeid(T)); }

    static void removeBitSets();

private:
    static std::map<std::type_index, Bits>& systemBits();
    static int POS;
};

} // namespace artemis
