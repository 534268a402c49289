/*
 * Shows a level as either a cracked wall or a door, from one saved flag read in build. While the
 * flag is unset, build hides the door and lays a sensor zone at its position. A hero bomb that
 * touches the zone makes openBunker swap the layers, show the door and set the flag, so later
 * builds skip the zone.
 */
#include "Classes/story/LevelHouse2Bunker.h"

#include "Classes/data/GData.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Door.h"
#include "framework/analytics/EventTracker.h"
#include "framework/physics/EntityType.h"

void LevelHouse2Bunker::build() {
    Level::build();
    const bool opened = GData::getInstance()->isHouse2BunkerOpened();
    for (Entity* e : getEntityList()) {
        if (e->getType() == EntityType::DOOR && static_cast<Door*>(e)->getDoorId() == SECRET_DOOR) {
            secretDoor = static_cast<Door*>(e);
            break;
        }
    }
    if (secretDoor && darkLayer) darkLayer->removeEntity(secretDoor);
    setLayerVisible("layer_crack", !opened);
    setLayerVisible("layer_door", opened);
    // Without a door there is no position for the zone, so none is made.
    if (opened || !secretDoor) return;
    secretDoor->setVisible(false);
    auto* zone = new Entity();
    zone->setRect(CRACK_WIDTH, CRACK_HEIGHT);
    zone->setPosition(secretDoor->getPosition());
    zone->setStaticCollision(false);
    zone->setGravityRatio(0);
    addEntity(zone);
    crackZone = zone;
}

void LevelHouse2Bunker::onCollided(Entity* a, Entity* b) {
    Level::onCollided(a, b);
    // Null when no zone was built and again after openBunker, so a second bomb cannot open the
    // crack twice.
    if (!crackZone) return;
    if (a == crackZone && b->getType() == EntityType::HERO_BOMB) {
        openBunker(b);
    } else if (b == crackZone && a->getType() == EntityType::HERO_BOMB) {
        openBunker(a);
    }
}

void LevelHouse2Bunker::openBunker(Entity* bomb) {
    static_cast<HeroBomb*>(bomb)->explode();
    removeEntity(crackZone, true);
    crackZone = nullptr;
    if (secretDoor) secretDoor->setVisible(true);
    setLayerVisible("layer_crack", false);
    setLayerVisible("layer_door", true);
    GData::getInstance()->setHouse2BunkerOpened();
    Kerno::EventTracker::getInstance()->trackEvent("secret_bunker_open", 1);
}
