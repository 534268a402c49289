// The coin shop: cards of consumable items page by page, bought with the
// saved coin balance straight into the bag. A kind is sold out once the bag
// holds its stock limit of it, and nothing is bought into a full bag. A bag
// button opens a read-only view of the bag; each card's "?" opens its
// description. The shop reports `MarketEvent` codes (param -1).
//
// `App` creates the shop, installs its callback and calls `build`. The four
// virtual steps (`build`, `createItems`, `buyItem`, `checkSoldOut`) are what
// the underground shop redefines; everything else is shared.
#pragma once

#include <map>
#include <vector>

#include "Classes/hero/PickableData.h"
#include "Classes/hero/Weapon.h"
#include "Classes/ui/Equipment.h"
#include "framework/scene/StageGame.h"

class Bag;
class CoinCounter;
class LayerBlock;
class MarketHelp;
class MarketItem;

namespace engine {
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class Market : public StageGame {
public:
    /// Cards stand this far apart on a page (points).
    static constexpr float CARD_SPACING = 200;
    static constexpr float DOT_SPACING = 38;
    static constexpr int BAG_CAPACITY = 16;

    /// `compact` leaves room for a banner at the bottom of the screen.
    explicit Market(bool compact);
    ~Market() override;

    /// Lays the screen out, creates the cards and shows page 0. Overrides
    /// do the whole layout themselves.
    virtual void build();
    /// Creates the items node and the cards.
    virtual void createItems();
    /// The purchase of a card whose buy button was pressed.
    virtual void buyItem(MarketItem* card);
    /// Marks cards sold out by the stock limits.
    virtual void checkSoldOut();

    void addItem(MarketItem* card, int page);
    void addItem(int id, int page, int price);
    void showItems(int page);
    void refreshItems();
    /// The bag holds 16 records or more.
    bool isItemFull();
    void animateItem(MarketItem* card);
    /// Appends the record "id,0,-1" to the saved bag.
    void addIvtItem(int id);
    void openItems();
    void showHelp(MarketItem* card);
    void closeItems();
    void hideHelp();
    void addDicsountLogo(int percent);
    void buildSmall();
    void createPagination();
    /// Removes the items node and releases every card.
    void clearItems();
    void updateIndicator() {}

    /// Any key closes an open bag view or help popup; else the back key
    /// reports CLOSE.
    void onKeyDown(int keyCode) override;
    /// Presses of this frame are forgotten first.
    void update(float dt) override;

    bool isCompact() const { return compact_; }
    int getDiscount() const { return discount_; }
    int getCurrentPage() const { return currentPage_; }
    int getPageCount() const { return pageCount_; }
    const std::vector<MarketItem*>& getCards() const { return cards_; }
    MarketItem* getCard(int id) const;
    const std::map<int, int>& getStockLimits() const { return stockLimits_; }
    engine::Node* getItemsNode() const { return itemsNode_; }
    engine::Node* getPageDots() const { return pageDots_; }
    engine::ui::Button* getNextButton() const { return nextButton_; }
    engine::ui::Button* getPreviousButton() const { return previousButton_; }
    engine::ui::Button* getBagButton() const { return bagButton_; }
    engine::ui::Button* getBackButton() const { return backButton_; }
    engine::Sprite* getBagFullPicture() const { return bagFull_; }
    Bag* getBagView() const { return bagView_; }
    MarketHelp* getHelp() const { return help_; }
    CoinCounter* getCoinCounter() const { return coinCounter_; }
    engine::Node* getDiscountLogo() const { return discountLogo_; }

    /// The percent applied to prices: the setting held to 0..100.
    static int clampDiscount(int percent);

protected:
    /// The panel, its roof strip and the logo, centred at `centre`.
    void buildPanel(const char* panel, const engine::Size& size, const engine::Vec2& centre, float shadowRise,
                    const char* roof, const char* logo);
    /// A press on a card's buy button: once per card and frame, and only
    /// while the balance covers the price.
    void onBuyPressed(MarketItem* card);
    /// The shop's own purchase into the bag.
    void buyIntoBag(MarketItem* card);
    /// Analytics event of a bought item id; null for none.
    static const char* purchaseEvent(int id);

    engine::Node* itemsNode_ = nullptr;
    std::map<int, int> stockLimits_;
    std::map<int, int> bagCounts_;
    std::vector<MarketItem*> cards_;
    int discount_ = 0;
    bool compact_;
    engine::Node* pageDots_ = nullptr;
    int pageCount_ = 0;
    int currentPage_ = 0;
    engine::ui::Button* nextButton_ = nullptr;
    engine::ui::Button* previousButton_ = nullptr;
    engine::Sprite* bagFull_ = nullptr;
    engine::ui::Button* bagButton_ = nullptr;
    engine::ui::Button* backButton_ = nullptr;
    LayerBlock* bagBackdrop_ = nullptr;
    Bag* bagView_ = nullptr;
    CoinCounter* coinCounter_ = nullptr;
    std::vector<Equipment> equipment_;
    std::vector<Weapon> weapons_;
    std::vector<PickableData> items_;
    MarketHelp* help_ = nullptr;
    engine::Node* discountLogo_ = nullptr;
    std::vector<MarketItem*> pressedThisFrame_;
};
