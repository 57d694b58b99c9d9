#pragma once
// The daily-task board on the HUD: the fish to catch, the progress and the reward, shown for a
// while at each task's start and again when one fish is missing. Its finish button sells the
// task gift, which completes the whole chain.
#include "engine/scene/Layer.h"
#include "ui/FishPayLayerDelegate.h"

namespace eng {
class Label;
class Sprite;
} // namespace eng
class ZqGameButton;

class GameTaskLayer : public eng::Layer, public FishPayLayerDelegate {
public:
    static GameTaskLayer* create();
    bool init() override;

    /// Fish id, progress, target, reward and a ticket count (0: coins only).
    void setTaskInfo(int fishId, int progress, int target, long long reward, long long tickets);
    void updateTaskInfo(int progress, int target);
    void showTask();
    void hideTask();

    void finish_callback();
    void confirmPayBtnClick(FishPayLayer* dialog) override;

    /// Shown, or on its way in; false once a hide has begun.
    bool isShown() const { return m_shown; }
    eng::Sprite* getPanel() const { return m_panel; }
    eng::Label* getProgressLabel() const { return m_progress; }
    eng::Label* getRewardLabel() const { return m_reward; }
    ZqGameButton* getFinishButton() const { return m_finish; }

    GameTaskLayer() = default;

private:
    eng::Sprite* m_panel = nullptr;
    eng::Sprite* m_fish = nullptr;
    eng::Label* m_progress = nullptr;
    eng::Label* m_reward = nullptr;
    ZqGameButton* m_finish = nullptr;
    bool m_shown = false;
};
