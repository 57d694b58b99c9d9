/*
 * Gives each system class a bit on first request and returns the same one until the registry is
 * cleared.
 */
#include "artemis/SystemBitManager.h"

namespace artemis {

int SystemBitManager::POS = 0;

std::map<std::type_index, Bits>& SystemBitManager::systemBits() {
    static std::map<std::type_index, Bits> bits;
    return bits;
}

Bits& SystemBitManager::getBitFor(const std::type_info& type) {
    auto& bits = systemBits();
    auto it = bits.find(type);
    if (it == bits.end()) {
        Bits bit;
        if (POS < BITSIZE)
            bit.set(POS);
        ++POS;
        it = bits.emplace(type, bit).first;
    }
    return it->second;
}

// Numbering restarts at 0, so bits handed out earlier will be given to other classes.
void SystemBitManager::removeBitSets() {
    systemBits().clear();
    POS = 0;
}

} // namespace artemis
