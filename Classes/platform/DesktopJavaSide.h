#pragma once
// The Java side as the desktop has it: payments go to the test store, the device number is the
// identifier kept in the writable directory, advertisements are only logged.
#include "platform/JavaSide.h"

class DesktopJavaSide : public JavaSide {
public:
    bool hasStaticMethod(const std::string& cls, const std::string& method,
                         const std::string& signature) override;
    bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                        const std::vector<JavaArg>& args) override;
    bool callStaticString(const std::string& cls, const std::string& method, const std::string& signature,
                          std::string& result) override;
};
