#pragma once
// The purchase confirmation dialog the HUD and the gift props open, until the shared purchase
// dialog is in: same layout, same fields, confirm tells the delegate, close and back key do not.
#include <string>

#include "ui/CommonLayer.h"

class HudPayDialog;
class ZqGameButton;

class HudPayDialogDelegate {
public:
    virtual ~HudPayDialogDelegate() = default;
    virtual void confirmPayBtnClick(HudPayDialog* dialog) = 0;
};

class HudPayDialog : public CommonLayer {
public:
    static HudPayDialog* createLayer(std::string title, std::string message, std::string image, std::string button,
                                     bool showPrice, int price);
    bool init() override;
    void PayCallBack();
    void CloseCallBack();

    std::string m_title;
    std::string m_message;
    bool m_showPrice = false;
    std::string m_image;
    std::string m_buttonText;
    int m_price = 0;
    HudPayDialogDelegate* m_delegate = nullptr;
    ZqGameButton* m_confirmButton = nullptr; ///< child of the panel
    ZqGameButton* m_closeButton = nullptr;

    HudPayDialog() = default;
};
