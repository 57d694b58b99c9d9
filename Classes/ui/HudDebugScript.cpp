/*
 * Turns a text of timed action names into button presses on the HUD. The text sits in one
 * process-wide string; attachFromEnvironment parses it and schedules a callback on the HUD layer
 * for each well-formed item, and the callback hands its name to run, which calls the matching
 * handler. The string has to be set before the layer attaches: it is read there once, and a later
 * change reaches nothing already scheduled.
 */
#include "ui/HudDebugScript.h"

#include <cstdlib>
#include <sstream>

#include "Game/FishGameScene.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "ui/FishPayLayer.h"
#include "ui/FishSettingUILayer.h"
#include "ui/FishUILayer.h"
#include "ui/GamePropGive.h"
#include "ui/GamePropManager.h"
#include "ui/HelpLayer.h"
#include "ui/HudModal.h"

namespace huddebug {

std::vector<std::pair<std::string, float>> parseScript(const std::string& text) {
    std::vector<std::pair<std::string, float>> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t at = item.find('@');
        char* end = nullptr;
        const float t = at == std::string::npos ? 0.f : std::strtof(item.c_str() + at + 1, &end);
        // A missing '@' is tested first because end is still null then and must not be
        // dereferenced. Otherwise end shows how much strtof used: nothing in "freeze@", not
        // everything in "freeze@2s"; both are skipped.
        if (at == std::string::npos || at == 0 || end == item.c_str() + at + 1 || *end != '\0' || t < 0.f) {
            eng::logWarning("ui", "hud script: skipping '%s' (want name@seconds)", item.c_str());
            continue;
        }
        out.emplace_back(item.substr(0, at), t);
    }
    return out;
}

namespace {
std::string g_script;
}

void setLaunchScript(const std::string& script) { g_script = script; }

bool scripted() { return !g_script.empty(); }

void attachFromEnvironment(FishUILayer* layer) {
    if (g_script.empty())
        return;
    int n = 0;
    for (const auto& step : parseScript(g_script)) {
        const std::string action = step.first;
        // The callback owns a copy of the name, as the parsed list is gone when it fires. The
        // running number gives each step its own key, and a time of 0 becomes 0.001.
        layer->scheduleOnce(
            [layer, action](float) {
                if (!run(layer, action))
                    eng::logWarning("ui", "hud script: nothing done for '%s'", action.c_str());
            },
            step.second > 0.f ? step.second : 0.001f, "hudscript" + std::to_string(n++));
    }
}

bool run(FishUILayer* layer, const std::string& action) {
    // Looked up at the moment of the press, so "confirm" acts on the dialog open then. Without a
    // scene, top is null, the casts below give null and the dialog actions return false.
    CommonScene* scene = hudui::runningScene();
    eng::Node* top = scene ? scene->getTopLayer() : nullptr;
    if (action == "settings")
        layer->SettingCallBack();
    else if (action == "energy")
        layer->EnergyCallBack();
    else if (action == "bomb")
        layer->ScreenBoomCallBack();
    else if (action == "passion")
        layer->PassionFisherCallBack();
    else if (action == "assurance")
        layer->Assurance();
    else if (action == "summon")
        layer->summonFishClicked();
    else if (action == "freeze")
        layer->ForzenCallBack();
    else if (action == "mall")
        layer->MallCallBack();
    else if (action == "gift" || action == "freebomb") {
        auto* game = dynamic_cast<FishGameScene*>(scene);
        if (!game || !game->getPropManager())
            return false;
        if (action == "gift")
            game->getPropManager()->propGive(0.f);
        else
            game->getPropManager()->giveOneScreenGun();
    } else if (action == "confirm") {
        if (auto* pay = dynamic_cast<FishPayLayer*>(top))
            pay->PayCallBack();
        else if (auto* give = dynamic_cast<GamePropGive*>(top))
            give->PayCallBack();
        else
            return false;
    } else if (action == "music") {
        auto* settings = dynamic_cast<FishSettingUILayer*>(top);
        if (!settings)
            return false;
        settings->AudioCallback();
    } else if (action == "effects") {
        auto* settings = dynamic_cast<FishSettingUILayer*>(top);
        if (!settings)
            return false;
        settings->EffectsCallback();
    } else if (action == "more") {
        layer->moreAppClicked();
    } else if (action == "help") {
        HelpLayer::toggle();
    } else if (action == "back") {
        eng::Director::getInstance()->queueKey(eng::KeyCode::Back, true);
        eng::Director::getInstance()->queueKey(eng::KeyCode::Back, false);
    } else {
        return false;
    }
    return true;
}

} // namespace huddebug
