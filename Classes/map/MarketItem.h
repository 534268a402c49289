// One card of the coin shops: the item's picture, its price, a buy button
// and a "?" area that asks for the item's description. The card reports
// (1, id) when buy is pressed and (2, id) when the description is asked;
// the shop decides what follows.
#pragma once

#include <string>

#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class MarketItem : public NodeCB {
public:
    static constexpr int CODE_BUY = 1;
    static constexpr int CODE_HELP = 2;
    /// Item id of the underground shop's shield card.
    static constexpr int SHIELD_CARD = 100;
    static constexpr float WIDTH = 190;
    static constexpr float HEIGHT = 240;
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr int TEXT_BUY = 39;

    /// Icons and texts from the item's record data. Autoreleased.
    static MarketItem* create(int id, int price);
    /// Icons and texts given (the shield card). Autoreleased.
    static MarketItem* create(int id, int price, const std::string& icon, const std::string& bigIcon,
                              const std::string& name, const std::string& description);

    /// Lowers the price by `percent` (0 changes nothing) and shows the
    /// discount strip; a second call lowers it again.
    void setDiscount(int percent);
    /// Hides the buy button and shows the sold-out picture (once).
    void setSoldOut();
    void setPage(int page) { page_ = page; }
    /// Buy button enabled exactly when the price is at most `coins`.
    void refresh(int coins);

    int getID() const { return id_; }
    int getPrice() const { return price_; }
    int getPage() const { return page_; }
    int getDiscount() const { return discount_; }
    const std::string& getIcon() const { return icon_; }
    const std::string& getIconBig() const { return iconBig_; }
    const std::string& getItemName() const { return name_; }
    /// (`getDescription` is the node's own class name.)
    const std::string& getItemDescription() const { return description_; }
    engine::ui::Button* getBuyButton() const { return buyButton_; }
    engine::Label* getBuyTitle() const { return buyTitle_; }
    engine::Label* getPriceLabel() const { return priceLabel_; }
    engine::Sprite* getPriceBackground() const { return priceBackground_; }
    /// The "?" label of the help area.
    engine::Label* getHelpLabel() const { return helpLabel_; }
    /// The discounted price label, or null.
    engine::Label* getDiscountLabel() const { return discountLabel_; }
    bool isSoldOut() const { return soldOut_ != nullptr; }
    engine::Node* getHelpArea() const { return helpArea_; }

private:
    MarketItem() = default;
    void init(int id, int price, const std::string& icon, const std::string& bigIcon, const std::string& name,
              const std::string& description);

    engine::Sprite* priceBackground_ = nullptr;
    engine::Label* priceLabel_ = nullptr;
    int page_ = -1;
    int id_ = 0;
    int price_ = 0;
    engine::ui::Button* buyButton_ = nullptr;
    std::string icon_;
    std::string name_;
    std::string iconBig_;
    std::string description_;
    engine::Label* buyTitle_ = nullptr;
    int discount_ = 0;
    engine::Label* helpLabel_ = nullptr;
    engine::Node* helpArea_ = nullptr;
    engine::Label* discountLabel_ = nullptr;
    engine::Sprite* soldOut_ = nullptr;
};
