#include "engine/runtime/EventListener.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    auto* t = new Touch();
    t->m_id = id;
    t->m_location = t->m_previous = t->m_start = location;
    t->autorelease();
    return t;
}

void Touch::setLocation(const Vec2& location) {
    m_previous = m_location;
    m_location = location;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

} // namespace eng
