#pragma once
// Emptied storage kept for the next object of its kind: short-lived objects (a net's sparkle, a
// coin's label) take the room a dead one had instead of growing their own. `T` is a container (or
// a bundle of them) with clear() and capacity(); at most `Kept` are held, the rest are freed.
// Main thread only. The list is never destroyed, so an object dying during static destruction
// can still give its storage back.
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

template <class T, std::size_t Kept> class SpareStorage {
public:
    /// Storage with room left by an earlier owner when there is some, else a new empty one.
    static T take() {
        std::vector<T>& spares = list();
        if (spares.empty())
            return T();
        T t = std::move(spares.back());
        spares.pop_back();
        return t;
    }
    /// Keeps `t`'s room (emptied) for the next take(); `t` is left empty either way.
    static void giveBack(T& t) {
        std::vector<T>& spares = list();
        if (t.capacity() == 0 || spares.size() >= Kept) {
            T().swap(t);
            return;
        }
        t.clear();
        spares.push_back(std::move(t));
        T().swap(t);
    }
    static std::size_t kept() { return list().size(); }
    /// Frees what is kept (the end of the engine).
    static void release() { std::vector<T>().swap(list()); }

private:
    static std::vector<T>& list() {
        static auto* spares = new std::vector<T>();
        return *spares;
    }
};

} // namespace eng
