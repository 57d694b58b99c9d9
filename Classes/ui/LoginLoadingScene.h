#pragma once
// Between the title and the round: starts the music, loads the remaining sheets, the shapes, the
// player record and the tables, runs the spawn monitors, and fills a bar before the round starts.
#include "ui/CommonScene.h"
#include "ui/LoadingProgress.h"

namespace eng {
class Sprite;
}

class LoginLoadingScene : public CommonScene {
public:
    static LoginLoadingScene* create();
    ~LoginLoadingScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void backBottonClick() override {}
    void update(float dt) override;

    void LoadResource();
    void MonitorManager(float dt);

private:
    LoginLoadingScene();
    eng::Sprite* m_barFrame = nullptr;
    eng::Sprite* m_bar = nullptr;
    bool m_loaded = false;
    LoadingProgress m_progress;
};
