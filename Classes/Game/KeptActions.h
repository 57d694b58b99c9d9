#pragma once
// The actions an entity plays, made once per kind and run again: a set is handed out anew once
// nothing but this store holds it (its entity has gone), so a shot, a net or a catch builds no
// actions of its own. Every action here is started afresh by startWithTarget when it runs again.
#include "engine/runtime/Action.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

/// A float as the bits it is stored in: a key part that tells every scale and position apart.
inline uint32_t keptKeyBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

/// What one entity plays: `inner` is its own animation, `run` what the animation system runs on the
/// sprite (`inner` wrapped to repeat, or followed by the entity's removal), `shadow` the same for the
/// fish's shadow. Each is retained by the store. A plain effect keeps only `run`.
struct KeptRun {
    eng::ActionInterval* inner = nullptr;
    eng::Action* run = nullptr;
    eng::Action* shadow = nullptr;
};

template <class Key> class KeptActions {
public:
    /// Sets kept for one key: the most entities of one kind alive at once in a busy sea.
    static constexpr std::size_t kPerKey = 64;

    KeptActions() = default;
    KeptActions(const KeptActions&) = delete;
    KeptActions& operator=(const KeptActions&) = delete;
    ~KeptActions() { clear(); }

    /// A set no entity holds any more, or a new one from `make()` (kept while there is room). The
    /// returned actions are not retained for the caller: it retains what it keeps.
    template <class Make> KeptRun take(const Key& key, Make&& make) {
        std::vector<KeptRun>& sets = m_kept[key];
        if (sets.capacity() == 0)
            sets.reserve(kPerKey); // room for every set at once: the list never grows in a round
        for (KeptRun& set : sets)
            if (idle(set)) {
                // Stopped actions forget the node they last ran on, so the animation system sees
                // an animation that has not started yet.
                if (set.inner)
                    set.inner->stop();
                set.run->stop();
                if (set.shadow)
                    set.shadow->stop();
                return set;
            }
        KeptRun made = make();
        if (made.run && sets.size() < kPerKey) {
            if (made.inner)
                made.inner->retain();
            made.run->retain();
            if (made.shadow)
                made.shadow->retain();
            sets.push_back(made);
        }
        return made;
    }

    /// Lets go of every kept set; sets still playing live on with their entities.
    void clear() {
        for (auto& kv : m_kept)
            for (KeptRun& set : kv.second) {
                if (set.inner)
                    set.inner->release();
                set.run->release();
                if (set.shadow)
                    set.shadow->release();
            }
        m_kept.clear();
    }

    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& kv : m_kept)
            n += kv.second.size();
        return n;
    }

private:
    static bool idle(const KeptRun& set) {
        // The run holds the inner action once; anything more means an entity or a node still has it.
        return set.run->getReferenceCount() == 1 && (!set.inner || set.inner->getReferenceCount() == 2) &&
               (!set.shadow || set.shadow->getReferenceCount() == 1);
    }

    std::map<Key, std::vector<KeptRun>> m_kept;
};
