/*
 * Answers size queries from a stored override when both its sides are positive, otherwise from the
 * director's window.
 */
#include "Game/GameScreen.h"

#include "engine/runtime/Director.h"

namespace GameScreen {
namespace {
eng::Size g_forced;
}

eng::Size size() {
    if (g_forced.width > 0.f && g_forced.height > 0.f)
        return g_forced;
    return eng::Director::getInstance()->getWinSize();
}

void forceSize(const eng::Size& s) { g_forced = s; }

} // namespace GameScreen
