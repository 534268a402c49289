// A fire cannon of boss stage 3. While in view it runs a 5 s cycle: 3 s of
// silence, then 2 s of flame whose last 1.5 s burn what they touch. Out of
// view its flame pauses and its timer stands still.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystem;
}

class CannonFire : public Entity {
public:
    static constexpr float CYCLE = 5;
    static constexpr float FLAME_FROM = 2;
    static constexpr float BURN_FROM = 1.5f;

    /// The flame jet is a child of the level, not owned.
    CannonFire(const engine::Size& size, engine::ParticleSystem* jet);

    float getTimer() const { return timer_; }
    bool isJetOn() const { return jetOn_; }
    /// Whether the flame burns on contact during this step.
    bool isBurning() const { return isAllowCollision(); }

    void update(float dt) override;

private:
    void setJet(bool on);

    float timer_ = 0;
    engine::ParticleSystem* jet_;
    bool jetOn_ = true;
};
