#pragma once
// Between the title and the round: starts the music, loads the remaining sheets, the shapes, the
// player record and the tables, runs the spawn monitors, and fills a bar before the round starts.
// The sheets' pixels are decoded here, one picture a frame, and the bar shows how far that got.
#include "ui/CommonScene.h"
#include "ui/LoadingProgress.h"

#include <string>
#include <vector>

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
    // create() builds it through createAutoreleased, which needs the constructor.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    /// Decodes the next waiting picture; true once none is left.
    bool decodeNext();
    eng::Sprite* m_barFrame = nullptr;
    eng::Sprite* m_bar = nullptr;
    bool m_loaded = false;
    LoadingProgress m_progress;
    std::vector<std::string> m_toDecode; ///< texture keys whose pixels wait, decoded one a frame
    size_t m_decoded = 0;
    std::string m_damagedPicture; ///< the first picture whose body would not decode: the round is refused
};
