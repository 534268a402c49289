// A knife thrown by a ghost. It flies straight until it meets a static,
// where it sticks; a knife knocked back by the hero flies home at its
// thrower and can hurt it.
#pragma once

#include "framework/physics/Entity.h"

class Knife : public Entity {
public:
    static constexpr float WIDTH = 48;
    static constexpr float HEIGHT = 12;
    static constexpr int TYPE_PLAIN = 0;
    static constexpr int TYPE_EXPLODING = 1;

    /// Flies at `velocity` (px/s) from `owner`, without gravity.
    Knife(Entity* owner, const engine::Vec2& velocity);

    /// Reverses the flight toward the thrower.
    void bounce();
    bool isOnWayBack() const { return onWayBack_; }
    bool isStuck() const { return stuck_; }
    int getKnifeType() const { return knifeType_; }
    /// Seconds since it was thrown.
    float getAge() const { return age_; }
    Entity* getOwner() const { return owner_; }

    void update(float dt) override;
    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;
    void onHitCeilling(Entity* s) override;

protected:
    virtual void stick();

    Entity* owner_ = nullptr;
    int knifeType_ = TYPE_PLAIN;
    bool onWayBack_ = false;
    bool stuck_ = false;
    float age_ = 0;
    /// The knife's picture (replaced by the exploding kind's).
    engine::Node* look_ = nullptr;
};
