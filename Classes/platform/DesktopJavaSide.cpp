/*
 * Answers the game's calls to static Java methods without a Java VM. Each call is matched by
 * class, method name and signature against the constants in jniUtil; a match is handled here, and
 * anything else returns false. Purchases and the app wall go on to handlers held in atomics, so
 * setting one may overlap a call on another thread. The static functions of JavaSide are defined
 * here too: they share one pointer under a mutex.
 */
#include "platform/DesktopJavaSide.h"

#include <atomic>
#include <mutex>

#include "engine/base/Log.h"
#include "platform/DeviceIdentity.h"
#include "platform/jniUtil.h"

namespace {
bool is(const std::string& cls, const std::string& method, const std::string& signature, const char* c,
        const char* m, const char* s) {
    return cls == c && method == m && signature == s;
}

// Only PlayAd takes a string, the other three take nothing; a known name with the wrong signature
// counts as a missing method.
bool isAd(const std::string& cls, const std::string& method, const std::string& signature) {
    if (cls != jniUtil::kAdClass)
        return false;
    if (method == "PlayAd")
        return signature == "(Ljava/lang/String;)V";
    return (method == "CacheAd" || method == "ShowBannerView" || method == "HideBannerView") &&
           signature == "()V";
}

std::atomic<DesktopJavaSide::PurchaseHandler> g_purchaseHandler{nullptr};
std::atomic<DesktopJavaSide::AppWallHandler> g_appWallHandler{nullptr};
std::mutex g_sideMutex;
std::shared_ptr<JavaSide> g_desktopJavaSide;
} // namespace

void DesktopJavaSide::setPurchaseHandler(PurchaseHandler handler) { g_purchaseHandler.store(handler); }

void DesktopJavaSide::setAppWallHandler(AppWallHandler handler) { g_appWallHandler.store(handler); }

// Must accept exactly what callStaticVoid and callStaticString handle between them, so a method
// added there belongs here too.
bool DesktopJavaSide::hasStaticMethod(const std::string& cls, const std::string& method,
                                      const std::string& signature) {
    return is(cls, method, signature, jniUtil::kPayClass, jniUtil::kPayMethod, jniUtil::kPaySignature) ||
           is(cls, method, signature, jniUtil::kDeviceClass, jniUtil::kDeviceMethod,
              jniUtil::kDeviceSignature) ||
           isAd(cls, method, signature) ||
           is(cls, method, signature, jniUtil::kExitClass, jniUtil::kExitMethod, jniUtil::kExitSignature);
}

bool DesktopJavaSide::callStaticVoid(const std::string& cls, const std::string& method,
                                     const std::string& signature, const std::vector<JavaArg>& args) {
    if (is(cls, method, signature, jniUtil::kPayClass, jniUtil::kPayMethod, jniUtil::kPaySignature)) {
        // Only the count is checked, not the kinds: a string passed where an int is expected reads
        // as 0, an int passed as text reads as empty.
        if (args.size() != 6)
            return false;
        TestPurchase purchase;
        purchase.price = args[0].number;
        purchase.item = args[1].number;
        purchase.coins = args[2].number;
        purchase.order = args[3].text;
        purchase.productCode = args[4].text;
        purchase.name = args[5].text;
        // Loaded once into a local, so a handler reset between the test and the call cannot leave
        // a null pointer to call.
        if (PurchaseHandler handler = g_purchaseHandler.load())
            handler(purchase);
        else
            eng::logWarning("bridge", "no store to ask; %s declined", purchase.order.c_str());
        // True says the method exists, not that anything was paid: a declined purchase returns it
        // as well.
        return true;
    }
    if (isAd(cls, method, signature)) {
        // No advertising network on the desktop: the request is only noted.
        eng::logDebug("bridge", "ads: %s(%s)", method.c_str(), args.empty() ? "" : args[0].text.c_str());
        // MORE asks for the app wall: say where it leads rather than leave the press unanswered.
        if (method == "PlayAd" && !args.empty() && args[0].text == "AppWall")
            if (AppWallHandler handler = g_appWallHandler.load())
                handler();
        return true;
    }
    // The desktop program ends by itself once the main loop has: there is no activity to close.
    if (is(cls, method, signature, jniUtil::kExitClass, jniUtil::kExitMethod, jniUtil::kExitSignature))
        return true;
    return false;
}

bool DesktopJavaSide::callStaticString(const std::string& cls, const std::string& method,
                                       const std::string& signature, std::string& result) {
    if (!is(cls, method, signature, jniUtil::kDeviceClass, jniUtil::kDeviceMethod, jniUtil::kDeviceSignature))
        return false;
    result = DeviceIdentity::get();
    return true;
}

std::shared_ptr<JavaSide> JavaSide::acquire() {
    std::lock_guard<std::mutex> lock(g_sideMutex);
    // Tested on every call, since install() with null empties the pointer again. The lock covers
    // test and creation, so simultaneous first callers share one object.
    if (!g_desktopJavaSide)
        g_desktopJavaSide = std::make_shared<DesktopJavaSide>();
    return g_desktopJavaSide;
}

void JavaSide::install(std::shared_ptr<JavaSide> side) {
    std::lock_guard<std::mutex> lock(g_sideMutex);
    // The replaced side may be destroyed here with the mutex held, so its destructor must not call
    // acquire() or install().
    g_desktopJavaSide = std::move(side);
}
