// Terrain of a level: statics merge, breakable tiles, water, lava and
// darkness zones, and the route grid.
#include "Classes/level/Level.h"

#include "engine/tilemap/TMXLayer.h"
#include "engine/sprite/Sprite.h"

// --- route search and grid ----------------------------------------------------------------------------------------------------

void Level::findRoute(int, const engine::Vec2&, const engine::Vec2&) {}
void Level::findRoute(Entity*, const engine::Vec2&, const engine::Vec2&) {}
bool Level::loadAStar() { return false; }
void Level::writeAStar() {}
void Level::initAStar() {}
void Level::refreshAStar(int, int, int, int) {}
void Level::refreshAStar2() {}
void Level::runRouteSearch(int, int, int, int) {}

// --- statics, tiles, water, lava and darkness --------------------------------------------------------------------------------------------

void Level::optimizeStatics() {}
bool Level::isTrianglesStick(Entity*, Entity*, std::vector<engine::Vec2>*) { return false; }
TileBreak* Level::addTileBreak(int, int, const engine::Vec2&) { return nullptr; }
void Level::destroyTileBreak(const engine::Vec2&) {}
void Level::createTile(float, float) {}
void Level::editWaters(engine::TMXLayer*) {}
void Level::editLava(engine::TMXLayer*) {}
void Level::editWaterAndLava() {}
void Level::findDarkPlaces() {}
bool Level::isPointInWater(const engine::Vec2&) { return false; }
bool Level::isPointInLava(const engine::Vec2&) { return false; }
void Level::addWaterDrop(const engine::Vec2&) {}
void Level::removeWaterDrop(WaterDropItem*) {}
void Level::checkWaterDepth(Entity*) {}
void Level::createWater(float, float, const engine::Vec2&) {}
