#pragma once
// A modal popup with a message and one confirm button; confirming tells the delegate, the back key
// closes it quietly. Announces claimed login rewards and completed daily tasks.
#include <string>

#include "ui/CommonLayer.h"
#include "ui/CongratulationsLayerDelegate.h"

class ZqGameButton;

class CongratulationsLayer : public CommonLayer {
public:
    static CongratulationsLayer* create(std::string message);
    bool init() override;

    void setDelegate(CongratulationsLayerDelegate* d) { m_delegate = d; }
    const std::string& getMessage() const { return m_message; }
    ZqGameButton* getConfirmButton() const { return m_confirm; }

    void buttonClick();

    CongratulationsLayer() = default;

private:
    // create() builds it through createAutoreleased, with the init overload below.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    bool init(std::string message);

    std::string m_message;
    CongratulationsLayerDelegate* m_delegate = nullptr; // not owned
    ZqGameButton* m_confirm = nullptr;
};
