/*
 * Does the whole work of each action in a single update() call and ignores the progress value. The
 * create() functions only store what update() will need, so nothing touches the node until then.
 * The node actions do nothing without a target, while CallFunc passes its target on unchecked.
 */
#include "engine/runtime/ActionInstant.h"

#include "engine/scene/Node.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> func) {
    auto* a = createAutoreleased<CallFunc>();
    a->m_plain = std::move(func);
    return a;
}

CallFunc* CallFunc::create(std::function<void(Node*)> func) {
    auto* a = createAutoreleased<CallFunc>();
    a->m_withNode = std::move(func);
    return a;
}

CallFunc* CallFunc::create(std::function<void(Node*, void*)> func, void* data) {
    auto* a = createAutoreleased<CallFunc>();
    a->m_withData = std::move(func);
    a->m_data = data;
    return a;
}

// Each create() fills one slot, so at most one test succeeds; an empty function fails them all and
// nothing is called.
void CallFunc::update(float) {
    if (m_plain)
        m_plain();
    else if (m_withNode)
        m_withNode(m_target);
    else if (m_withData)
        m_withData(m_target, m_data);
}

// Copies every slot because any one may be the filled one; the data pointer is shared with the
// copy.
CallFunc* CallFunc::clone() const {
    auto* a = createAutoreleased<CallFunc>();
    a->m_plain = m_plain;
    a->m_withNode = m_withNode;
    a->m_withData = m_withData;
    a->m_data = m_data;
    return a;
}

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::update(float) {
    if (m_target)
        m_target->setVisible(true);
}
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::update(float) {
    if (m_target)
        m_target->setVisible(false);
}
ActionInstant* Hide::reverse() const { return Show::create(); }

Place* Place::create(const Vec2& position) {
    auto* a = createAutoreleased<Place>();
    a->m_position = position;
    return a;
}
void Place::update(float) {
    if (m_target)
        m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create() { return createAutoreleased<RemoveSelf>(); }
// Removal can end this action as well, so nothing uses its members afterwards.
void RemoveSelf::update(float) {
    if (m_target)
        m_target->removeFromParent();
}

} // namespace eng
