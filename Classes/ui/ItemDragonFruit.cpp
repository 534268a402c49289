/*
 * Uses the given kind for both type and picture, with a matching circle.
 */
#include "Classes/ui/ItemDragonFruit.h"

ItemDragonFruit::ItemDragonFruit(int id) {
    setItemType(id);
    setImage(PickableItem::createPicture("dragon_fruit.png", id, 2 * RADIUS, 2 * RADIUS));
    setCircle(RADIUS);
}
