// A short-lived splash a hero shot leaves where it ends; removes itself
// when its life runs out.
#pragma once

#include "framework/physics/Entity.h"

class BulletWaterSplash : public Entity {
public:
    static constexpr float GRAVITY_RATIO = 0.3f;

    BulletWaterSplash();

    /// Remaining life (s).
    void setTime(float seconds) { life_ = seconds; }
    float getTime() const { return life_; }
    void update(float dt) override;

protected:
    float life_ = 0;
};
