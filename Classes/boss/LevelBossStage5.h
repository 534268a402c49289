// Boss stage 5: a route of launch rows, spring pads and magnet-pulled metal
// boxes, gang fights behind closing gates, and the arena between gate 1 and
// gate 2 where the hero fights the shrouded ghost boss. While the boss is
// active, pairs of scorpions run in from both sides; when it hides above
// the screen a wave of enemies comes down by parachute, and it returns
// early once every dropped enemy is dead.
#pragma once

#include <vector>

#include "Classes/boss/LevelBoss.h"
#include "Classes/boss/LevelBossStage5MetalBox.h"
#include "Classes/boss/LevelBossStage5Trap1.h"
#include "Classes/boss/LevelBossStage5Trap2.h"

class Enemy1Boss;

class LevelBossStage5 : public LevelBoss {
public:
    using Trap1 = LevelBossStage5Trap1;
    using Trap2 = LevelBossStage5Trap2;
    using MetalBox = LevelBossStage5MetalBox;

    static constexpr int MISSION_WON = 12;
    static constexpr float SPRING_PUSH = 300;
    static constexpr float BOSS_RETURN_Y = 1100;
    static constexpr float GATE_MARGIN = 100;
    static constexpr float DROP_MIN_Y = 1088;
    static constexpr float DROP_MAX_Y = 1216;
    /// Parachutes never come down in this span (px, open ends).
    static constexpr float NO_DROP_LEFT = 10592;
    static constexpr float NO_DROP_RIGHT = 11111;
    static constexpr float SCORPION_FIRST = 5;
    static constexpr float SCORPION_EVERY[3] = {10, 7, 5};
    /// The metal box moves when the robot is this far (px) and the hero away.
    static constexpr float PULL_MIN = 160;
    static constexpr float PULL_MAX = 280;
    static constexpr float PULL_HERO_AWAY = 185;
    static constexpr int MSG_MURVEL_BOSS_RETURN = 2004;
    static constexpr int MSG_MURVEL_BOSS_HIDE = 2005;

    /// Which launch rows have thrown the hero during this run of the program.
    static bool trap1_1_Success;
    static bool trap1_2_Success;

    explicit LevelBossStage5(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    bool onHeroHit(Entity* entity) override;
    void onGangStart(Gang* gang) override;
    void onEnemyDied(Enemy* enemy) override;
    void enemyListener(Enemy* enemy, int code) override;
    void updatePlay(float dt) override;
    void completed() override;
    void onEntityRemoved(Entity* e) override;
    std::vector<Parachute*> dropEnemies(std::vector<DropItemData>& items, int tag, float minX, float maxX, float minY,
                                        float maxY) override;
    void onDroppedEnemyActivated(int tag, Enemy* enemy) override;

    /// Whether a launch row with that id starts enabled, by the two flags.
    static bool isRowEnabled(int id);

    // --- read by tests ------------------------------------------------------
    Enemy1Boss* getBoss() const { return boss; }
    const std::vector<Enemy*>& getGangList(int index) const { return index == 0 ? gangList1 : gangList2; }
    const std::vector<Enemy*>& getDropped() const { return dropped; }
    const engine::Vec2& getScorpionSpawn(bool right) const { return right ? scorpionRight : scorpionLeft; }
    float getScorpionTimer() const { return scorpionTimer; }

protected:
    void onRowLaunched(Trap1* row);
    void onPadLaunched(Trap2* pad);
    void onBoxMessage(MetalBox* box, int code);
    /// One scorpion running in from `from`.
    void sendScorpion(const engine::Vec2& from, bool right);
    /// Removes every copy of the enemy; true when that emptied the list.
    static bool strike(std::vector<Enemy*>& list, Enemy* enemy);

    Gate* gate1 = nullptr;
    Gate* gate2 = nullptr;
    Enemy1Boss* boss = nullptr;
    std::vector<Enemy*> gangList1;
    std::vector<Enemy*> gangList2;
    std::vector<Enemy*> dropped;
    engine::Vec2 scorpionLeft;
    engine::Vec2 scorpionRight;
    float scorpionTimer = SCORPION_FIRST;
};
