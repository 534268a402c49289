/*
 * Steers an entity along a list of route points while its battery drains. `update` asks for routes
 * by message, then either coasts or accelerates towards `target_` under a speed limit.
 * `checkTarget` moves on to the next point, sets a coasting time for sharp turns, or ends the
 * route; `setRoute` starts it moving again.
 */
#include "Classes/objects/Robot.h"

#include <cmath>

#include "engine/base/Random.h"
#include "framework/physics/EntityType.h"

namespace {
/// Degrees per radian as the turn angles are measured (pi taken as 3.14).
constexpr float DEGREES = 180 / 3.14f;
struct TurnDelay {
    float above;  // degrees
    float seconds;
};
// Sharpest first, because the first match wins: a 40 degree turn fails 50, passes 30 and coasts
// 0.2 s. At 20 degrees or less there is no coasting.
constexpr TurnDelay TURN_DELAYS[] = {{50, 0.5f}, {30, 0.2f}, {20, 0.1f}};

float length2(const engine::Vec2& v) { return v.x * v.x + v.y * v.y; }

bool strictlyBetween(float x, float a, float b) { return (a < x && x < b) || (b < x && x < a); }
}  // namespace

Robot::Robot(int, float battery) : battery_(battery) {
    setType(EntityType::ROBOT);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(true);
    setCollision(true);
    restitution_ = RESTITUTION;
    friction_ = 0;
}

void Robot::deactivate() {}
void Robot::outOfBattery() {}
void Robot::adjustSpeed(const engine::Vec2&) {}

bool Robot::checkIfInBetween() const {
    return route_.size() >= 2 && strictlyBetween(getPositionX(), route_[0].x, route_[1].x);
}

void Robot::reachTarget() {
    route_.clear();
    arrived_ = true;
}

void Robot::setRoute(const std::vector<engine::Vec2>& route) {
    if (route.empty()) return;
    route_ = route;
    targetIndex_ = 0;
    arrived_ = false;
    // Already past the first point: it does not turn back for it.
    if (checkIfInBetween()) targetIndex_ = 1;
    target_ = route_[targetIndex_];
    last_ = route_.back();
}

void Robot::update(float dt) {
    Entity::update(dt);
    if (stopped_) return;
    if (velocity_.x > 0) setScaleX(1);
    if (velocity_.x < 0) setScaleX(-1);

    routeTimer_ -= dt;
    // The timer starts at 0, so the first step with a positive `dt` already asks for a route.
    if (routeTimer_ < 0) {
        routeTimer_ = engine::random(ROUTE_TIMER_MIN, ROUTE_TIMER_MAX);
        sendMessage(MSG_ROUTE);
    }
    if (slowDown_ > 0) slowDown_ -= dt;

    if (arrived_ || slowDown_ > 0) {
        // Applied per step: ten steps leave about 60 percent of the speed.
        velocity_ = velocity_ * COAST_FACTOR;
    } else if (!route_.empty()) {
        const engine::Vec2 to = target_ - getPosition();
        const float d = std::sqrt(length2(to));
        engine::Vec2 v = velocity_;
        if (d > 0) v = v + engine::Vec2(to.x / d, to.y / d) * (STEER * dt);
        float limit = maxSpeed_;
        if (!toBag_) {
            const float end2 = length2(last_ - getPosition());
            // At 100 px from the end the limit is 10000 / 40000 of 500, so 125 px/s. A robot
            // returning to the bag skips this and does not brake.
            if (end2 < BRAKE_DISTANCE * BRAKE_DISTANCE) limit = end2 / (BRAKE_DISTANCE * BRAKE_DISTANCE) * maxSpeed_;
        }
        const float speed = std::sqrt(length2(v));
        if (speed > limit) v = speed > 0 ? v * (limit / speed) : v;
        velocity_ = v;
        checkTarget();
    }

    battery_ -= drain_ * dt;
    if (battery_ <= 0) {
        battery_ = 0;
        // Called again in each later step while the battery stays at 0, so overrides must bear
        // repeated calls.
        outOfBattery();
        toBag_ = true;
    }
}

void Robot::checkTarget() {
    const engine::Vec2 to = target_ - getPosition();
    if (length2(to) >= REACH_DISTANCE * REACH_DISTANCE) return;
    const engine::Vec2& v = velocity_;
    bool passed = false;
    // Being near is not enough: the point must also lie behind, judged on the faster axis only.
    // With v = (300, -50) it is passed once the robot's x exceeds the target's, whatever the miss
    // in y.
    if (std::fabs(v.x) > std::fabs(v.y)) {
        passed = (v.x > 0 && target_.x < getPositionX()) || (v.x < 0 && target_.x > getPositionX());
    } else {
        passed = (v.y > 0 && target_.y < getPositionY()) || (v.y < 0 && target_.y > getPositionY());
    }
    if (!passed) return;
    ++targetIndex_;
    if (targetIndex_ >= static_cast<int>(route_.size())) {
        reachTarget();
        return;
    }
    target_ = route_[targetIndex_];
    const engine::Vec2 next = target_ - getPosition();
    const float lengths = std::sqrt(length2(v) * length2(next));
    // Without a speed or a distance there is no angle to measure, and the division below would be
    // by zero.
    if (lengths <= 0) return;
    float c = (v.x * next.x + v.y * next.y) / lengths;
    // Rounding can push the cosine slightly past 1, where `acos` gives NaN.
    c = c > 1 ? 1 : (c < -1 ? -1 : c);
    const float angle = std::acos(c) * DEGREES;
    for (const TurnDelay& turn : TURN_DELAYS) {
        if (angle > turn.above) {
            slowDown_ = turn.seconds;
            break;
        }
    }
}
