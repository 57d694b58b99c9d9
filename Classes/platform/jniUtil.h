#pragma once
// The game's calls into static Java methods, by the class paths, names and signatures the Java
// side exports. A missing method is logged and skipped: the game goes on as if nothing was asked.
#include <string>

class jniUtil {
public:
    static constexpr const char* kPayClass = "com/zq/game/utils/JniCallJava";
    static constexpr const char* kPayMethod = "MIPay";
    static constexpr const char* kPaySignature =
        "(IIILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    static constexpr const char* kDeviceClass = "com/zq/game/utils/JniUtils";
    static constexpr const char* kDeviceMethod = "androidGetHardwareNum";
    static constexpr const char* kDeviceSignature = "()Ljava/lang/String;";
    /// The advertising class, in the package of the application's main activity.
    static constexpr const char* kAdClass = "com/zq/game/AdManager";
    /// Closes the activity when the player leaves the game.
    static constexpr const char* kExitClass = "com/zq/game/utils/GameExit";
    static constexpr const char* kExitMethod = "finishGame";
    static constexpr const char* kExitSignature = "()V";

    /// Hands a purchase to the Java side's payment service; false when "MIPay" is missing.
    static bool MIPay(int price, int item, int coins, const char* order, const char* productCode,
                      const char* description);
    /// "CacheAd", "ShowBannerView", "HideBannerView" without argument; "PlayAd" with one (an empty
    /// text still selects the one-string form). Nothing for a null method.
    static bool CallJavaAd(const char* method, const char* argument);
    /// The device number from the Java side; empty when the method is missing.
    static std::string androidGetUniqueStr();
    /// Asks the Java side to finish the activity; false when "finishGame" is missing.
    static bool finishGame();
};
