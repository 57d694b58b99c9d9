#pragma once
// The game's message box: optional title, a message, a row of buttons and a close button. A button
// press reports its index to the delegate and closes the box; closing otherwise tells nobody.
#include <string>
#include <vector>

#include "ui/CommonLayer.h"

class CommonDialog;
class ZqGameButton;

class CommonDialogDelegate {
public:
    virtual ~CommonDialogDelegate() = default;
    virtual void clickedButtonAtIndex(CommonDialog* dialog, int index) = 0;
};

class CommonDialog : public CommonLayer {
public:
    static CommonDialog* create(const std::string& title, const std::string& message,
                                const std::vector<std::string>& buttons, CommonDialogDelegate* delegate);
    ~CommonDialog() override;
    bool init() override;

    void close() override;
    virtual std::string getBtnText(int i);
    void setCloseBtnVisible(bool visible);
    void buttonClick(int tag);
    void Close_CallBack();

    /// Where button i of n, each bw wide, sits on a panel pw wide: a row centred with gaps of 40.
    static float buttonX(float pw, float bw, int n, int i);

    std::string m_title;
    std::string m_message;
    std::vector<std::string> m_buttonTexts;
    CommonDialogDelegate* m_dialogDelegate = nullptr;

private:
    CommonDialog() = default;
    /// The title (the "notice" art when there is none) and the message.
    void buildTexts(eng::Node* panel);
    void buildButtons(eng::Node* panel);
    // create() builds it through createAutoreleased, with the init overload below.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    bool init(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              CommonDialogDelegate* delegate);
    eng::EventListener* m_dialogListener = nullptr;
    ZqGameButton* m_closeButton = nullptr;
};
