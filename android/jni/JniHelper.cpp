/*
 * Keeps the process's Java VM pointer and derives from it a JNI environment for whichever thread
 * asks. The method lookup fetches that environment itself, while the string conversions work on
 * one passed in. setJavaVM has to run first, since getEnv returns null until then. Lookups and
 * conversions clear any Java exception they cause and report failure through their result, because
 * most JNI functions must not be called while an exception is pending.
 */
#include "JniHelper.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace {
// Atomic because one thread stores the pointer while others may be reading it.
std::atomic<JavaVM*> g_vm{nullptr};
}

void JniHelper::setJavaVM(JavaVM* vm) { g_vm = vm; }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm;
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK)
        return env;
    // A native thread the VM does not know yet is attached here; its later calls take the JNI_OK
    // path above.
    if (state == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
        return env;
    eng::logWarning("bridge", "jni: cannot get an environment for this thread");
    return nullptr;
}

bool JniHelper::clearException(JNIEnv* env, const char* during) {
    if (!env || !env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    eng::logWarning("bridge", "jni: a Java exception was raised during %s and cleared", during);
    return true;
}

bool JniHelper::getStaticMethodInfo(StaticMethod& out, const char* cls, const char* method,
                                    const char* signature) {
    // Reset first, so a failed lookup never leaves an earlier call's class or id in out.
    out = StaticMethod{};
    JNIEnv* env = getEnv();
    if (!env || !cls || !method || !signature)
        return false;
    jclass found = env->FindClass(cls);
    if (!found) {
        env->ExceptionClear(); // ClassNotFound: the game goes on without the method
        return false;
    }
    jmethodID id = env->GetStaticMethodID(found, method, signature);
    if (!id) {
        env->ExceptionClear(); // NoSuchMethodError
        env->DeleteLocalRef(found);
        return false;
    }
    out = StaticMethod{env, found, id};
    return true;
}

char* jstringTostring(JNIEnv* env, jstring text) {
    if (!env || !text)
        return nullptr;
    // The bytes as String.getBytes("utf-8") gives them, not JNI's modified UTF-8.
    jclass stringClass = env->FindClass("java/lang/String");
    // The two encodings differ beyond the basic plane: U+1F600 gives four bytes here but six in
    // modified UTF-8.
    jmethodID getBytes =
        stringClass ? env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B") : nullptr;
    char* result = nullptr;
    if (getBytes) {
        jstring charset = env->NewStringUTF("utf-8");
        auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
        if (!JniHelper::clearException(env, "getBytes") && bytes) {
            const jsize n = env->GetArrayLength(bytes);
            if (n > 0) {
                // One byte more than the array holds: five bytes of text need six, with the
                // terminator at result[5].
                result = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
                if (result) {
                    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(result));
                    result[n] = '\0';
                }
            }
        }
        if (bytes)
            env->DeleteLocalRef(bytes);
        env->DeleteLocalRef(charset);
    }
    // Catches what a failed FindClass or GetMethodID left pending, since the check above runs only
    // once getBytes was found.
    JniHelper::clearException(env, "a string conversion");
    if (stringClass)
        env->DeleteLocalRef(stringClass);
    return result;
}

jstring stoJstring(JNIEnv* env, const char* text) {
    if (!env)
        return nullptr;
    if (!text)
        text = "";
    jclass stringClass = env->FindClass("java/lang/String");
    // The constructor decodes the bytes by the named charset; NewStringUTF would read text as
    // modified UTF-8.
    jmethodID ctor =
        stringClass ? env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V") : nullptr;
    jstring result = nullptr;
    if (ctor) {
        const jsize n = static_cast<jsize>(std::strlen(text));
        jbyteArray bytes = env->NewByteArray(n);
        if (bytes) {
            env->SetByteArrayRegion(bytes, 0, n, reinterpret_cast<const jbyte*>(text));
            jstring charset = env->NewStringUTF("utf-8");
            result = static_cast<jstring>(env->NewObject(stringClass, ctor, bytes, charset));
            env->DeleteLocalRef(charset);
            env->DeleteLocalRef(bytes);
        }
    }
    // Covers a failed lookup, array or constructor alike, so the caller never gets a string
    // together with a pending exception.
    if (JniHelper::clearException(env, "a string conversion"))
        result = nullptr;
    if (stringClass)
        env->DeleteLocalRef(stringClass);
    return result;
}

std::string jstringToStd(JNIEnv* env, jstring text) {
    char* c = jstringTostring(env, text);
    std::string s = c ? c : "";
    // Freeing null does nothing, so the empty case needs no branch.
    std::free(c);
    return s;
}
