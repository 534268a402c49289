// The one-hit challenge: the hero dies from any single hit.
#pragma once

#include "Classes/challenge/LevelBonus.h"

class LevelHit : public LevelBonus {
public:
    /// The hero's full health here (a normal hero has 5).
    static constexpr float FULL_HP = 0.01f;

    explicit LevelHit(const LevelConfig& config);

    int getMode() override;
    void build() override;
    void heroCallback(int code) override;
    void onAfterItemUse(int type) override;
    void showRules() override;
};
