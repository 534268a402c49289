// The shooting nurse ghost: the drifting nurse that stops now and then and
// fires a red shot at where the hero stood when it decided to shoot.
#pragma once

#include <memory>
#include <string>

#include "Classes/enemies/Enemy2.h"

class Enemy2Shoot : public Enemy2 {
public:
    static constexpr int STATE_SUSTER_SHOOT = 3001;
    static constexpr int MSG_SUSTER_SHOOT = 301;

    static constexpr float RENDER_Y = -15;
    static constexpr float RANGE_X = 700;
    static constexpr float RANGE_Y = 256;
    /// No shot at a hero seen between these angles above the nurse (degrees).
    static constexpr float STEEP_MIN = 40;
    static constexpr float STEEP_MAX = 140;

    Enemy2Shoot();

    /// Where the hero stood when the running shot was decided.
    const engine::Vec2& getShootTarget() const { return shootTarget; }
    float getShootTimer() const { return shootTimer; }
    void setShootTimer(float seconds) { shootTimer = seconds; }

    bool allowFlip() override;
    void updateLife(float dt) override;
    void onStateChanged() override;
    bool isAllowStateChange(int state) override;

protected:
    void onAnimationEvent(const std::string& name) override;
    void onAnimationCompleted(const std::string& name) override;
    /// Seconds to the next shot by aggressivity; none below 0.
    float drawShotDelay() const;

    float shootTimer = 0;
    engine::Vec2 shootTarget;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
