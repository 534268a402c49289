// The diving kit as a pickable item. No map object makes it.
#pragma once

#include "Classes/hero/PickableItem.h"

class ItemDiveTool : public PickableItem {
public:
    static constexpr float RADIUS = 15;
    ItemDiveTool();
};
