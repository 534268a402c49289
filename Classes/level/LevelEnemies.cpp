// Enemy creation and the enemies' groups (gangs, bats, scorpions, rolling
// stones).
#include "Classes/level/Level.h"

#include "engine/tilemap/TMXLayer.h"
#include "engine/sprite/Sprite.h"

// --- collisions and enemies -------------------------------------------------------------------------------------------------------

void Level::onEntityHitWater(Entity*, WaterEntity*) {}
void Level::onEnemyHit(Enemy*, Entity*) {}
void Level::earthQuake(bool, float) {}
Enemy* Level::createEnemy(float, float, const std::string&, engine::ValueMap&, bool) { return nullptr; }
Enemy* Level::createEnemy(float, float, Enemy* enemy, engine::ValueMap) { return enemy; }
Enemy5Fire* Level::createEnemy5_1(float, float) { return nullptr; }
void Level::createEnemyFlip(float, float, float, float, int) {}
void Level::populateGang() {}
void Level::populateGang(Gang*) {}
void Level::populateBats() {}
void Level::createBats(engine::ValueMap&) {}
void Level::createScorpio(engine::ValueMap&) {}
void Level::createScorpio2(Entity*) {}
void Level::createRollingStone(engine::ValueMap&) {}
