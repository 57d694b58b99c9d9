/*
 * Forwards an entity's operations to the managers of its world, keeping only ids and bits in the
 * entity itself. Component calls and the active check go straight to the entity manager, while
 * refresh and removal pass through the world.
 */
#include "artemis/Entity.h"

#include "artemis/EntityManager.h"
#include "artemis/GroupManager.h"
#include "artemis/TagManager.h"
#include "artemis/World.h"

namespace artemis {

// The manager pointer is cached here, so the world must already return its entity manager when an
// entity is built.
Entity::Entity(World* world, int id) : m_id(id), m_world(world), m_entityManager(world->getEntityManager()) {}

// EntityManager::create() calls this on a recycled entity before giving it a new unique id.
void Entity::reset() {
    m_typeBits.reset();
    m_systemBits.reset();
}

void Entity::addComponent(Component* component) { m_entityManager->addComponent(*this, component); }

void Entity::removeComponent(ComponentType& type) { m_entityManager->removeComponent(*this, type); }

Component* Entity::getComponent(ComponentType& type) { return m_entityManager->getComponent(*this, type); }

ImmutableBag<Component*>& Entity::getComponents() { return m_entityManager->getComponents(*this); }

void Entity::refresh() { m_world->refreshEntity(*this); }

void Entity::remove() { m_world->deleteEntity(*this); }

bool Entity::isActive() const { return m_entityManager->isActive(m_id); }

void Entity::setGroup(std::string group) { m_world->getGroupManager()->set(std::move(group), *this); }

void Entity::setTag(std::string tag) { m_world->getTagManager()->subscribe(std::move(tag), *this); }

std::string Entity::toString() const { return "Entity[" + std::to_string(m_id) + "]\n"; }

} // namespace artemis
