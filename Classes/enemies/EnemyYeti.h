// The yeti: a Gendruwo that can also kick snow (a boss stage throws a big
// snowball on its message); its HP bar floats higher over its taller fur.
#pragma once

#include "Classes/enemies/EnemyGend.h"

class EnemyYeti : public EnemyGend {
public:
    static constexpr int ATT_SNOW = 201;
    static constexpr int STATE_GENDRUWO_SNOW_KICK = 80001;
    static constexpr int MSG_GENDRUWO_SNOW_KICK = 8001;
    static constexpr float FULL_HP_YETI = 50;
    static constexpr float RENDER_Y_YETI = 12;
    static constexpr float HP_BAR_OFFSET_YETI = 60;

    EnemyYeti(PlatformerWorld* world, EnemyHandAttack* hand);

    bool doSpAttack(int id) override;
    bool attackSnow();
    void onAnimationEvent(const std::string& value) override;
    void onAnimationCompleted(const std::string& name) override;
    float getHPBarOffset() const { return hpBarOffsetY; }

protected:
    bool isSpecialState(int state) const override;
    bool playStateAnimation(int state) override;
};
