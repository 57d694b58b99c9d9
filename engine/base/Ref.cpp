#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::release() {
    assert(m_referenceCount > 0 && "release() on an object with no reference left");
    if (--m_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

// Takes no reference of its own; an object added twice is released twice.
void AutoreleasePool::addObject(Ref* object) { m_objects.push_back(object); }

void AutoreleasePool::clear() {
    // Objects autoreleased by a destructor running here land in the next frame's batch.
    if (m_clearing)
        return; // a destructor drained the pool again: the outer drain finishes the batch
    m_draining.swap(m_objects);
    m_clearing = true;
    for (Ref* obj : m_draining)
        obj->release();
    m_draining.clear();
    m_clearing = false;
}

// Linear search that misses the batch being drained, since clear() has already moved it out.
bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace eng
