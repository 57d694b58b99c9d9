// The functions the Java side calls back (class com.zq.game.utils.JavaCallJni). They may run on
// any Java thread: each one only queues its effect for the game thread.
#include <jni.h>

#include <cstdlib>

#include "JniHelper.h"
#include "platform/BridgeUtils.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_zq_game_utils_JavaCallJni_getResultAfterPay(JNIEnv* env, jclass,
                                                                            jstring order, jint coins,
                                                                            jint item, jint price) {
    char* id = jstringTostring(env, order);
    BridgeUtils::getInstance()->reportPaid(id ? id : "", coins, item, price);
    std::free(id);
}

JNIEXPORT void JNICALL Java_com_zq_game_utils_JavaCallJni_handleOnWindowFocusChanged(JNIEnv*, jclass,
                                                                                     jboolean hasFocus) {
    BridgeUtils::getInstance()->onWindowFocusChanged(hasFocus == JNI_TRUE);
}

JNIEXPORT jstring JNICALL Java_com_zq_game_utils_JavaCallJni_getGameChannel(JNIEnv* env, jclass) {
    return env->NewStringUTF("");
}

JNIEXPORT void JNICALL Java_com_zq_game_utils_JavaCallJni_LoginOwnServer(JNIEnv* env, jclass, jstring a,
                                                                         jstring b, jstring c, jstring d) {
    // There is no own login server: the values are read and dropped.
    for (jstring s : {a, b, c, d})
        std::free(jstringTostring(env, s));
}

JNIEXPORT void JNICALL Java_com_zq_game_utils_JavaCallJni_CancelUpdateVersion(JNIEnv*, jclass) {
    BridgeUtils::getInstance()->cancelUpdateVersion();
}

} // extern "C"
