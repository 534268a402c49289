// The Buto giant.
#pragma once

#include "Classes/enemies/Enemy.h"

namespace engine {
class Sprite;
}  // namespace engine

class PlatformerWorld;

class EnemyButo : public Enemy {
public:
    explicit EnemyButo(PlatformerWorld* world);
    bool isAttackDash() const { return attackDash; }
    /// A free shadow sprite, or null.
    engine::Sprite* getShadow() const { return nullptr; }
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "abs-boss1"; }
    PlatformerWorld* world = nullptr;
    bool attackDash = false;
    bool burning = false;
};
