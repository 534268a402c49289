// The no-Murvel challenge: attacking a shrouded ghost of a protected kind
// (the hopper, the kung-fu ghost, the laser ghost) fails the level 1 s later.
#pragma once

#include <vector>

#include "Classes/challenge/LevelBonus.h"

class LevelNoMurvel : public LevelBonus {
public:
    static constexpr int TEXT_FAILED = 103;
    static constexpr float RULE_WRAP = 480;
    static constexpr float RULE_BELOW_TOP = 100;

    explicit LevelNoMurvel(const LevelConfig& config);

    int getMode() override;
    void onEnemyAttacked(Enemy* enemy) override;
    void showRules() override;

    const std::vector<int>& getProtectedEnemyKinds() const { return protectedEnemyKinds; }

private:
    std::vector<int> protectedEnemyKinds;
};
