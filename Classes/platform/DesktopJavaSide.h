#pragma once
// The Java side as the desktop has it: payments go to the test store, the device number is the
// identifier kept in the writable directory, advertisements are only logged.
#include <string>

#include "platform/JavaSide.h"

/// What the game asked the payment service for.
struct TestPurchase {
    int price = 0;
    int item = 0;
    int coins = 0;
    std::string order;
    std::string productCode;
    std::string name;
};

class DesktopJavaSide : public JavaSide {
public:
    /// Who answers a purchase: the UI's test store installs itself at launch, so this floor never
    /// reaches up to it. Without one a purchase is declined with a log line.
    using PurchaseHandler = void (*)(const TestPurchase&);
    static void setPurchaseHandler(PurchaseHandler handler);
    /// What a press of MORE (the phone's app wall) does here: the UI installs a short notice.
    using AppWallHandler = void (*)();
    static void setAppWallHandler(AppWallHandler handler);

    bool hasStaticMethod(const std::string& cls, const std::string& method,
                         const std::string& signature) override;
    bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                        const std::vector<JavaArg>& args) override;
    bool callStaticString(const std::string& cls, const std::string& method, const std::string& signature,
                          std::string& result) override;
};
