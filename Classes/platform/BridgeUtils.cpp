#include "platform/BridgeUtils.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SessionNotes.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "platform/Analytics.h"
#include "platform/PendingOrders.h"
#include "platform/jniUtil.h"
#include "player/CoinLedger.h"
#include "player/CommonGlobal.h"
#include "player/PlayerInfoManager.h"

namespace {
// Items up to this one are coin packs; above it the game scene grants the goods.
constexpr int kLastCoinItem = 9;
} // namespace

BridgeUtils* BridgeUtils::getInstance() {
    // Never destroyed: a late report from the Java side must not find it gone.
    static BridgeUtils* instance = new BridgeUtils();
    return instance;
}

void BridgeUtils::MIMall(int price, int item, int coins, char* order, char* productCode,
                         const char* description) {
    eng::logInfo("bridge", "bridge: purchase %s: item %d, price %d, coins %d, code \"%s\"",
                 order ? order : "", item, price, coins, productCode ? productCode : "");
    attach(); // a purchase starts on the game thread: the credit must be listening before the report
    openOrders();
    // Recorded before it is sent: the payment service may answer before MIPay returns.
    if (!PendingOrders::getInstance()->issue(order ? order : "", item, coins, price)) {
        eng::logError("bridge", "bridge: purchase not sent: its order could not be recorded");
        return;
    }
    jniUtil::MIPay(price, item, coins, order, productCode, description);
}

std::string BridgeUtils::newOrderId() {
    openOrders();
    return PendingOrders::getInstance()->newOrderId(CommonGlobal::getInstance()->getServerTime());
}

void BridgeUtils::reportPaid(const char* order, int coins, int item, int price) {
    handleReport(order, coins, item, price, true);
}

void BridgeUtils::onChargeSuccess(const char* order, int coins, int item, int price) {
    handleReport(order, coins, item, price, false);
}

void BridgeUtils::handleReport(const char* order, int coins, int item, int price, bool reportRequest) {
    const std::string id = order ? order : "";
    // A recorded session checks on replay that the same reports came, in the same frames.
    sessionnotes::note(sessionnotes::Kind::Report,
                       "paid " + PendingOrders::forLog(id) + " item " + std::to_string(item) + " price " +
                           std::to_string(price) + " coins " + std::to_string(coins));
    PendingOrders::Order paid;
    const PendingOrders::Verdict verdict = PendingOrders::getInstance()->report(id, coins, item, paid);
    if (verdict == PendingOrders::Verdict::NotOpen) {
        auto* early = new BaseHttpObject(kPayReportEvent, reportRequest ? 1 : 0, item, coins);
        early->data = id;
        CommonMsgHandler::sharedMsgHandler()->addHttpEvent(early);
        return;
    }
    const std::string shown = PendingOrders::forLog(id);
    if (verdict != PendingOrders::Verdict::Accepted) {
        const int64_t times = refusalCount(shown, static_cast<int>(verdict));
        // The same report again and again (a retrying service, a flood) is noted at doubling counts.
        if ((times & (times - 1)) != 0)
            return;
        eng::logWarning("bridge",
                        "bridge: payment report refused (%s): order \"%s\", item %d, coins %d, price %d%s",
                        PendingOrders::verdictName(verdict), shown.c_str(), item, coins, price,
                        times > 1 ? (", " + std::to_string(times) + " times in a row").c_str() : "");
        Analytics::event("chargeRefused",
                         {Analytics::Field::text("orderId", shown),
                          Analytics::Field::text("reason", PendingOrders::verdictName(verdict)),
                          Analytics::Field::number("item", item), Analytics::Field::number("coins", coins),
                          Analytics::Field::number("times", times)});
        return;
    }
    eng::logInfo("bridge", "bridge: paid %s: item %d, price %d, coins %d", shown.c_str(), paid.type,
                 paid.price, paid.coins);
    // Analytics hears of the order as the game issued it; refused reports get a line of their own.
    if (reportRequest)
        Analytics::chargeRequest(shown, "单位为(分)", paid.price, "欧元", paid.coins, "ENGLISH_PAY");
    Analytics::chargeSuccess(shown);
    auto* event = new BaseHttpObject(BaseHttpObject::CODE_PAY_SUCCESS, 0, paid.type, paid.coins);
    event->data = paid.id;
    CommonMsgHandler::sharedMsgHandler()->addHttpEvent(event);
}

int64_t BridgeUtils::refusalCount(const std::string& shownOrder, int verdict) {
    std::lock_guard<std::mutex> lock(m_refusalMutex);
    if (shownOrder == m_lastRefused && verdict == m_lastRefusedVerdict)
        return ++m_refusedInARow;
    m_lastRefused = shownOrder;
    m_lastRefusedVerdict = verdict;
    return m_refusedInARow = 1;
}

void BridgeUtils::openOrders() {
    const std::vector<PendingOrders::Order> unfinished =
        PendingOrders::getInstance()->open(eng::FileUtils::getInstance()->getWritablePath());
    for (const PendingOrders::Order& o : unfinished) {
        eng::logInfo("bridge", "bridge: order %s was paid in an earlier run; crediting it now", o.id.c_str());
        auto* event = new BaseHttpObject(BaseHttpObject::CODE_PAY_SUCCESS, 0, o.type, o.coins);
        event->data = o.id;
        CommonMsgHandler::sharedMsgHandler()->addHttpEvent(event);
    }
}

