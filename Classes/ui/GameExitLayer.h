#pragma once
// What the back key opens during play: a gift offer with leave, keep playing and take the gift;
// the platform banner shows while it is on screen.
#include "ui/CommonLayer.h"

class GameExitLayer : public CommonLayer {
public:
    static GameExitLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void ContinueCallback();
    void ExitCallback();
    void GetBtnCallback();

    GameExitLayer() = default;

private:
    /// The gift picture, what the pack holds and costs, and the leave question.
    void buildOffer(eng::Node* panel);
    void buildButtons(eng::Node* panel);
};
