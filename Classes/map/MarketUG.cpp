#include "Classes/map/MarketUG.h"

MarketUG::MarketUG(bool bannerLayout) : Market(bannerLayout) { setName("MarketUG"); }

const char* MarketUG::getTitle() const { return "Underground shop"; }
