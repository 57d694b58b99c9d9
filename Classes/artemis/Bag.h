#pragma once
// A flat growable array of (mostly) pointers. It is used two ways: as a list (add / remove by
// swapping with the last) and sparsely, indexed by entity or type id (set / get). A bag never owns
// what its slots point to, and it never shrinks.
#include "artemis/ImmutableBag.h"

#include <algorithm>

namespace artemis {

template <typename E> class Bag : public ImmutableBag<E> {
public:
    explicit Bag(int capacity = 20) : m_capacity(std::max(capacity, 0)), m_items(new E[m_capacity]()) {}
    Bag(const Bag& other) : m_count(other.m_count), m_capacity(other.m_capacity), m_items(new E[m_capacity]) {
        std::copy(other.m_items, other.m_items + m_capacity, m_items);
    }
    Bag& operator=(const Bag& other) {
        if (this != &other) {
            E* items = new E[other.m_capacity];
            std::copy(other.m_items, other.m_items + other.m_capacity, items);
            delete[] m_items;
            m_items = items;
            m_count = other.m_count;
            m_capacity = other.m_capacity;
        }
        return *this;
    }
    ~Bag() override { delete[] m_items; }

    E get(int index) const final {
        // Loading the array before the check lets loops keep it in a register. One unsigned
        // compare covers both ends: a negative index wraps to a huge one.
        const E* items = m_items;
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(m_capacity))
            return E();
        return items[index];
    }
    int getCapacity() const final { return m_capacity; }
    int getCount() const final { return m_count; }
    bool isEmpty() const final { return m_count == 0; }

    void add(const E& e) {
        if (m_count == m_capacity)
            grow(listGrowth(m_capacity));
        m_items[m_count++] = e;
    }

    /// Sparse store. Beyond the capacity the bag grows to twice the index (at least index + 1, so
    /// an empty bag can take slot 0). count tracks the non-null slots.
    void set(int index, const E& e) {
        if (index < 0)
            return;
        if (index >= m_capacity)
            grow(std::max(index * 2, index + 1));
        const bool wasSet = m_items[index] != E();
        const bool isSet = e != E();
        if (!wasSet && isSet)
            ++m_count;
        else if (wasSet && !isSet)
            --m_count;
        m_items[index] = e;
    }

    /// Reallocates to the given capacity; a smaller or equal one is ignored (bags only grow).
    void grow(int capacity) {
        if (capacity <= m_capacity)
            return;
        E* items = new E[capacity]();
        std::copy(m_items, m_items + m_capacity, items);
        delete[] m_items;
        m_items = items;
        m_capacity = capacity;
    }

    void clear() {
        std::fill(m_items, m_items + m_capacity, E());
        m_count = 0;
    }

    /// Removes the first occurrence; the last element takes its slot, so order is not kept.
    bool remove(const E& e) {
        for (int i = 0; i < m_count; ++i) {
            if (m_items[i] == e) {
                m_items[i] = m_items[m_count - 1];
                m_items[--m_count] = E();
                return true;
            }
        }
        return false;
    }

    /// Removes the element at a list index (below count); the last element takes its slot.
    E removeAt(int index) {
        E e = m_items[index];
        m_items[index] = m_items[m_count - 1];
        m_items[--m_count] = E();
        return e;
    }

    E removeLast() {
        if (m_count == 0)
            return E();
        E e = m_items[--m_count];
        m_items[m_count] = E();
        return e;
    }

    bool contains(const E& e) const { return std::find(m_items, m_items + m_count, e) != m_items + m_count; }

    /// Unchecked access for hot loops that already hold a valid index.
    E& operator[](int index) { return m_items[index]; }
    const E& operator[](int index) const { return m_items[index]; }

    /// The list-use growth rule, computed in single precision: 20 -> 31 -> 47 -> 71 -> 107.
    static int listGrowth(int capacity) {
        return static_cast<int>(static_cast<float>(capacity) * 3 * 0.5f + 1);
    }

private:
    int m_count = 0;
    int m_capacity;
    E* m_items;
};

} // namespace artemis
