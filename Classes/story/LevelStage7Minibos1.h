// The stage-7 mini-boss map: three fights in a row behind gates, two gang
// arenas and the mini-boss (map object 110). Beating the map stores the
// mini-boss as beaten; object 108 shows up only after three deaths in the
// boss area during this run of the program. The boss-map base gives the
// battle music and the ban on the portable checkpoint.
#pragma once

#include "Classes/boss/LevelBoss.h"

class LevelStage7Minibos1 : public LevelBoss {
public:
    static constexpr float BOSS_AREA_X = 6800;
    static constexpr int HIDDEN_TID = 108;
    static constexpr int MINI_BOSS_TID = 110;
    static constexpr int SHOWN_AFTER = 2;

    /// Hero deaths beyond x 6800 in this run of the program.
    static int failCount;

    explicit LevelStage7Minibos1(const LevelConfig& config);

    void build() override;
    void onGangStart(Gang* gang) override;
    void onEnemyActivated(Enemy* enemy) override;
    void onEnemyDied(Enemy* enemy) override;
    void onHeroDie() override;
    void completed() override;
};
