// The library's start-up hook, and the engine's own Java glue (class com.zq.game.engine.GameEngine)
// that starts the game and drives its frames from Java.
#include <jni.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Game/FishGameScene.h"
#include "Game/SuperLightManager.h"
#include "JniHelper.h"
#include "JniJavaSide.h"
#include "engine/base/Log.h"
#include "engine/base/ProgramName.h"
#include "engine/host/EngineHost.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "platform/BridgeUtils.h"
#include "player/PlayerInfoManager.h"
#include "ui/AppDelegate.h"
#include "ui/FishLoginScene.h"
#include "ui/ProductCatalog.h"

namespace {
AppDelegate* g_app = nullptr; // lives for the process, as the engine's application
// Set only by a headless start that succeeded. A repeated start and nativeRunFrames both depend on
// it.
bool g_launched = false;
} // namespace

extern "C" {

// The Java VM calls this while loading the library, before the other entry points can be used, so
// they find the VM, the Java side and the application object in place.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::setProgramName("reefshot");
    eng::logWithLevel(eng::LogLevel::Debug, "main", "JNI_OnLoad");
    // The VM is kept for every later call into Java (analytics included, which runs on our layer).
    JniHelper::setJavaVM(vm);
    JavaSide::install(std::make_shared<JniJavaSide>());
    if (!g_app)
        g_app = new AppDelegate();
    // Tells the VM which JNI version the library needs; a version it does not support makes
    // loading fail.
    return JNI_VERSION_1_6;
}

// Starts the game without a screen: simulated clock, offscreen drawing, silent audio.
JNIEXPORT jboolean JNICALL Java_com_zq_game_engine_GameEngine_nativeStartHeadless(JNIEnv* env, jclass,
                                                                                  jstring resources,
                                                                                  jstring writable, jint w,
                                                                                  jint h) {
    if (g_launched)
        return JNI_TRUE;
    // No phone or tablet comes near 8192 pixels a side; the engine's own bound allows a desktop's
    // 16384, whose offscreen drawing alone would take more memory than a phone gives an app.
    constexpr int kLargestPhoneSide = 8192;
    if (w > kLargestPhoneSide || h > kLargestPhoneSide) {
        eng::logWithLevel(eng::LogLevel::Error, "main",
                          "headless start refused: a %dx%d screen is larger than %d a side",
                          static_cast<int>(w), static_cast<int>(h), kLargestPhoneSide);
        return JNI_FALSE;
    }
    eng::HostOptions host;
    host.resourceRoot = jstringToStd(env, resources);
    host.writablePath = jstringToStd(env, writable);
    host.width = w;
    host.height = h;
    std::string error;
    if (!eng::EngineHost::startHeadless(host, error)) {
        eng::logWithLevel(eng::LogLevel::Error, "main", "headless start failed: %s", error.c_str());
        return JNI_FALSE;
    }
    g_launched = g_app && g_app->applicationDidFinishLaunching();
    return g_launched ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_zq_game_engine_GameEngine_nativeRunFrames(JNIEnv*, jclass, jint n) {
    eng::Director* director = eng::Director::getInstance();
    int ran = 0;
    // The conditions are checked before each frame, so the result counts the frames really run: if
    // the director begins to end during the 10th of 60, it is 10. Before a successful start, or
    // for n of zero or less, it is 0.
    for (; ran < n && g_launched && !director->isEnding(); ++ran)
        director->mainLoop();
    return ran;
}

JNIEXPORT void JNICALL Java_com_zq_game_engine_GameEngine_nativePressStart(JNIEnv*, jclass) {
    // The cast gives null for another scene or none, and the call then does nothing.
    if (auto* title = dynamic_cast<FishLoginScene*>(eng::Director::getInstance()->getRunningScene()))
        title->Login_CallBack();
}

JNIEXPORT jboolean JNICALL Java_com_zq_game_engine_GameEngine_nativeBuy(JNIEnv*, jclass, jint type) {
    // Before the start there is no writable folder for the order nor a resource root for the
    // catalogue, and the catalogue is read only once: refused, touching neither.
    if (!g_launched) {
        eng::logWithLevel(eng::LogLevel::Warning, "bridge",
                          "bridge: purchase of type %d refused: the game has not started",
                          static_cast<int>(type));
        return JNI_FALSE;
    }
    return ProductCatalog::getInstance()->buy(type) ? JNI_TRUE : JNI_FALSE;
}

// "scene=<name> coins=<n> energy=<n> collect=<s> super=<0|1>" for the Java side's checks and logs.
JNIEXPORT jstring JNICALL Java_com_zq_game_engine_GameEngine_nativeState(JNIEnv* env, jclass) {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    // A null scene fails both casts and ends as "none"; "other" is a scene that is neither the
    // game nor the title.
    const char* scene = dynamic_cast<FishGameScene*>(running)    ? "game"
                        : dynamic_cast<FishLoginScene*>(running) ? "title"
                        : running                                ? "other"
                                                                 : "none";
    PlayerInfo* info = PlayerInfoManager::getInstance()->getPlayerInfo();
    char text[192];
    // The casts match the arguments to their formats whatever the fields' own types are. The
    // collect time is rounded to one decimal, so 12.34 reads "collect=12.3".
    std::snprintf(text, sizeof text, "scene=%s coins=%lld energy=%lld collect=%.1f super=%d", scene,
                  static_cast<long long>(info->coins), static_cast<long long>(info->Energy),
                  static_cast<double>(FishGameScene::fish_collect_time),
                  SuperLightManager::getInstance()->getSuperConnonState() ? 1 : 0);
    return stoJstring(env, text);
}

JNIEXPORT jboolean JNICALL Java_com_zq_game_engine_GameEngine_nativeSaveScreenshot(JNIEnv* env, jclass,
                                                                                   jstring path) {
    eng::Director* director = eng::Director::getInstance();
    eng::Renderer* renderer = director->getRenderer();
    if (!renderer)
        return JNI_FALSE;
    // Draws a frame first, so that the saved picture shows the scene as it stands at this call and
    // not as the last frame left it.
    director->drawFrame();
    return renderer->saveScreenshot(jstringToStd(env, path)) ? JNI_TRUE : JNI_FALSE;
}

} // extern "C"
