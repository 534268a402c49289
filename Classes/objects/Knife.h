// A knife thrown by a ghost. It flies straight, its picture turned along its
// flight every 0.1 s. At the first static it shrinks to a 1 px shape and
// flies on with the velocity it had, so that it sinks a little into the
// wall; at the next touch it sticks, stays its stuck time and goes. A knife
// that bounced off the hero's shield falls spinning until it leaves the
// view. Any knife out of view leaves the world.
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

class Knife : public Entity {
public:
    static constexpr int TYPE_PLAIN = 0;
    static constexpr int TYPE_EXPLODING = 1;
    static constexpr int STATE_FLYING = 0;
    static constexpr int STATE_STUCK = 1;
    static constexpr float RADIUS = 10;
    /// The shape it flies on with after its first touch of a static.
    static constexpr float SMALL_RADIUS = 1;
    static constexpr float VIEW_TOLERANCE = 100;
    /// Seconds between two turns of the picture along the flight.
    static constexpr float TURN_INTERVAL = 0.1f;
    /// Seconds a stuck knife stays.
    static constexpr float STUCK_TIME = 1;
    static constexpr float BOUNCE_VX = 300;
    static constexpr float BOUNCE_VY = 340;
    /// Degrees per second of a bounced knife.
    static constexpr float BOUNCE_SPIN = 700;
    static constexpr float PICTURE_WIDTH = 48;
    static constexpr float PICTURE_HEIGHT = 12;

    /// Flies at `velocity` (px/s) from `owner`, without gravity.
    Knife(Entity* owner, const engine::Vec2& velocity);

    /// A stuck knife reports it when its stuck time is over. Nothing here.
    virtual void onRemoveOnView();
    /// Off the hero's raised shield: falls with gravity, thrown back up and
    /// against its flight, spinning, no longer touching anything.
    virtual void bounce();
    /// Turns the knife back at its thrower at its current speed (without a
    /// thrower, back the way it came).
    void throwBack();
    /// True the first time `entity` is met on the way back.
    bool hitEnemy(Entity* entity);

    bool isOnWayBack() const { return onWayBack_; }
    bool isStuck() const { return stuck_; }
    bool isBounced() const { return bounced_; }
    int getState() const { return state_; }
    int getKnifeType() const { return knifeType_; }
    float getStuckTime() const { return stuckTime_; }
    /// Seconds since it was thrown.
    float getAge() const { return age_; }
    Entity* getOwner() const { return owner_; }

    void update(float dt) override;
    void onHitStatic(Entity* s) override;

protected:
    /// Rotation (degrees) that points the picture along `v`.
    static float flightAngle(const engine::Vec2& v);
    void leave();

    Entity* owner_ = nullptr;
    int knifeType_ = TYPE_PLAIN;
    int state_ = STATE_FLYING;
    float turnTimer_ = 0;
    float stuckCountdown_ = 0;
    float stuckTime_ = STUCK_TIME;
    float radius_ = RADIUS;
    bool onWayBack_ = false;
    bool stuck_ = false;
    bool bounced_ = false;
    bool gone_ = false;
    engine::Vec2 backVelocity_;
    float age_ = 0;
    std::vector<Entity*> hitOnWayBack_;
    /// The knife's picture (replaced by the exploding kind's).
    engine::Node* look_ = nullptr;
};
