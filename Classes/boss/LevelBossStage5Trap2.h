// A spring pad: whatever stands on it for more than 0.15 s is reported
// (message 1) and the pad bounces; its level throws the hero.
#pragma once

#include "framework/physics/Entity.h"

class LevelBossStage5Trap2 : public Entity {
public:
    static constexpr int MSG_LAUNCHED = 1;
    static constexpr float WIDTH = 128;
    static constexpr float HEIGHT = 20;
    static constexpr float BLOCK = 64;
    static constexpr float STAND_TIME = 0.15f;
    static constexpr float COOLDOWN = 2;
    static constexpr float BOUNCE = 50;
    static constexpr float BOUNCE_TIME = 0.1f;

    LevelBossStage5Trap2();

    void hitHero(Entity* entity);
    void launch();

    Entity* getHeld() const { return held; }
    float getCooldown() const { return cooldown; }
    float getStandTimer() const { return standTimer; }

    void update(float dt) override;

private:
    Entity* held = nullptr;
    float standTimer = 0;
    float cooldown = 0;
    engine::Node* picture = nullptr;
};
