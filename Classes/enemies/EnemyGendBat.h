// The bat gendruwo: a Gendruwo that can also call bats (a boss stage
// releases them on its message); it never crawls.
#pragma once

#include "Classes/enemies/EnemyGend.h"

class EnemyGendBat : public EnemyGend {
public:
    static constexpr int ATT_BAT = 101;
    static constexpr int STATE_GENDRUWO_BAT = 70001;
    static constexpr int MSG_GENDRUWO_BAT = 7001;
    static constexpr float FULL_HP_BAT = 25;

    EnemyGendBat(PlatformerWorld* world, EnemyHandAttack* hand);

    bool doSpAttack(int id) override;
    bool attackSpBat();
    void onAnimationEvent(const std::string& value) override;
    void onAnimationCompleted(const std::string& name) override;

protected:
    bool isSpecialState(int state) const override;
    bool playStateAnimation(int state) override;
};
