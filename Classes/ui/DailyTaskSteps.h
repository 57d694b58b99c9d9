#pragma once
// The game scene's part of the daily tasks: starting a task's display, the display countdown,
// counting caught fish, what follows a task's congratulation, and the task gift's outcome. The
// scene owns the task-active flag and the board; these steps only read and change them.
#include <cstdint>

class CommonScene;
class CongratulationsLayer;
class CongratulationsLayerDelegate;
class GameTaskLayer;

namespace dailytasks {

/// Display time of the board after each start, in seconds.
constexpr float kShowSeconds = 15.f;
/// First display after the round starts, and the pause after a congratulation.
constexpr float kFirstTaskDelay = 15.f;
constexpr float kNextTaskDelay = 1.f;

/// Shows the current task on `board` (may be null) and turns `taskActive` on.
void startTask(GameTaskLayer* board, bool& taskActive);
/// Once a frame while a task is active: hides the board when its display time is over.
void countdownStep(GameTaskLayer* board, float dt);
/// A caught fish of model `fishId`. When it completes the task: clears `taskActive`, pays the
/// reward and returns the congratulation it put on `scene` (null when there is no scene).
CongratulationsLayer* countCatch(CommonScene* scene, CongratulationsLayerDelegate* delegate,
                                 GameTaskLayer* board, bool& taskActive, int fishId,
                                 bool* completed = nullptr);
/// After a task's congratulation: true when another task should be shown.
bool nextTaskDue();
/// A paid task gift: pays the tasks not yet done (the current one up to task 3) and completes the
/// chain. Returns the coins paid.
int64_t applyTaskGift();

} // namespace dailytasks
