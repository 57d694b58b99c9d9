#pragma once
// A small map kept in key order in one array that keeps its room (and each value's) across clear():
// the contacts of a frame are gathered and dropped every frame, and a tree would allocate a node per
// contact. Iterates in key order, as std::map does.
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace keptmap {
template <class V, class = void> struct HasClear : std::false_type {};
template <class V> struct HasClear<V, std::void_t<decltype(std::declval<V&>().clear())>> : std::true_type {};

/// Back to a new value's state, keeping any room the value holds.
template <class V> void reset(V& v) {
    if constexpr (HasClear<V>::value)
        v.clear();
    else
        v = V();
}
} // namespace keptmap

template <class K, class V> class KeptSortedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    iterator begin() { return m_items.data(); }
    iterator end() { return m_items.data() + m_size; }
    const_iterator begin() const { return m_items.data(); }
    const_iterator end() const { return m_items.data() + m_size; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    /// Forgets every entry; the room stays for the next ones.
    void clear() { m_size = 0; }

    iterator find(const K& key) {
        iterator it = lowerBound(key);
        return it != end() && it->first == key ? it : end();
    }
    const_iterator find(const K& key) const { return const_cast<KeptSortedMap*>(this)->find(key); }

    /// The value under `key`, a new one when there was none.
    V& operator[](const K& key) { return emplaceKey(key).first->second; }

    /// Like std::map's: true in `second` when the key was new.
    std::pair<iterator, bool> insert_or_assign(const K& key, const V& value) {
        auto placed = emplaceKey(key);
        placed.first->second = value;
        return placed;
    }

private:
    iterator lowerBound(const K& key) {
        return std::lower_bound(begin(), end(), key,
                                [](const value_type& item, const K& k) { return item.first < k; });
    }

    std::pair<iterator, bool> emplaceKey(const K& key) {
        iterator it = lowerBound(key);
        if (it != end() && it->first == key)
            return {it, false};
        const std::size_t at = static_cast<std::size_t>(it - begin());
        if (m_size == m_items.size())
            m_items.emplace_back();
        // The slot past the last entry (kept from an earlier frame) becomes the new entry, moved into place.
        value_type& slot = m_items[m_size];
        slot.first = key;
        keptmap::reset(slot.second);
        std::rotate(m_items.begin() + static_cast<std::ptrdiff_t>(at),
                    m_items.begin() + static_cast<std::ptrdiff_t>(m_size),
                    m_items.begin() + static_cast<std::ptrdiff_t>(m_size) + 1);
        ++m_size;
        return {begin() + at, true};
    }

    std::vector<value_type> m_items; ///< [0, m_size) in use, the rest kept for reuse
    std::size_t m_size = 0;
};
