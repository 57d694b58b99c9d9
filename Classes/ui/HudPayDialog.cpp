/*
 * Shows an offer with a confirm and a close button and passes a confirmation to the delegate.
 * createLayer fills the fields before it calls init, because init builds the panel from them. The
 * caller sets m_delegate afterwards; while it is null, confirming just closes the dialog.
 */
#include "ui/HudPayDialog.h"

#include "ui/GameButtons.h"
#include "ui/GamePropGive.h"

HudPayDialog* HudPayDialog::createLayer(std::string title, std::string message, std::string image,
                                        std::string button, bool showPrice, int price)
{
    auto* layer = new HudPayDialog();
    layer->m_title = std::move(title);
    layer->m_message = std::move(message);
    layer->m_showPrice = showPrice;
    layer->m_image = std::move(image);
    layer->m_buttonText = std::move(button);
    layer->m_price = price;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The caller gets no reference of its own, so it has to add the dialog to a parent or retain
    // it.
    layer->autorelease();
    return layer;
}

bool HudPayDialog::init()
{
    if (!CommonLayer::init())
        return false;
    eng::Node* panel = GamePropGive::buildOfferPanel(this, m_title, m_message, m_image, m_buttonText, true,
                                                     [this] { PayCallBack(); }, &m_confirmButton);
    // Without a button from the image the dialog still opens, and m_closeButton stays null.
    if (ZqGameButton* close = gamebuttons::fromFile("guanbi_01.png", [this] { CloseCallBack(); })) {
        const eng::Size ps = panel->getContentSize();
        close->setPosition(ps.width - 15, ps.height - 15);
        panel->addChild(close, 10);
        m_closeButton = close;
    }
    return true;
}

void HudPayDialog::PayCallBack()
{
    retain(); // the delegate may touch the scene's children; this must outlive the call
    // The delegate is told before the removal, so it can still read the dialog's fields, such as
    // m_price.
    if (m_delegate)
        m_delegate->confirmPayBtnClick(this);
    removeFromParentAndCleanup(true);
    release();
}

void HudPayDialog::CloseCallBack() { removeFromParentAndCleanup(true); }
