#pragma once
// The autoplay player (--autoplay): a node on the game scene that plays through the real input
// path (touches queued on the director, the cannon's own arrow handlers). Used to demo, soak and
// balance; the round's report (RoundReport) says how it went.
#include <cstdint>

#include "Game/AutoPlayerBrain.h"
#include "engine/scene/Node.h"

class FishGameScene;

class AutoPlayer : public eng::Node {
public:
    /// Adds a player to `scene` when autoplay was asked for at launch (and hands the round to its
    /// report either way).
    static void attachIfEnabled(FishGameScene* scene);
    static bool enabled();

    /// What the launch asked of the robot, handed in at start.
    struct Launch {
        bool enabled = false;
        uint64_t seed = 1;
        bool noGift = false; ///< balance runs leave out the bought extras
        bool noSummon = false;
    };
    static void configure(const Launch& launch);

    /// The button a player presses to be done with `dialog`: today's login box, a popup's confirm
    /// button (rewards are taken, not dismissed). Null when the dialog is to be sent back instead.
    static eng::Node* buttonToClose(eng::Node* dialog);

    AutoPlayer() = default;
    using eng::Node::init;
    bool init(FishGameScene* scene);
    void update(float dt) override;

private:
    /// What the finger does this frame.
    enum class Finger { Rest, Dismiss, Lift, Hold };
    /// The frame's choices, made from what was seen and carried out by act().
    struct Plan {
        AutoAction aim;
        bool tapGift = false;
        bool buySummon = false;
        Finger finger = Finger::Rest;
    };

    void seeSea();
    void seePlayer(float dt);
    Plan decide(float dt);
    Finger decideFinger(const AutoAction& aim, float dt);
    void act(const Plan& plan);
    void dismissDialog();
    void liftFinger();

    FishGameScene* m_scene = nullptr;
    AutoPlayerBrain m_brain;
    std::vector<AutoFish> m_fish; ///< the sea as the robot sees it, refilled every frame
    AutoView m_view;
    bool m_superMode = false;     ///< the beam is already out, so the gift would be wasted
    bool m_formationWave = false; ///< a summon waits until the wave passes
    int64_t m_shots = 0;          ///< the round's shots so far
    bool m_holding = false;
    int64_t m_shotsSeen = 0;  ///< shots counted when the finger last made the cannon fire
    float m_silentHold = 0.f; ///< seconds held without a shot
    eng::Vec2 m_lastPoint;
    float m_sinceStart = 0.f;
    float m_untilGift = 150.f;
    float m_untilSummon = 400.f;
};
