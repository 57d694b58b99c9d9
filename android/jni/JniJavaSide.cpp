/*
 * Finds the Java method by name on every call, makes the call and deletes the local references it
 * took. The returned bool tells whether the method was found: an exception thrown by the method
 * itself is logged and cleared, and the call still returns true.
 */
#include "JniJavaSide.h"

#include "JniHelper.h"

bool JniJavaSide::hasStaticMethod(const std::string& cls, const std::string& method,
                                  const std::string& signature) {
    JniHelper::StaticMethod m;
    if (!JniHelper::getStaticMethodInfo(m, cls.c_str(), method.c_str(), signature.c_str()))
        return false;
    // The lookup hands over a local reference, which on an attached native thread would otherwise
    // stay until the thread detaches.
    m.env->DeleteLocalRef(m.cls);
    return true;
}

bool JniJavaSide::callStaticVoid(const std::string& cls, const std::string& method,
                                 const std::string& signature, const std::vector<JavaArg>& args) {
    JniHelper::StaticMethod m;
    if (!JniHelper::getStaticMethodInfo(m, cls.c_str(), method.c_str(), signature.c_str()))
        return false;
    std::vector<jvalue> values(args.size());
    // Kept apart from values so the string references can be deleted after the call.
    std::vector<jstring> strings;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].isString) {
            jstring s = stoJstring(m.env, args[i].text.c_str());
            strings.push_back(s);
            values[i].l = s;
        } else {
            values[i].i = args[i].number;
        }
    }
    m.env->CallStaticVoidMethodA(m.cls, m.id, values.data());
    JniHelper::clearException(m.env, method.c_str());
    for (jstring s : strings)
        if (s)
            m.env->DeleteLocalRef(s);
    m.env->DeleteLocalRef(m.cls);
    return true;
}

bool JniJavaSide::callStaticString(const std::string& cls, const std::string& method,
                                   const std::string& signature, std::string& result) {
    JniHelper::StaticMethod m;
    if (!JniHelper::getStaticMethodInfo(m, cls.c_str(), method.c_str(), signature.c_str()))
        return false;
    // No arguments are passed, so the signature must take none.
    auto value = static_cast<jstring>(m.env->CallStaticObjectMethod(m.cls, m.id));
    // After an exception the value is not usable; null turns into an empty result below.
    if (JniHelper::clearException(m.env, method.c_str()))
        value = nullptr;
    result = jstringToStd(m.env, value);
    if (value)
        m.env->DeleteLocalRef(value);
    m.env->DeleteLocalRef(m.cls);
    return true;
}
