/*
 * Each call acquires the Java side, looks up the static method by class, name and exact signature,
 * and only then invokes it. A failed lookup ends the call with false or an empty string before
 * anything reaches Java.
 */
#include "platform/jniUtil.h"

#include "engine/base/Log.h"
#include "platform/JavaSide.h"

namespace {
bool lookUp(JavaSide& side, const char* cls, const char* method, const char* signature) {
    const bool found = side.hasStaticMethod(cls, method, signature);
    eng::logDebug("bridge", found ? "jni:此函数存在" : "jni:此函数不存在");
    return found;
}
} // namespace

bool jniUtil::MIPay(int price, int item, int coins, const char* order, const char* productCode,
                    const char* description) {
    std::shared_ptr<JavaSide> side = JavaSide::acquire();
    if (!lookUp(*side, kPayClass, kPayMethod, kPaySignature))
        return false;
    // Null texts go over as empty strings, so the list keeps the three ints and three strings that
    // kPaySignature declares. The result is the call's own, so a method that was found can still
    // give false.
    return side->callStaticVoid(kPayClass, kPayMethod, kPaySignature,
                                {JavaArg::of(price), JavaArg::of(item), JavaArg::of(coins),
                                 JavaArg::of(order ? order : ""), JavaArg::of(productCode ? productCode : ""),
                                 JavaArg::of(description ? description : "")});
}

bool jniUtil::CallJavaAd(const char* method, const char* argument) {
    if (!method)
        return false;
    std::shared_ptr<JavaSide> side = JavaSide::acquire();
    // Presence, not content, picks the form: null selects "()V" with an empty list, "" the
    // one-string form with one argument. The signature and the list built below must agree.
    const char* signature = argument ? "(Ljava/lang/String;)V" : "()V";
    eng::logDebug("bridge", "jni: %s", method);
    if (!lookUp(*side, kAdClass, method, signature))
        return false;
    std::vector<JavaArg> args;
    if (argument)
        args.push_back(JavaArg::of(argument));
    return side->callStaticVoid(kAdClass, method, signature, args);
}

std::string jniUtil::androidGetUniqueStr() {
    std::shared_ptr<JavaSide> side = JavaSide::acquire();
    std::string result;
    if (!lookUp(*side, kDeviceClass, kDeviceMethod, kDeviceSignature))
        return result;
    // A failed call ends like a missing method, with an empty text, whatever was put into the
    // result.
    if (!side->callStaticString(kDeviceClass, kDeviceMethod, kDeviceSignature, result))
        result.clear();
    return result;
}

bool jniUtil::finishGame() {
    std::shared_ptr<JavaSide> side = JavaSide::acquire();
    if (!lookUp(*side, kExitClass, kExitMethod, kExitSignature))
        return false;
    return side->callStaticVoid(kExitClass, kExitMethod, kExitSignature, {});
}
