// A row of blocks that throws a hero who stands on it for more than 0.15 s.
// It only measures and reports (message 1 on launch); its level throws the
// hero. Used by boss stage 5 and the mysterious forest.
#pragma once

#include "framework/physics/Entity.h"

class Hero;

class LevelBossStage5Trap1 : public Entity {
public:
    static constexpr int MSG_LAUNCHED = 1;
    static constexpr float BLOCK = 64;
    static constexpr float HEIGHT = 74;
    static constexpr float STAND_TIME = 0.15f;
    static constexpr float COOLDOWN = 2;
    static constexpr float SWING_ANGLE = 45;
    static constexpr float SWING_TIME = 0.1f;
    static constexpr float DEFAULT_PUSH_X = 300;
    static constexpr float DEFAULT_PUSH_Y = 500;

    LevelBossStage5Trap1(int count, bool leftwards);

    void setPower(float x, float y) { power = engine::Vec2(x, y); }
    const engine::Vec2& getPower() const { return power; }
    void setEnable(bool on) { enabled = on; }
    bool isEnable() const { return enabled; }
    /// The hero touches the row: held when enabled, cooled down and free.
    void hitHero(Hero* hero);
    void launch();

    Hero* getHeldHero() const { return held; }
    float getStandTimer() const { return standTimer; }
    float getCooldown() const { return cooldown; }
    bool isLeftwards() const { return leftwards; }
    engine::Node* getPivot() const { return pivot; }

    void update(float dt) override;

private:
    engine::Vec2 power{DEFAULT_PUSH_X, DEFAULT_PUSH_Y};
    Hero* held = nullptr;
    float standTimer = 0;
    float cooldown = 0;
    bool enabled = true;
    bool leftwards;
    engine::Node* pivot = nullptr;
};
