// The underground coin shop, opened from the stage-4 screen; reports the
// same `MarketEvent` codes as the coin shop.
#pragma once

#include "Classes/map/Market.h"

class MarketUG : public Market {
public:
    explicit MarketUG(bool bannerLayout);

protected:
    const char* getTitle() const override;
};
