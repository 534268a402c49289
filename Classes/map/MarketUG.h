// The underground coin shop, reached from the stage-4 screen: bombs, poison,
// kooli and a shield, on one page, with its own artwork and discount
// setting. Browsing, the bag view, the help popup, the bag-full and
// sold-out rules, keys and reports are the coin shop's.
#pragma once

#include "Classes/map/Market.h"

class MarketUG : public Market {
public:
    static constexpr int BOMB_LIMIT = 4;
    static constexpr int POISON_LIMIT = 4;
    static constexpr int KOOLI_LIMIT = 5;
    static constexpr int SHIELD_VALUE = 100;
    static constexpr int TEXT_SHIELD_NAME = 75;
    static constexpr int TEXT_SHIELD_DESCRIPTION = 76;

    explicit MarketUG(bool compact);

    void build() override;
    void createItems() override;
    /// The shield goes to the equipment (no bag place); the rest as the
    /// coin shop buys.
    void buyItem(MarketItem* card) override;
    /// The coin shop's check, then the shield card while a shield is owned.
    void checkSoldOut() override;

    /// Any saved equipment record of this kind.
    static bool haveEquipmnent(int kind);
    /// Appends "kind,value" to the saved equipment.
    static void addEquipment(int kind, int value);
};
