#pragma once
// The desktop's stand-in for the phone's payment service: every purchase opens a confirmation
// that says plainly it is a test and charges nothing; Approve reports the purchase as paid,
// Decline reports nothing (as a cancelled payment on a phone).
#include <string>

#include "platform/DesktopJavaSide.h"
#include "ui/CommonLayer.h"
#include "ui/LayerOrder.h"

enum class TestStoreMode { Ask, Approve, Decline };

class TestStoreLayer : public CommonLayer {
public:
    /// The environment variable that picks the mode: "ask", "approve" or "decline".
    static constexpr const char* kModeVariable = "REEFSHOT_TEST_STORE";
    static constexpr int kTag = layerorder::kTestStoreTag;

    /// Without the variable: a window asks; an autoplay run approves (its robot player buys what it
    /// chooses); any other headless run declines, as nobody is there to answer.
    static TestStoreMode parseMode(const char* variable, bool headless, bool autoplay);
    static TestStoreMode mode();
    static void setMode(TestStoreMode mode);
    /// What the launch says the mode comes from, handed in at start: the variable's value (empty:
    /// unset) and whether the run is headless or autoplay.
    static void setLaunchDefaults(const std::string& variable, bool headless, bool autoplay);
    /// The next mode() reads the launch defaults again.
    static void resetMode();
    /// Answers a purchase by the mode: report it, drop it, or open the dialog on the running scene.
    static void handle(const TestPurchase& purchase);

    static TestStoreLayer* create(const TestPurchase& purchase);
    bool init() override;

    void ApproveCallBack();
    void DeclineCallBack();
    /// Closed without an answer (the back key, a scene change): that is a decline too.
    void onExit() override;
    const TestPurchase& getPurchase() const { return m_purchase; }

private:
    TestStoreLayer() = default;
    /// What is bought, for how much, and the order it belongs to.
    void buildTexts(eng::Node* panel);
    void buildChoices(eng::Node* panel);
    // create() builds it through createAutoreleased, with the init overload below.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    bool init(const TestPurchase& purchase);
    TestPurchase m_purchase;
    bool m_answered = false;
};
