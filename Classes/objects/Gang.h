// A gang zone: the enemies standing in it wait until the hero enters, then
// come at once. The level sets its rectangle and fills it after the build.
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

class Enemy;
class Hero;

class Gang : public Entity {
public:
    Gang();

    /// Adds an enemy once; a second add of the same one is ignored.
    void addEnemy(Enemy* enemy);
    void removeEnemy(Enemy* enemy);
    const std::vector<Enemy*>& getEnemies() const { return enemies_; }
    /// The hero entered: each enemy marked `gang_later` is left to wake by
    /// itself, every other one comes at the hero after its `gang_delay`
    /// seconds (0 when missing). The list is emptied.
    void spawnEnemies(Hero* hero);
    bool isSpawned() const { return spawned_; }

protected:
    std::vector<Enemy*> enemies_;
    bool spawned_ = false;
};
