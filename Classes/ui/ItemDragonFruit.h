// A dragon fruit as a pickable item of the given kind. No map object makes it.
#pragma once

#include "Classes/hero/PickableItem.h"

class ItemDragonFruit : public PickableItem {
public:
    static constexpr float RADIUS = 15;
    explicit ItemDragonFruit(int id);
};
