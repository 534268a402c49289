// Building a level from its tile map and description: the build sequence,
// the map object contract and the object factories.
#include "Classes/level/Level.h"

#include "engine/tilemap/TMXLayer.h"
#include "engine/sprite/Sprite.h"

// --- build entry points ---------------------------------------------------------

void Level::build() {}
void Level::loadTMX() {}
void Level::createOtherObject(const std::string&, const engine::Vec2&, const engine::Size&, engine::ValueMap&) {}

// --- build and description ----------------------------------------------------------------

void Level::loadConfig(const std::string&) {}
void Level::checkConfigLoser() {}
void Level::checkNPCClip() {}
void Level::inspectTMX() {}
bool Level::checkTMXTextures(const std::string&) { return false; }

// --- map object factories -------------------------------------------------------------------

void Level::createPickable(const std::string&, engine::ValueMap&, bool) {}
PickableItem* Level::createPickable(int, float, float, float, int) { return nullptr; }
Door* Level::createDoor(float, float, const std::string&, int, int, bool) { return nullptr; }
NPC* Level::createNPC(const std::string&, const std::string&, const std::string&, const engine::Vec2&,
                      const engine::Size&) {
    return nullptr;
}
void Level::createNPC(NPC*) {}
Sign* Level::createSign(const std::string&, const engine::Vec2&, const engine::Size&) { return nullptr; }
Newspaper* Level::createNewspaper(const std::string&, const engine::Vec2&, const engine::Size&) { return nullptr; }
void Level::createNewspaper(Newspaper*) {}
Thinker* Level::createThinker(int, float, float, float, float) { return nullptr; }
void Level::createThinker(Thinker*) {}
void Level::putHeroOnObjectName(const std::string&) {}
