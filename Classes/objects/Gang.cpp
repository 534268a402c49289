#include "Classes/objects/Gang.h"

#include <algorithm>

#include "framework/physics/EntityType.h"

Gang::Gang() {
    setType(EntityType::GANG);
    setGravityRatio(0);
    setStaticCollision(false);
}

void Gang::addEnemy(Enemy* enemy) {
    if (!enemy || std::find(enemies_.begin(), enemies_.end(), enemy) != enemies_.end()) return;
    enemies_.push_back(enemy);
}

void Gang::removeEnemy(Enemy* enemy) {
    enemies_.erase(std::remove(enemies_.begin(), enemies_.end(), enemy), enemies_.end());
}

void Gang::spawnEnemies(Hero*) { spawned_ = true; }
