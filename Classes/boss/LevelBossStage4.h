// Boss stage 4: two rooms closed by gates, each opened once a fixed set of
// enemies is dead, then the arena of a Gendruwo that sends out bursts of
// bats and, the first two times it hides, whole swarms along the map's bat
// paths. The bats come from the stage's own pool of 60. Killing the
// Gendruwo opens the third gate to the finish.
#pragma once

#include <vector>

#include "Classes/boss/LevelBoss.h"
#include "Classes/boss/LevelBossStage4BatPool.h"

class EnemyGend;
class Gate;

class LevelBossStage4 : public LevelBoss {
public:
    static constexpr int MISSION_WON = 10;
    static constexpr int POOL_SIZE = 60;
    /// The arena's x range (px), where the Gendruwo comes back.
    static constexpr float ARENA_LEFT = 9344;
    static constexpr float ARENA_RIGHT = 11200;
    /// The Gendruwo's messages.
    static constexpr int MSG_GENDRUWO_ACTIVATED = 7;
    static constexpr int MSG_GENDRUWO_HIDDEN = 6004;
    static constexpr int MSG_GENDRUWO_BAT = 7001;
    /// A burst of bats next to the Gendruwo (px).
    static constexpr int BURST_BATS = 5;
    static constexpr float BURST_START = 50;
    static constexpr float BURST_FIRST = 114;
    static constexpr float BURST_STEP = 256;
    static constexpr float BURST_RISE[6] = {0, 128, -64, 128, -64, -64};
    static constexpr float BAT_SCATTER = 10;
    /// Swarms on the first two hides: bats per side, start points, paths.
    static constexpr int FIRST_SWARM = 15;
    static constexpr int SECOND_SWARM = 7;
    static constexpr float SWARM_RIGHT_X = 11520;
    static constexpr float SWARM_LEFT_X = 8704;
    static constexpr float SWARM_Y = 768;
    static constexpr int PATH_RIGHT = -1;
    static constexpr int PATH_LEFT = -2;
    static constexpr float RETURN_TIME = 20;
    static constexpr float SECOND_WAVE_AFTER = 10;

    explicit LevelBossStage4(const LevelConfig& config);

    void build() override;
    void onEnemyDied(Enemy* enemy) override;
    void enemyListener(Enemy* enemy, int code) override;
    void updatePlay(float dt) override;
    void completed() override;
    void onGangStart(Gang* gang) override;
    void onEntityRemoved(Entity* e) override;

    /// Releases count bats from the pool at the position along the bat path
    /// with that id (an id no path has gives an empty path).
    void addBatGroup(int count, const engine::Vec2& position, int pathId);
    /// The bats' handler as a method: a finished bat goes back into the pool.
    void bat1Listener(LevelBossStage4Bat1* bat, int code);

    // --- read by tests ------------------------------------------------------
    const std::vector<int>& getKillList(int index) const { return index == 0 ? killList1 : killList2; }
    EnemyGend* getGendruwo() const { return gendruwo; }
    LevelBossStage4BatPool& getBatPool() { return batPool; }
    int getHideCount() const { return hideCount; }
    float getReturnTimer() const { return returnTimer; }
    Gate* getGate(int id) const { return id >= 1 && id <= 3 ? gateById[id - 1] : nullptr; }

protected:
    /// One bat out of the pool, flying from `start` along `path`.
    void releaseBat(const engine::Vec2& start, const std::vector<float>& path);
    /// Removes every entry of tid from the list; true when that emptied it.
    static bool strike(std::vector<int>& list, int tid);

    std::vector<int> killList1;
    std::vector<int> killList2;
    Gate* gateById[3] = {nullptr, nullptr, nullptr};
    EnemyGend* gendruwo = nullptr;
    LevelBossStage4BatPool batPool;
    int hideCount = 0;
    float returnTimer = 0;
};
