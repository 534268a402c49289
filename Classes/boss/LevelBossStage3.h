// Boss stage 3: fire cannons that set the hero burning and fleeing, a zone
// in which the fire does not go out, a target post that drops a floor and
// opens gate 1, two fights whose kill lists open gates 2 and 3, a false
// finish that holds the camera back and makes the hero dance, and the big
// skeleton whose hands hurt, who calls in burning skeletons and whose death
// opens gate 4. Players who failed very often get a hint on the rules board
// and may use the cemi item.
#pragma once

#include <vector>

#include "Classes/boss/LevelBoss.h"
#include "Classes/enemies/EnemySkel.h"

class CannonFire;
class Finish;
class LevelBossStage1Trap1;
class LevelBossStage1Trap2Trigger;

class LevelBossStage3 : public LevelBoss {
public:
    static constexpr int MISSION_WON = 9;
    static constexpr int MSG_SKELETON_BIG_ARRIVED = EnemySkel::MSG_SKELETON_BIG_ARRIVED;
    /// Saved failures above this give the hint and the cemi item.
    static constexpr int HINT_FAILURES = 17;
    static constexpr float HERO_FIRE_TIME = 5;
    static constexpr float HERO_FIRE_RISE = 1100;
    static constexpr float FIRE_STOP_TIME = 1;
    /// In this x range (px) the hero's fire does not go out.
    static constexpr float FIRE_ZONE_LEFT = 2752;
    static constexpr float FIRE_ZONE_RIGHT = 7296;
    static constexpr float HAND_DAMAGE = 1;
    static constexpr float FLOOR_DELAY = 0.3f;
    static constexpr float DANCE_TIME = 7;
    static constexpr int FALSE_FINISH_WALL = 130;
    static constexpr int FALSE_FINISH_Z = 3;
    static constexpr float CANNON_SCALE = 0.7f;
    static constexpr float CANNON_JET_INSET = 8;
    /// The skeleton's patrol area (px).
    static constexpr float SKEL_AREA_X = 13568;
    static constexpr float SKEL_AREA_Y = 256;
    static constexpr float SKEL_AREA_W = 2688;
    static constexpr float SKEL_AREA_H = 640;
    /// Burning skeletons come while fewer enemies than this are awake.
    static constexpr int HELPERS_BELOW = 3;
    static constexpr float HELPER_LEFT_X = 13888;
    static constexpr float HELPER_RIGHT_X = 16128;
    static constexpr float HELPER_Y = 384;
    static constexpr float BURN_OUT_DAMAGE = 100;
    /// The hint line on the rules board.
    static constexpr float HINT_X = 40;
    static constexpr float HINT_DOWN = 240;
    static constexpr float HINT_LENGTH = 332;
    static constexpr float HINT_WIDTH = 3;

    explicit LevelBossStage3(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    bool onHeroHit(Entity* entity) override;
    void onGangStart(Gang* gang) override;
    void updatePlay(float dt) override;
    void onStickHit(Entity* entity) override;
    void onEnemyDied(Enemy* enemy) override;
    void enemyListener(Enemy* enemy, int code) override;
    void completed() override;
    void showTTBoss() override;
    void onEntityRemoved(Entity* e) override;

    // --- read by tests ------------------------------------------------------
    const std::vector<int>& getKillList(int index) const { return index == 1 ? killList1 : killList2; }
    CannonFire* getCannon() const { return cannon; }
    EnemySkel* getSkeleton() const { return skeleton; }
    Entity* getLeftHand() const { return leftHand; }
    Entity* getRightHand() const { return rightHand; }
    LevelBossStage1Trap2Trigger* getTarget() const { return target; }
    LevelBossStage1Trap1* getFloor() const { return floor; }
    Entity* getFireStop() const { return fireStop; }
    Finish* getFalseFinish() const { return falseFinish; }
    Entity* getEscape() const { return escape; }
    bool hasHint() const { return hint; }

protected:
    /// Sets the skeleton's patrol area.
    void setSkeletonArea(const engine::Rect& area);
    void leaveFalseFinish(bool dance);
    void openStoredGate(int index);

    std::vector<int> killList1{56, 54, 55, 57};
    std::vector<int> killList2{90, 93, 89, 92};
    CannonFire* cannon = nullptr;
    EnemySkel* skeleton = nullptr;
    Entity* leftHand = nullptr;
    Entity* rightHand = nullptr;
    LevelBossStage1Trap2Trigger* target = nullptr;
    LevelBossStage1Trap1* floor = nullptr;
    Gate* storedGates[4] = {nullptr, nullptr, nullptr, nullptr};
    Entity* fireStop = nullptr;
    Finish* falseFinish = nullptr;
    Entity* escape = nullptr;
    bool hint = false;
};
