#pragma once
// The game's button: a control button with a nine-patch background and an optional label. A touch
// is accepted only inside the button, while it is enabled and it and every ancestor are visible, so
// a button on a hidden panel never fires.
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/NinePatchSprite.h"

class ZqGameButton : public eng::ControlButton {
public:
    /// Background only, no label; auto-released.
    static ZqGameButton* create(eng::NinePatchSprite* background);
    /// Label centred on the background; auto-released.
    static ZqGameButton* create(eng::Node* label, eng::NinePatchSprite* background);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    ZqGameButton() = default;
};
