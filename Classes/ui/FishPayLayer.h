#pragma once
// The purchase confirmation dialog: title, message, product picture, its price (for the paid
// offers) and one confirm button.
// Confirming tells the delegate (which sends the purchase, or spends coins for the coin-priced
// offers) and closes the dialog; the close button and the back key close it telling nobody.
#include <string>

#include "ui/CommonLayer.h"
#include "ui/FishPayLayerDelegate.h"

class FishPayLayer : public CommonLayer {
public:
    /// Title, message, image file, button text, show-price flag, price in yuan. Null when the
    /// dialog cannot be built.
    static FishPayLayer* createLayer(std::string title, std::string message, std::string image,
                                     std::string buttonText, bool showPrice, int price);
    bool init() override;

    void PayCallBack();
    void CloseCallBack();

    /// Not owned; may be null (then confirming only closes).
    void setPayDelegate(FishPayLayerDelegate* d) { m_delegate = d; }
    FishPayLayerDelegate* getPayDelegate() const { return m_delegate; }

    const std::string& getTitle() const { return m_title; }
    const std::string& getMessage() const { return m_message; }
    bool getShowPrice() const { return m_showPrice; }
    const std::string& getImage() const { return m_image; }
    int getPrice() const { return m_price; }
    /// "Price: " (localized) and the price in yuan, as the dialog shows it when the price is shown.
    static std::string priceText(int price);

private:
    FishPayLayer() = default;
    /// The message, the picture and, when asked for, the price line between picture and button.
    void buildOffer(eng::Node* panel);
    void buildButtons(eng::Node* panel);
    // create() builds it through createAutoreleased, with the init overload below.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    bool init(std::string title, std::string message, std::string image, std::string buttonText,
              bool showPrice, int price);

    std::string m_title;
    std::string m_message;
    bool m_showPrice = false;
    std::string m_image;
    std::string m_buttonText;
    int m_price = 0; // shown under the picture when m_showPrice is set
    FishPayLayerDelegate* m_delegate = nullptr;
};
