/*
 * Passes a touch straight to the entity factory as a bullet request, owner first and both points
 * split into coordinates.
 */
#include "Game/InputSystem.h"

#include "Game/EntityFactory.h"

#include "engine/base/Log.h"

InputSystem::InputSystem(int playerNumber) : m_playerNumber(playerNumber) {}

InputSystem::~InputSystem() { eng::logDebug("round", "~InputSystem"); }

void InputSystem::onTouchBegan(eng::Vec2 touch, int batteryId, eng::Vec2 cannon, long long owner) {
    EntityFactory::getInstance()->createBullet(owner, batteryId, touch.x, touch.y, cannon.x, cannon.y);
}
