#include "platform/BridgeUtils.h"

#include "platform/SessionNotes.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "platform/Analytics.h"
#include "platform/jniUtil.h"
#include "player/PlayerInfoManager.h"

namespace {
// Items up to this one are coin packs; above it the game scene grants the goods.
constexpr int kLastCoinItem = 9;
} // namespace

BridgeUtils* BridgeUtils::getInstance()
{
    // Never destroyed: a late report from the Java side must not find it gone.
    static BridgeUtils* instance = new BridgeUtils();
    return instance;
}

void BridgeUtils::MIMall(int price, int item, int coins, char* order, char* productCode, const char* description)
{
    eng::log("bridge: purchase %s: item %d, price %d, coins %d, code \"%s\"", order ? order : "", item, price, coins,
             productCode ? productCode : "");
    attach(); // a purchase starts on the game thread: the credit must be listening before the report
    jniUtil::MIPay(price, item, coins, order, productCode, description);
}

void BridgeUtils::reportPaid(const char* order, int coins, int item, int price)
{
    const std::string id = order ? order : "";
    Analytics::chargeRequest(id, "单位为(分)", price, "欧元", coins, "ENGLISH_PAY");
    onChargeSuccess(id.c_str(), coins, item, price);
}

void BridgeUtils::onChargeSuccess(const char* order, int coins, int item, int price)
{
    eng::log("bridge: paid %s: item %d, price %d, coins %d", order ? order : "", item, price, coins);
    sessionnotes::note(sessionnotes::Kind::Report, std::string("paid ") + (order ? order : "") + " item " +
                                                       std::to_string(item) + " price " + std::to_string(price) +
                                                       " coins " + std::to_string(coins));
    Analytics::chargeSuccess(order ? order : "");
    CommonMsgHandler::sharedMsgHandler()->addHttpEvent(
        new BaseHttpObject(BaseHttpObject::CODE_PAY_SUCCESS, 0, item, coins));
}

void BridgeUtils::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    CommonMsgHandler::sharedMsgHandler()->connect(this, &BridgeUtils::didGetHttpData);
}

void BridgeUtils::onWindowFocusChanged(bool hasFocus)
{
    CommonMsgHandler::sharedMsgHandler()->addHttpEvent(new BaseHttpObject(kFocusEvent, 0, hasFocus ? 1 : 0, 0));
}

void BridgeUtils::cancelUpdateVersion()
{
    CommonMsgHandler::sharedMsgHandler()->addHttpEvent(new BaseHttpObject(kQuitEvent, 0, 0, 0));
}

void BridgeUtils::didGetHttpData(BaseHttpObject* event)
{
    if (!event)
        return;
    if (event->code == kFocusEvent) {
        // Straight to the audio engine: the player's music setting is not touched.
        eng::AudioEngine* audio = eng::AudioEngine::getInstance();
        if (event->index) {
            audio->resumeBackgroundMusic();
            audio->resumeAllEffects();
        } else {
            audio->pauseBackgroundMusic();
            audio->pauseAllEffects();
        }
        return;
    }
    if (event->code == kQuitEvent) {
        eng::Director::getInstance()->end();
        return;
    }
    if (event->code != BaseHttpObject::CODE_PAY_SUCCESS || event->index > kLastCoinItem)
        return;
    PlayerInfoManager* manager = PlayerInfoManager::getInstance();
    // Before the loading scene has read the save file the record is blank: crediting and saving it
    // then would overwrite the player's coins with the pack alone.
    if (manager->getSavePath().empty())
        manager->initPlayerInfo();
    manager->getPlayerInfo()->coins += event->amount;
    manager->setUserInfo();
}

std::string BridgeUtils::getUniqueString() { return jniUtil::androidGetUniqueStr(); }

void BridgeUtils::exitToLogin()
{
    eng::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    // The program returns 0 once the loop has ended; leaving through the loop keeps the final saves.
    eng::Director::getInstance()->end();
}

void BridgeUtils::CacheAd() { jniUtil::CallJavaAd("CacheAd", nullptr); }
void BridgeUtils::PlayAd(const std::string& name) { jniUtil::CallJavaAd("PlayAd", name.c_str()); }
void BridgeUtils::ShowBannerView() { jniUtil::CallJavaAd("ShowBannerView", nullptr); }
void BridgeUtils::HideBannerView() { jniUtil::CallJavaAd("HideBannerView", nullptr); }
