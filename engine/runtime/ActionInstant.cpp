#include "engine/runtime/ActionInstant.h"

#include "engine/scene/Node.h"

namespace eng {

namespace {
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}
} // namespace

CallFunc* CallFunc::create(std::function<void()> func) {
    auto* a = new CallFunc();
    a->m_plain = std::move(func);
    return autoreleased(a);
}

CallFunc* CallFunc::create(std::function<void(Node*)> func) {
    auto* a = new CallFunc();
    a->m_withNode = std::move(func);
    return autoreleased(a);
}

CallFunc* CallFunc::create(std::function<void(Node*, void*)> func, void* data) {
    auto* a = new CallFunc();
    a->m_withData = std::move(func);
    a->m_data = data;
    return autoreleased(a);
}

void CallFunc::update(float) {
    if (m_plain)
        m_plain();
    else if (m_withNode)
        m_withNode(m_target);
    else if (m_withData)
        m_withData(m_target, m_data);
}

CallFunc* CallFunc::clone() const {
    auto* a = new CallFunc();
    a->m_plain = m_plain;
    a->m_withNode = m_withNode;
    a->m_withData = m_withData;
    a->m_data = m_data;
    return autoreleased(a);
}

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}
ActionInstant* Hide::reverse() const { return Show::create(); }

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->m_position = position;
    return autoreleased(a);
}
void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParent();
}

} // namespace eng
