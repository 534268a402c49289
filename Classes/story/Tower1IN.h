// The first tower: a sleeping robot lies there; the robot battery from the
// bag wakes it, it talks, and the hero receives the magnet robot with a
// full charge.
#pragma once

#include "Classes/level/Level.h"

class Tower1IN : public Level {
public:
    static constexpr float NEAR_ROBOT = 200;
    static constexpr float TALK_DELAY = 0.2f;
    static constexpr float FULL_CHARGE = 100;
    static constexpr int USE_TEXT = 69;

    explicit Tower1IN(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    bool isAllowUsingItem(int type, std::string& message) override;
    bool onAdditionalItemUsed(int type) override;
    void onAfterTalking(NPC* npc) override;

    engine::Node* getSleepingRobot() const { return sleepingRobot; }
    NPC* getRobotNpc() const { return robotNpc; }

private:
    engine::Node* sleepingRobot = nullptr;
    NPC* robotNpc = nullptr;
};
