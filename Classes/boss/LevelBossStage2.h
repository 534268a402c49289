// Boss stage 2: three enemy fights in a row open the way, group by group,
// to the Gendruwo's arena. Each time the Gendruwo hides, a wave of enemies
// and a food item comes down on parachutes; once the whole wave has died it
// comes back. Its full HP drops after many deaths in the arena.
#pragma once

#include <vector>

#include "Classes/boss/LevelBoss.h"
#include "Classes/enemies/EnemyGend.h"

class LevelBossStage2 : public LevelBoss {
public:
    static constexpr int MISSION_WON = 8;
    /// The Gendruwo's messages.
    static constexpr int MSG_GENDRUWO_UNHIDE = EnemyGend::MSG_GENDRUWO_UNHIDE;
    static constexpr int MSG_GENDRUWO_HIDDEN = EnemyGend::MSG_GENDRUWO_HIDDEN;
    /// The arena: x range (px), where deaths count and where waves fall.
    static constexpr float ARENA_LEFT = 6400;
    static constexpr float ARENA_RIGHT = 8000;
    static constexpr float DROP_MIN_X = 6720;
    static constexpr float DROP_MAX_X = 7680;
    static constexpr float DROP_MIN_Y = 896;
    static constexpr float DROP_MAX_Y = 1024;
    /// The boss comes back this far (px) above the hero, this long (s) after its wave died.
    static constexpr float RETURN_ABOVE = 400;
    static constexpr float RETURN_DELAY = 5;
    static constexpr float CLEAR_FADE = 0.3f;
    static constexpr float GATE2_DELAY = 2;
    static constexpr int GATE2_ENEMY = 54;
    /// Arena deaths from which the boss has 0.75 and 0.5 of its full HP.
    static constexpr int RETRY_WEAKER = 6;
    static constexpr int RETRY_WEAKEST = 11;

    /// Hero deaths in the arena during this run of the program.
    static int numRetry;

    explicit LevelBossStage2(const LevelConfig& config);
    ~LevelBossStage2() override;

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void updatePlay(float dt) override;
    bool onHeroHit(Entity* entity) override;
    void onGangStart(Gang* gang) override;
    void onEnemyDied(Enemy* enemy) override;
    void onHeroDie() override;
    void enemyListener(Enemy* enemy, int code) override;
    void completed() override;
    /// Forgets the boss and wave enemies that leave the world.
    void onEntityRemoved(Entity* e) override;
    /// The stage's own wave: its loads by wave count, shuffled, spaced.
    void dropEnemies();
    using LevelBoss::dropEnemies;

    // --- read by tests ------------------------------------------------------
    int getStagePhase() const { return stagePhase; }
    const std::vector<int>& getKillList(int index) const { return killLists[index]; }
    EnemyGend* getBoss() const { return boss; }
    Entity* getArenaWall() const { return arenaWall; }
    bool isArenaWallUp() const { return arenaWallUp; }
    const std::vector<Enemy*>& getWaveEnemies() const { return waveEnemies; }
    int getWaveCount() const { return waveCount; }
    Gang* getGangZone(int index) const { return index == 2 ? gang2 : gang3; }

protected:
    bool bossHiding() const;
    /// Ends the Gendruwo's hiding at once (it shows again and reports 6003).
    void bossEndHide();
    void clearActiveEnemies();
    /// Strikes the fallen from the current fight's list; each list found
    /// empty wins its fight and moves on to the next.
    void strikeFallen();

    int stagePhase = 1;
    std::vector<int> killLists[3];
    /// Map ids of the enemies that died during the fights, in order.
    std::vector<int> fallen;
    EnemyGend* boss = nullptr;
    Gate* gate1 = nullptr;
    Gate* gate2 = nullptr;
    Gang* gang2 = nullptr;
    Gang* gang3 = nullptr;
    /// Owned: the creator's reference is kept whether it stands in the world or not.
    Entity* arenaWall = nullptr;
    bool arenaWallUp = false;
    std::vector<Enemy*> waveEnemies;
    int waveCount = 0;
};
