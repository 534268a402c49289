// The robot battery map: the hero fights a big robot ghost; when it breaks
// apart it drops the robot battery and both exits open. Later, when the
// hero's magnet robot has been destroyed, the mechanic brings it back for
// 1000 coins.
#pragma once

#include "Classes/level/Level.h"

class Enemy1Robot;

class LevelRobotBattery : public Level {
public:
    static constexpr int REVIVAL_PRICE = 1000;
    static constexpr float DEBRIS_SPEED = 600;
    static constexpr float DEBRIS_SPREAD = 50;
    static constexpr float BATTERY_GRAVITY = 0.3f;
    static constexpr float BATTERY_SPEED = 300;
    static constexpr float QUAKE = 90;
    static constexpr float DROP_SOUND_DELAY = 0.4f;
    static constexpr float FADE_TIME = 0.5f;

    explicit LevelRobotBattery(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void enemyListener(Enemy* enemy, int code) override;
    bool onHeroHit(Entity* entity) override;
    void onAfterTalkingWithAnswer(NPC* npc, bool yes) override;
    void updatePlay(float dt) override;

    Enemy1Robot* getRobot() const { return robotGhost; }
    Entity* getExitZone() const { return exitZone; }
    Entity* getExitZone2() const { return exitZone2; }
    PickableItem* getFallingBattery() const { return fallingBattery; }
    NPC* getMechanic() const { return mechanic; }

private:
    void robotDestroyed();
    void setExitsOpen(bool open);

    Enemy1Robot* robotGhost = nullptr;
    Entity* exitZone = nullptr;
    Entity* exitZone2 = nullptr;
    PickableItem* fallingBattery = nullptr;
    NPC* mechanic = nullptr;
};
