/*
 * Keeps a room's one-time pickups in step with the saved game. Flags and owned equipment decide at
 * load which sacks and whether the key are present, and onHeroHit updates them at the moment of a
 * pick. Both ways out of the level store the coin balance before the base class goes on.
 */
#include "Classes/story/LevelHouse2BunkerBunker.h"

#include "Classes/app/Picture.h"
#include "Classes/data/GData.h"
#include "Classes/ui/Equipment.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

void LevelHouse2BunkerBunker::build() {
    Level::build();
    GData* data = GData::getInstance();
    if (data->isHouse2BunkerSackTaken(1))
        if (Entity* sack = getEntityByTID(SACK_1_ID)) removeEntity(sack, true);
    if (data->isHouse2BunkerSackTaken(2))
        if (Entity* sack = getEntityByTID(SACK_2_ID)) removeEntity(sack, true);
}

void LevelHouse2BunkerBunker::quitLevel(int kind) {
    GData::getInstance()->setTotalCoins(coinBalance);
    Level::quitLevel(kind);
}

void LevelHouse2BunkerBunker::onBeforeEnterLevel(const std::string& map) {
    GData::getInstance()->setTotalCoins(coinBalance);
    Level::onBeforeEnterLevel(map);
}

void LevelHouse2BunkerBunker::createOtherObject(const std::string& name, const engine::Vec2& centre,
                                                const engine::Size& size, engine::ValueMap&) {
    // The key is not created for a hero who already has one, so keyEntity stays null and onHeroHit
    // has nothing to match.
    if (name != "key" || getEquipment(Equipment::TYPE_KEY)) return;
    auto* key = new Entity();
    key->setRect(KEY_WIDTH, KEY_HEIGHT);
    key->setGravityRatio(0);
    key->setStaticCollision(false);
    // Stands the key on the object's bottom edge: with centre y 100 and height 64 the bottom is 68
    // and the key's centre 68 + 24 = 92.
    key->setPosition(centre.x, centre.y - size.height / 2 + KEY_HEIGHT / 2);
    key->addChild(Picture::frame("key.png", engine::Size(KEY_WIDTH, KEY_HEIGHT)));
    addEntity(key);
    keyEntity = key;
}

bool LevelHouse2BunkerBunker::onHeroHit(Entity* entity) {
    // Read before the base takes the sack: it leaves the world there.
    const bool sack = entity && entity->getType() == EntityType::COIN_SACK;
    // The -1 matches neither sack id, so a hit on something else marks nothing below.
    const int sackId = sack ? entity->getTID() : -1;
    if (Level::onHeroHit(entity)) {
        // Marked after the base has accepted the hit; a refused sack stays available.
        if (sackId == SACK_1_ID) GData::getInstance()->setHouse2BunkerSackTaken(1);
        if (sackId == SACK_2_ID) GData::getInstance()->setHouse2BunkerSackTaken(2);
        return true;
    }
    if (!entity || entity != keyEntity) return false;
    animateItemPick(Picture::frame("key.png", engine::Size(KEY_WIDTH, KEY_HEIGHT)),
                    keyEntity->getPosition() + engine::Vec2(0, KEY_PICK_LIFT));
    removeEntity(keyEntity, true);
    keyEntity = nullptr;
    addEquipment(Equipment::TYPE_KEY, 0);
    saveEquipments(-1);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("item", 1, 0);
    return true;
}
