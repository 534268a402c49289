/*
 * Sets the type, a 30 by 30 picture and a matching circle of radius 15.
 */
#include "Classes/ui/ItemDiveTool.h"

ItemDiveTool::ItemDiveTool() {
    setItemType(PickableItem::DIVE_TOOL);
    setImage(PickableItem::createPicture("dive_tools.png", PickableItem::DIVE_TOOL, 2 * RADIUS, 2 * RADIUS));
    setCircle(RADIUS);
}
