// Boss stage 6, in the snow: rooms closed and opened by ice pillar gates as
// gang fights start and particular enemies die. Its boss, a yeti-kind
// Gendruwo, is brought straight back each time it tries to hide, and a food
// parachute drops; its snow kick throws a giant spinning snowball. Tilting
// floors hurt a hero standing on them once, 2 s after the build.
#pragma once

#include <vector>

#include "Classes/boss/LevelBoss.h"

class EnemyGend;

class LevelBossStage6 : public LevelBoss {
public:
    static constexpr int MSG_GENDRUWO_UNHIDE = 6003;
    static constexpr int MSG_GENDRUWO_HIDDEN = 6004;
    static constexpr int MSG_GENDRUWO_SNOW_KICK = 8001;
    static constexpr float TRAP_FLOOR_AFTER = 2;
    static constexpr float BLOCK = 64;
    /// Food drops: x span and height (px).
    static constexpr float FOOD_LEFT = 9600;
    static constexpr float FOOD_SPAN = 960;
    static constexpr float FOOD_Y = 1152;
    /// The snowball (px, px/s, degrees/s).
    static constexpr float SNOWBALL_DROP = 40;
    static constexpr float SNOWBALL_VX = 600;
    static constexpr float SNOWBALL_VY = 160;
    static constexpr float SNOWBALL_SPIN = 500;
    static constexpr float SNOWBALL_SCALE = 3;

    explicit LevelBossStage6(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void onGangStart(Gang* gang) override;
    void onEnemyDied(Enemy* enemy) override;
    void enemyListener(Enemy* enemy, int code) override;
    void updatePlay(float dt) override;
    void onEntityRemoved(Entity* e) override;

    void openIceGate(int id);
    void closeIceGate(int id);
    void dropFood();

    // --- read by tests ------------------------------------------------------
    EnemyGend* getGendruwo() const { return gendruwo; }
    int getHideCount() const { return hideCount; }
    float getRightBound() const { return rightBound; }
    const std::vector<int>& getKillList(int index) const { return index == 0 ? killList1 : killList2; }

protected:
    void wake(int tid);
    static bool strike(std::vector<int>& list, int tid);

    std::vector<int> killList1;
    std::vector<int> killList2;
    EnemyGend* gendruwo = nullptr;
    int hideCount = 0;
    float rightBound = 0;
    bool hasRightBound = false;
};
