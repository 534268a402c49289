// The coin shop. `build` (virtual) lays the shop out after the
// application has installed its callback; the shop reports `MarketEvent`
// codes.
#pragma once

#include "framework/scene/StageGame.h"

class Market : public StageGame {
public:
    static constexpr float CLOSE_X = 480;
    static constexpr float CLOSE_Y = 100;

    /// `bannerLayout` leaves room for a banner advertisement.
    explicit Market(bool bannerLayout);

    /// Lays the shop out. Overrides call the base first.
    virtual void build();

    bool isBannerLayout() const { return bannerLayout_; }

    /// Back reports CLOSE.
    void onKeyDown(int keyCode) override;

protected:
    /// The heading of the shop.
    virtual const char* getTitle() const;

    bool bannerLayout_;
};
