// Start-up and driving calls of the engine's Java glue (com.zq.game.engine.GameEngine) beside those
// in GameMain.cpp: the resource package the application keeps among its files, the title scene's
// music switch, and leaving the game as the title scene's exit dialog does.
#include <jni.h>

#include "JniHelper.h"
#include "data/ZpackUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "platform/BridgeUtils.h"
#include "ui/FishLoginScene.h"

namespace {
FishLoginScene* runningTitle() {
    return dynamic_cast<FishLoginScene*>(eng::Director::getInstance()->getRunningScene());
}
} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_zq_game_engine_GameEngine_nativeUsePackage(JNIEnv* env, jclass,
                                                                               jstring path) {
    return ZpackUtil::installIfPresent(jstringToStd(env, path)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_zq_game_engine_GameEngine_nativePressMusicSwitch(JNIEnv*, jclass) {
    if (FishLoginScene* title = runningTitle())
        title->AudioCallback();
}

JNIEXPORT jboolean JNICALL Java_com_zq_game_engine_GameEngine_nativeMusicPlaying(JNIEnv*, jclass) {
    return eng::AudioEngine::getInstance()->isBackgroundMusicPlaying() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_zq_game_engine_GameEngine_nativeExitGame(JNIEnv*, jclass) {
    BridgeUtils::getInstance()->exitToLogin();
}

} // extern "C"
