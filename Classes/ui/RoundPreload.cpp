#include "ui/RoundPreload.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/TextureCache.h"
#include "ui/ProductCatalog.h"

namespace roundpreload {

namespace {
// Pictures shown only when something happens in play: the power-up, gift, task, level-up and
// login dialogs, the catch light and the backgrounds a formation switches to.
const char* const kPictures[] = {
    "bg_dikuang.png",
    "biaoti_miaoshadikuang.png",
    "efc_light.png",
    "guanbi_01.png",
    "bg_10.png",
    "ico_gold_yubi.png",
    "lad_daziyilingqu.png",
    "bg_14.png",
    "gongxini_biaoti.png",
    "anniu_press.png",
    "anniu_normal.png",
    "bg_quanpinyupao.png",
    "btn_di.png",
    "bg_lipinzengsong.png",
    "bg_zhaohuanyuqun.png",
    "bg_miaosha.png",
    "bg_12_guang.png",
    "btn_lingqu.png",
    "btn_jixuyouxi.png",
    "btn_canrenlikai.png",
    "btn_dingping.png",
    "efc_dingpin.png",
    "lab_wanjiadingping.png",
    "lab_tishi.png",
    "ditu001.jpg",
    "ditu002.jpg",
    "ditu003.jpg",
};
const char* const kBitmapFonts[] = {"fonts/efc_among_number.fnt", "fonts/renwu.fnt"};
const char* const kParticles[] = {"particles/net_particle.plist"};
// Every effect a round plays: decoded now, so a first catch or coin does not read its sound.
const char* const kEffects[] = {
    "audio/Effect/ButtonClick.mp3", "audio/Effect/CoinFly.mp3",         "audio/Effect/FishDying01.mp3",
    "audio/Effect/Gift.mp3",        "audio/Effect/HitFish08.mp3",       "audio/Effect/HitFish09.mp3",
    "audio/Effect/HitFish10.mp3",   "audio/Effect/HitFish11.mp3",       "audio/Effect/HitFish12.mp3",
    "audio/Effect/Silo2.mp3",       "audio/Effect/SoundBigScore00.mp3", "audio/Effect/SoundBigScore01.mp3",
    "audio/Effect/SwitchSilo.mp3",
};
} // namespace

void readAhead() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    eng::TextureCache* textures = eng::TextureCache::getInstance();
    for (const char* picture : kPictures)
        if (files->isFileExist(picture))
            textures->addImage(picture);
    for (const char* font : kBitmapFonts)
        if (files->isFileExist(font))
            eng::BitmapFont::getOrLoad(font);
    for (const char* particles : kParticles)
        if (files->isFileExist(particles))
            eng::ParticleSystem::preload(particles);
    for (const char* effect : kEffects)
        if (files->isFileExist(effect))
            eng::AudioEngine::getInstance()->preloadEffect(effect);
    ProductCatalog::getInstance();
}

} // namespace roundpreload
