/*
 * Keeps a list of waiting enemies without owning them, and releases them all in one call. The list
 * is filled by addEnemy and emptied by spawnEnemies, so a second call finds nobody unless enemies
 * were added since.
 */
#include "Classes/objects/Gang.h"

#include <algorithm>

#include "Classes/enemies/Enemy.h"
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

// Keeps the order of the others; an enemy not in the list changes nothing.
void Gang::removeEnemy(Enemy* enemy) {
    enemies_.erase(std::remove(enemies_.begin(), enemies_.end(), enemy), enemies_.end());
}

void Gang::spawnEnemies(Hero* hero) {
    spawned_ = true;
    // Copied and emptied first: an activation may take an enemy out of every group.
    const std::vector<Enemy*> enemies = std::move(enemies_);
    enemies_.clear();
    for (Enemy* enemy : enemies) {
        const engine::ValueMap& properties = enemy->getDictionary();
        auto later = properties.find("gang_later");
        // The flag wins over a delay: an enemy with both set is left to itself and its gang_delay
        // is not read.
        if (later != properties.end() && later->second.asBool()) {
            enemy->setSelfActivation(true);
            continue;
        }
        auto delay = properties.find("gang_delay");
        enemy->forcedActivate(hero, delay != properties.end() ? delay->second.asFloat() : 0);
    }
}
