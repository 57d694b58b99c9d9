#pragma once
// The timed points of one fish's route, numbered 0, 1, 2, ... in travel order. A fish is made
// several times a second: routes of up to kInline points live in the path's own (reused) block,
// longer ones move to the heap as a whole.
#include "Game/Pooled.h"
#include "data/PathPoint.h"

#include <cstddef>
#include <vector>

class FishPath : public pooled::Pooled<FishPath> {
public:
    static constexpr std::size_t kInline = 24;

    FishPath() = default;
    FishPath(const FishPath& other) { assign(other.begin(), other.end()); }
    FishPath& operator=(const FishPath& other) {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    PathPoint* begin() { return data(); }
    PathPoint* end() { return data() + m_size; }
    const PathPoint* begin() const { return data(); }
    const PathPoint* end() const { return data() + m_size; }

    PathPoint& operator[](std::size_t i) { return data()[i]; }
    const PathPoint& operator[](std::size_t i) const { return data()[i]; }

    /// The point numbered `i`, or null past either end.
    const PathPoint* find(int i) const {
        return i >= 0 && static_cast<std::size_t>(i) < m_size ? data() + i : nullptr;
    }

    void clear() {
        m_size = 0;
        m_more.clear();
    }

    void push_back(const PathPoint& p) {
        if (m_more.empty() && m_size < kInline) {
            m_inline[m_size++] = p;
            return;
        }
        if (m_more.empty())
            m_more.assign(m_inline, m_inline + m_size);
        m_more.push_back(p);
        ++m_size;
    }

private:
    void assign(const PathPoint* first, const PathPoint* last) {
        clear();
        for (; first != last; ++first)
            push_back(*first);
    }
    PathPoint* data() { return m_more.empty() ? m_inline : m_more.data(); }
    const PathPoint* data() const { return m_more.empty() ? m_inline : m_more.data(); }

    PathPoint m_inline[kInline];
    std::vector<PathPoint> m_more; ///< every point, once there are more than kInline
    std::size_t m_size = 0;
};
