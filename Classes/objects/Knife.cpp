/*
 * Moves a thrown knife through flight, a possible bounce or return, and sticking. Contacts and
 * outside calls set velocity and flags; update() then reads them to re-aim the picture, count down
 * the stuck time or leave. Removal goes through leave(), which gone_ limits to one run.
 */
#include "Classes/objects/Knife.h"

#include <algorithm>
#include <cmath>

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {
constexpr float PI = 3.14f;
}  // namespace

Knife::Knife(Entity* owner, const engine::Vec2& velocity) : owner_(owner) {
    setType(EntityType::KNIFE);
    setCircle(RADIUS);
    setGravityRatio(0);
    inViewTolerance_ = VIEW_TOLERANCE;
    setV(velocity);
    // A leftward flight turns the picture by about 180 degrees, which would show it upside down;
    // mirroring it vertically rights it.
    if (velocity.x < 0) setScaleY(-1);
    setRotation(flightAngle(velocity));
    look_ = Picture::frame("knife.png", engine::Size(PICTURE_WIDTH, PICTURE_HEIGHT));
    addChild(look_);
}

// With y pointing up, a rising flight needs a negative angle: (100, 100) gives about -45.
float Knife::flightAngle(const engine::Vec2& v) { return std::atan2(-v.y, v.x) * 180 / PI; }

void Knife::onRemoveOnView() {}

void Knife::bounce() {
    setCollision(false);
    setGravityRatio(1);
    const bool right = getV().x > 0;
    setV(right ? -BOUNCE_VX : BOUNCE_VX, BOUNCE_VY);
    setAngularSpeed(right ? -BOUNCE_SPIN : BOUNCE_SPIN);
    // Keeps update() from turning the picture back along the flight, which would disturb the spin.
    bounced_ = true;
}

void Knife::throwBack() {
    const engine::Vec2 to = owner_ ? owner_->getPosition() - getPosition() : engine::Vec2();
    const float length = std::sqrt(to.x * to.x + to.y * to.y);
    const engine::Vec2 v = getV();
    // Only the direction changes: at 300 px/s, with the thrower 30 px right and 40 px up, length
    // is 50, the factor 6 and the result (180, 240).
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // Without a thrower to aim at, it goes back the way it came.
    backVelocity_ = length > 0 ? to * (speed / length) : engine::Vec2(-v.x, -v.y);
    setV(backVelocity_);
    setScaleY(backVelocity_.x < 0 ? -1 : 1);
    setRotation(flightAngle(backVelocity_));
    onWayBack_ = true;
}

bool Knife::hitEnemy(Entity* entity) {
    if (std::find(hitOnWayBack_.begin(), hitOnWayBack_.end(), entity) != hitOnWayBack_.end()) return false;
    hitOnWayBack_.push_back(entity);
    return true;
}

void Knife::update(float dt) {
    Entity::update(dt);
    if (gone_) return;
    age_ += dt;
    if (state_ == STATE_FLYING && !onWayBack_ && !bounced_) {
        turnTimer_ -= dt;
        if (turnTimer_ < 0) {
            turnTimer_ = TURN_INTERVAL;
            setRotation(flightAngle(getV()));
        }
    }
    if (state_ == STATE_STUCK) {
        stuckCountdown_ -= dt;
        if (stuckCountdown_ < 0) {
            // Comes before leave(), so that an override can report while the knife is still in the
            // world.
            onRemoveOnView();
            leave();
            return;
        }
    }
    if (!isInView()) leave();
}

void Knife::leave() {
    if (gone_) return;
    gone_ = true;
    remove(true);
}

void Knife::onHitStatic(Entity*) {
    setGravityRatio(0);
    // radius_ starts at 10, so the first touch ends in this branch; at 1 the next touch goes on to
    // stick.
    if (radius_ > 2) {
        radius_ = SMALL_RADIUS;
        setCircle(SMALL_RADIUS);
        setV(getLastV());
        return;
    }
    if (stuck_) return;
    setCollision(false);
    setStaticCollision(false);
    setV(0, 0);
    state_ = STATE_STUCK;
    stuckCountdown_ = stuckTime_;
    setAngularSpeed(0);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("knife_stuck", 1, 0);
    stuck_ = true;
}