void BridgeUtils::creditPaid(BaseHttpObject& event) {
    PendingOrders* orders = PendingOrders::getInstance();
    PendingOrders::Order order;
    if (!orders->find(event.data, order))
        return;
    if (order.type <= kLastCoinItem) {
        PlayerInfoManager* manager = PlayerInfoManager::getInstance();
        // Before the loading scene has read the save file the record is blank: crediting and saving it
        // then would overwrite the player's coins with the pack alone.
        if (manager->getSavePath().empty())
            manager->initPlayerInfo();
        const int64_t now = coinledger::balance();
        const int64_t after = now > INT64_MAX - order.coins ? INT64_MAX : now + order.coins;
        switch (orders->beginCredit(order.id, now, after)) {
        case PendingOrders::Credit::Apply:
            coinledger::add(order.coins, "coinpack");
            manager->setUserInfo();
            // The order is closed below: its coins must be on disk first, or a crash loses them.
            manager->flushSave();
            if (manager->lastSaveFailed()) {
                // Left crediting: a start before any save lands credits it again, rightly.
                eng::logError("bridge",
                              "bridge: order %s is credited but the save holding it failed; it is "
                              "closed once a save lands",
                              order.id.c_str());
                closeWhenSaved(order.id);
                event.credited = true;
                return;
            }
            break;
        case PendingOrders::Credit::InTheSave:
            eng::logInfo("bridge", "bridge: order %s is already in the saved coins", order.id.c_str());
            break;
        case PendingOrders::Credit::NotStored:
            // Left paid: the next start credits it once the disk takes the mark.
            eng::logError("bridge",
                          "bridge: order %s is paid but its credit cannot be stored; it is credited at a "
                          "later start",
                          order.id.c_str());
            return;
        case PendingOrders::Credit::NotPayable:
            break;
        }
    }
    orders->finish(order.id);
    // The receivers after the bridge (the game scene) grant gift goods for this event alone.
    event.credited = true;
}

void BridgeUtils::closeWhenSaved(const std::string& id) {
    m_unclosed.push_back(id);
    if (m_closeHookDirector == eng::Director::getInstance())
        return;
    m_closeHookDirector = eng::Director::getInstance();
    m_closeHookDirector->addBeforeSchedulerHook([this](float) { closeSavedCredits(); });
}

void BridgeUtils::closeSavedCredits() {
    // A save that lands after the credit holds its coins (the record is copied when it is asked for).
    if (m_unclosed.empty() || PlayerInfoManager::getInstance()->lastSaveFailed())
        return;
    std::vector<std::string> ids;
    ids.swap(m_unclosed);
    for (const std::string& id : ids)
        PendingOrders::getInstance()->finish(id);
}

void BridgeUtils::attach() {
    if (!m_attached) {
        m_attached = true;
        CommonMsgHandler::sharedMsgHandler()->connect(this, &BridgeUtils::didGetHttpData);
    }
    openOrders();
}

void BridgeUtils::onWindowFocusChanged(bool hasFocus) {
    CommonMsgHandler::sharedMsgHandler()->addHttpEvent(
        new BaseHttpObject(kFocusEvent, 0, hasFocus ? 1 : 0, 0));
}

void BridgeUtils::cancelUpdateVersion() {
    CommonMsgHandler::sharedMsgHandler()->addHttpEvent(new BaseHttpObject(kQuitEvent, 0, 0, 0));
}

void BridgeUtils::didGetHttpData(BaseHttpObject* event) {
    if (!event)
        return;
    if (event->code == kFocusEvent) {
        // Straight to the audio engine: the player's music setting is not touched.
        eng::AudioEngine* audio = eng::AudioEngine::getInstance();
        if (event->index && m_soundHeld) {
            if (m_musicWasPlaying)
                audio->resumeBackgroundMusic();
            audio->resumeAllEffects();
            m_soundHeld = false;
        } else if (!event->index && !m_soundHeld) {
            m_musicWasPlaying = audio->isBackgroundMusicPlaying();
            audio->pauseBackgroundMusic();
            audio->pauseAllEffects();
            m_soundHeld = true;
        }
        return;
    }
    if (event->code == kQuitEvent) {
        eng::Director::getInstance()->end();
        return;
    }
    if (event->code == kPayReportEvent) {
        openOrders();
        handleReport(event->data.c_str(), event->amount, event->index, 0, event->status == 1);
        return;
    }
    // Only the bridge's own events carry an order; others have nothing to credit.
    if (event->code == BaseHttpObject::CODE_PAY_SUCCESS && !event->data.empty())
        creditPaid(*event);
}

std::string BridgeUtils::getUniqueString() { return jniUtil::androidGetUniqueStr(); }

void BridgeUtils::exitToLogin() {
    eng::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    // A record never read from the save file is blank: saving it would wipe the player's coins.
    PlayerInfoManager* manager = PlayerInfoManager::getInstance();
    if (!manager->getSavePath().empty()) {
        manager->setUserInfo();
        manager->flushSave();
    }
    eng::Director::getInstance()->end();
    // A phone's process outlives the loop: the Java side must close the activity itself.
    jniUtil::finishGame();
}

void BridgeUtils::CacheAd() { jniUtil::CallJavaAd("CacheAd", nullptr); }
void BridgeUtils::PlayAd(const std::string& name) { jniUtil::CallJavaAd("PlayAd", name.c_str()); }
void BridgeUtils::ShowBannerView() { jniUtil::CallJavaAd("ShowBannerView", nullptr); }
void BridgeUtils::HideBannerView() { jniUtil::CallJavaAd("HideBannerView", nullptr); }
