#pragma once
// A short line over the running scene after a purchase ("+4000 coins", "Reef Bomb bought!",
// "Purchase declined"), so that paying never changes the figures silently. It listens to the
// payment events itself and leaves crediting and granting to their owners.
#include <string>

#include "platform/CommonMsgHandler.h"
#include "ui/LayerOrder.h"

namespace eng {
class Node;
}

class PurchaseNotice : public MsgReceiver {
public:
    static constexpr int kTag = layerorder::kNoticeTag;

    static PurchaseNotice* getInstance();
    /// Starts listening to the payment events; called with every purchase request. Game thread.
    void attach();

    /// The line a paid purchase of `type` with `coins` gets.
    static std::string paidText(int type, int coins);
    static std::string declinedText();
    /// Shows `text` in the middle of the running scene, replacing a line still showing; null when
    /// there is no scene.
    static eng::Node* show(const std::string& text);

    void didGetHttpData(BaseHttpObject* event);

private:
    PurchaseNotice() = default;
    bool m_attached = false;
};
