// The Gendruwo: a big hairy ghost whose fist is a separate hit box.
#pragma once

#include "Classes/enemies/Enemy.h"

class EnemyHandAttack;
class PlatformerWorld;

class EnemyGend : public Enemy {
public:
    EnemyGend(PlatformerWorld* world, EnemyHandAttack* hand);
    /// A special attack by id. Empty here.
    virtual void doSpAttack(int id);
    bool isCrawling() const { return crawling; }
    EnemyHandAttack* getHand() const { return hand; }
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "abs-boss1"; }
    PlatformerWorld* world = nullptr;
    EnemyHandAttack* hand = nullptr;
    bool crawling = false;
    bool burning = false;
};
