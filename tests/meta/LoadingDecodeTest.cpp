#include "RoundFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Game/FishGameScene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "ui/FishLoginScene.h"

namespace {

bool waiting(const std::string& suffix) {
    const std::vector<std::string> keys = eng::TextureCache::getInstance()->waitingTextures();
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) {
        return k.size() >= suffix.size() && k.compare(k.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

class LoadingDecode : public RoundFixture {};

} // namespace

// The title reads the round's first sheets but decodes only what it shows; the loading scene
// decodes the rest while its bar runs, so the round never stalls on a first picture.
TEST_F(LoadingDecode, TheTitleDecodesWhatItShowsAndTheLoadingSceneTheRest) {
    // Start from empty caches, as a fresh process does.
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    director->setDrawingEnabled(true);
    director->replaceScene(FishLoginScene::create());
    frames(2);
    EXPECT_TRUE(waiting("frames/EnergyBullet.png")) << "the title never shows the laser sheet";
    EXPECT_TRUE(waiting("animation/fish_1000.png"));

    FishGameScene* game = startRoundOn(2026, 1, 1);
    ASSERT_NE(game, nullptr);
    for (const std::string& key : eng::TextureCache::getInstance()->waitingTextures())
        ADD_FAILURE() << key << " is left for the round to decode";
    EXPECT_FALSE(waiting("frames/EnergyBullet.png"));
    EXPECT_FALSE(waiting("bd-01.png"));
}
