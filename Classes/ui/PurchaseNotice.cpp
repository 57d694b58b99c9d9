/*
 * Turns a successful payment event into a short text that floats over the running scene for two
 * seconds. attach() connects the single instance to the message handler; from then on an event
 * passes through didGetHttpData(), paidText() and show(). A decline takes another path: the test
 * store calls show() with declinedText() itself. No pointer to the shown plate is kept, as the
 * next show() finds it by its tag.
 */
#include "ui/PurchaseNotice.h"

#include "data/LocalText.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "ui/LayerOrder.h"
#include "ui/ProductCatalog.h"

PurchaseNotice* PurchaseNotice::getInstance() {
    static PurchaseNotice* instance = new PurchaseNotice();
    return instance;
}

void PurchaseNotice::attach() {
    // Purchase requests call this again and again; the flag lets connect() run just once.
    if (m_attached)
        return;
    m_attached = true;
    CommonMsgHandler::sharedMsgHandler()->connect(this, &PurchaseNotice::didGetHttpData);
}

std::string PurchaseNotice::paidText(int type, int coins) {
    // Coin packs show the figure: type 3 with 4000 coins starts with "+4000". Other types need a
    // named catalogue row, else the bare done text is used.
    if (type <= 9)
        return "+" + std::to_string(coins) + localText("coin");
    Product product;
    if (!ProductCatalog::getInstance()->find(type, product) || product.name.empty())
        return localText("purchase_done");
    return product.name + " " + localText("purchase_done");
}

std::string PurchaseNotice::declinedText() { return localText("purchase_declined"); }

eng::Node* PurchaseNotice::show(const std::string& text) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    if (eng::Node* old = scene->getChildByTag(kTag))
        old->removeFromParentAndCleanup(true);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Label* label = eng::Label::createWithSystemFont(text, "", 30);
    label->setColor(eng::Color3B(255, 236, 120));
    label->enableOutline(eng::Color4B(20, 30, 60, 255), 3);
    const eng::Size ls = label->getContentSize();
    // A dark plate under the line: it is read over bright fish and dialogs alike.
    eng::ColorLayer* plate =
        eng::ColorLayer::create(eng::Color4B(0, 0, 0, 150), ls.width + 40, ls.height + 16);
    plate->setIgnoreAnchorPointForPosition(false);
    plate->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    plate->setPosition(win.width / 2, win.height * 0.4f);
    label->setPosition((ls.width + 40) / 2, (ls.height + 16) / 2);
    plate->addChild(label);
    plate->setName("purchase notice");
    // The plate's black and translucency are its own: the line on it stays bright and whole.
    plate->setCascadeColorEnabled(false);
    plate->setCascadeOpacityEnabled(false);
    // With cascading off, the plate's fade does not reach the label, so it runs its own with the
    // same 1.4 + 0.6 second timing.
    label->runAction(eng::Sequence::create(eng::DelayTime::create(1.4f), eng::FadeOut::create(0.6f)));
    // Above the dialogs and the test store: it is the answer to what was pressed.
    scene->addChild(plate, layerorder::kNoticeZ, kTag);
    plate->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.4f),
        eng::Spawn::create(eng::MoveBy::create(0.6f, eng::Vec2(0, 30)), eng::FadeOut::create(0.6f)),
        eng::RemoveSelf::create()));
    return plate;
}

void PurchaseNotice::didGetHttpData(BaseHttpObject* event) {
    // In a payment event, index carries the product type and amount the coins.
    if (!event || event->code != BaseHttpObject::CODE_PAY_SUCCESS || event->status != 0)
        return;
    show(paidText(event->index, event->amount));
}
