/*
 * Carries out JavaSide's calls without keeping state: the class, method and JNI signature are
 * looked up afresh each time, and false means that lookup failed.
 */
#pragma once
// The game's static Java calls through the Java VM.
#include "platform/JavaSide.h"

class JniJavaSide : public JavaSide {
public:
    bool hasStaticMethod(const std::string& cls, const std::string& method,
                         const std::string& signature) override;
    bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                        const std::vector<JavaArg>& args) override;
    bool callStaticString(const std::string& cls, const std::string& method, const std::string& signature,
                          std::string& result) override;
};
