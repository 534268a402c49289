/*
 * Ties the finish of a castle map to its vase: build() works out which vase belongs here and hides
 * the finish if it is still to be found, and heroPick() shows it again.
 */
#include "Classes/story/LevelCastle.h"

#include "Classes/data/GData.h"
#include "Classes/hero/PickableItem.h"

LevelCastle::LevelCastle(const LevelConfig& config) : Level(config) {}

void LevelCastle::build() {
    Level::build();
    const int n = getLevelId();
    if (n > VASE_LEVELS) return;
    // Vase ids are consecutive, so level 3 gets VASE_1 + 2. Above level 6 vaseType stays -1.
    if (n >= 1) vaseType = PickableItem::VASE_1 + (n - 1);
    const bool vaseSafe = vaseType > 0 && (GData::getInstance()->isVaseCompleted(vaseType) || haveItem(vaseType) ||
                                           depositHaveItem(vaseType));
    if (!vaseSafe && finish) finish->setVisible(false);
}

bool LevelCastle::heroPick(PickableItem* item) {
    // Read before the pick: a taken item leaves the world.
    const int type = item ? item->getItemType() : -1;
    const bool taken = Level::heroPick(item);
    if (taken && vaseType > 0 && type == vaseType && finish) {
        finish->setVisible(true);
        reportEvent("finish shown");
    }
    return taken;
}
