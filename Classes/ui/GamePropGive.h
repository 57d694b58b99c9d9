#pragma once
// The free gift dialog: the purchase dialog's panel with a single button and no close button; the
// back key closes it through the scene's layer stack.
#include <functional>
#include <string>

#include "ui/CommonLayer.h"
#include "ui/PropLayerDelegate.h"

namespace eng {
class Label;
class Node;
} // namespace eng
class ZqGameButton;

class GamePropGive : public CommonLayer {
public:
    static GamePropGive* createLayer(std::string title, std::string message, std::string image,
                                     std::string button, bool flag, int number);
    bool init() override;
    void PayCallBack();

    /// The offer panel shared with the purchase dialog, built on `parent`: dimmer, framed panel with
    /// turning glow and title, message, picture and one button running `onPress`. Returns the panel.
    static eng::Node* buildOfferPanel(eng::Node* parent, const std::string& title, const std::string& message,
                                      const std::string& image, const std::string& buttonText,
                                      bool outlinedButtonText, std::function<void()> onPress,
                                      ZqGameButton** buttonOut = nullptr);

    /// The dim on `parent` and the empty 540x340 offer panel centred on it (a bare node when the
    /// art is missing, so texts and buttons stay usable). Returns the panel.
    static eng::Node* addOfferPanel(eng::Node* parent);
    /// The plate over the top edge of an offer panel, with its turning glow and `title` on it.
    static void addTitlePlate(eng::Node* panel, const std::string& title);

    /// Shrinks `node` (never grows it) so that it is at most `width` wide: long titles stay on
    /// their plate.
    static void fitWidth(eng::Node* node, float width);
    /// Wraps `label` at `width` in a box `height` tall; a text taller than the box is shrunk to it.
    static void fitBox(eng::Label* label, float width, float height);

    std::string m_title;
    std::string m_message;
    bool m_flag = false;
    std::string m_image;
    int m_number = 0;
    std::string m_buttonText;
    PropLayerDelegate* m_delegate = nullptr;
    ZqGameButton* m_button = nullptr; ///< child of the panel

    GamePropGive() = default;

private:
    // create() builds it through createAutoreleased, with the init overload below.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    bool init(std::string title, std::string message, std::string image, std::string button, bool flag,
              int number);
};
