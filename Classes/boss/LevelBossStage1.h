// Boss stage 1: an obstacle run with two fights. Floors collapse under the
// hero, a lift falls apart, three stick hits on a target post release a
// spring board and open gate 2, the first fight's kill list opens gate 1 and
// the second's shows a pair of portals and opens gate 3. Players who fail
// often find fewer enemies and more items; a death counter kept for the run
// of the program arms one more collapsing floor.
#pragma once

#include <vector>

#include "Classes/boss/LevelBoss.h"

class LevelBossStage1Ele;
class LevelBossStage1Trap1;
class LevelBossStage1Trap2;
class LevelBossStage1Trap2Trigger;
class Portal;

class LevelBossStage1 : public LevelBoss {
public:
    static constexpr int MISSION_WON = 7;
    static constexpr int MISSION_NEXT = 8;
    static constexpr float FLOOR_DELAY = 1;
    static constexpr float FLOOR_C_DELAY = 0.1f;
    /// From this many deaths in the run on, floor 1b is armed.
    static constexpr int FLOOR_1B_DEATHS = 2;
    static constexpr float LIFT_DEBRIS_SPEED_X = 40;
    static constexpr float LIFT_DEBRIS_MIN_Y = -150;
    static constexpr float LIFT_DEBRIS_MAX_Y = -60;
    /// The standing test: the hero's bottom within this (px) above a top.
    static constexpr float STAND_TOLERANCE = 2;
    /// Spring push: clamp range (px), spread and base of x, and y.
    static constexpr float SPRING_REACH = 96;
    static constexpr float SPRING_SPREAD = 40;
    static constexpr float SPRING_BASE_X = 940;
    static constexpr float SPRING_PUSH_Y = 1400;
    static constexpr float PORTAL_FADE = 0.5f;
    static constexpr float PORTAL_MOVE = 0.2f;
    static constexpr float PORTAL_SHRINK = 0.3f;
    static constexpr float PORTAL_GATE_DELAY = 10;
    static constexpr float HERO_INVINCIBLE = 0.001f;
    /// Map ids of the enemies and items the easing acts on.
    static constexpr int EASED_ENEMY = 302;
    static constexpr int EASED_ITEM_A = 321;
    static constexpr int EASED_ITEM_B = 322;
    static constexpr int WEAKENED_A = 288;
    static constexpr int WEAKENED_B = 291;

    /// Hero deaths on this map during this run of the program.
    static int failedCount;
    static void resetCount() { failedCount = 0; }

    explicit LevelBossStage1(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    bool onHeroHit(Entity* entity) override;
    void onStickHit(Entity* entity) override;
    void onEnemyDied(Enemy* enemy) override;
    void onGangStart(Gang* gang) override;
    void onHeroDie() override;
    void completed() override;
    void updatePlay(float dt) override;

    void heroPortalStart(Portal* portal);
    void heroPortalStop(Portal* portal);
    void checkTrapLand(LevelBossStage1Trap1* floor, float seconds);
    void checkElev(LevelBossStage1Ele* lift);

    // --- read by tests and the event report ----------------------------------
    const std::vector<int>& getKillList1() const { return killList1; }
    const std::vector<int>& getKillList2() const { return killList2; }
    LevelBossStage1Trap1* getFloor(int index) const;
    LevelBossStage1Ele* getLift() const { return lift; }
    LevelBossStage1Trap2* getSpring() const { return spring; }
    LevelBossStage1Trap2Trigger* getTarget() const { return target; }
    Entity* getFallSensor() const { return fallSensor; }
    Portal* getPortal1() const { return portal1; }
    Portal* getPortal2() const { return portal2; }
    bool isFloor1bArmed() const { return floor1bArmed; }

protected:
    bool standsOn(Entity* platform) const;
    /// Removes a collapsed floor at the next delayer run, when it still exists.
    void collapseFloor(LevelBossStage1Trap1*& floor, const char* layer, bool withSound);
    void onFloorMessage(LevelBossStage1Trap1* floor, int code);
    void onLiftMessage(int code);
    void onTargetMessage(int code);

    std::vector<int> killList1{302, 303, 304};
    std::vector<int> killList2{288, 291};
    LevelBossStage1Trap1* floor1 = nullptr;
    LevelBossStage1Trap1* floor1b = nullptr;
    LevelBossStage1Trap1* floor1c = nullptr;
    LevelBossStage1Ele* lift = nullptr;
    LevelBossStage1Trap2* spring = nullptr;
    LevelBossStage1Trap2Trigger* target = nullptr;
    Entity* fallSensor = nullptr;
    bool floor1Armed = true;
    bool floor1bArmed = false;
    Portal* portal1 = nullptr;
    Portal* portal2 = nullptr;
};
