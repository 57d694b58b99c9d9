/*
 * Creates touches and listeners through createAutoreleased; a touch gets its id and first location
 * right after it is built, not through constructor arguments.
 */
#include "engine/runtime/EventListener.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    auto* t = createAutoreleased<Touch>();
    t->m_id = id;
    t->m_location = location;
    return t;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

} // namespace eng
