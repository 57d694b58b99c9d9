#pragma once
// Our small JNI helper: the Java VM, a JNI environment for the calling thread (attaching it when
// needed), static method lookup that swallows Java's lookup errors, and the string conversions.
#include <jni.h>

#include <string>

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    /// The environment of the calling thread; null without a VM or when attaching fails.
    static JNIEnv* getEnv();

    /// A static method and its class (a local reference the caller deletes); false, with no
    /// pending Java exception, when the class or the method is missing.
    struct StaticMethod {
        JNIEnv* env = nullptr;
        jclass cls = nullptr;
        jmethodID id = nullptr;
    };
    static bool getStaticMethodInfo(StaticMethod& out, const char* cls, const char* method,
                                    const char* signature);

    /// Clears and logs a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env, const char* during);
};

/// The UTF-8 bytes of a Java string in a new NUL-terminated buffer the caller frees (free());
/// null for a null or empty string.
char* jstringTostring(JNIEnv* env, jstring text);
/// A new java.lang.String from UTF-8 bytes (a local reference); null when it cannot be made.
jstring stoJstring(JNIEnv* env, const char* text);
/// jstringTostring into a std::string (empty for null).
std::string jstringToStd(JNIEnv* env, jstring text);
