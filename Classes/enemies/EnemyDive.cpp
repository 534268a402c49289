/*
 * Moves a swimmer by small changes of velocity. Each updateLife() steers toward the hero or toward
 * a random wander point, then sets the facing, stops any rise above the surface and asks for the
 * water zone when due. Seeing or losing the hero switches between the two modes. Death runs in two
 * steps: attackedBy() turns gravity on, and onLanding() removes the body at the bottom.
 */
#include "Classes/enemies/EnemyDive.h"

#include <cmath>

#include "Classes/hero/Hero.h"
#include "Classes/objects/WaterDeep.h"
#include "engine/base/Random.h"

EnemyDive::EnemyDive() {
    setGravityRatio(0);
    setMaxFallSpeed(MAX_FALL_SPEED);
    setStaticCollision(false);
    heroRangeX = RANGE_X;
    heroRangeYPlus = RANGE_Y;
    heroRangeYMin = -RANGE_Y;
}

// (3, 2) gives half-ranges of 192 and 128 px. The new values take effect when the next wander
// point is picked.
void EnemyDive::setPatrolDist(int px, int py) {
    if (px == 0 && py == 0) return;
    patrolX = px * TILE;
    patrolY = py * TILE;
}

void EnemyDive::setInDeepWater(WaterDeep* water) {
    deepWater = water;
    waterRefreshTimer = WATER_REFRESH;
}

void EnemyDive::getPatrolPos() {
    wanderTimer = WANDER_TIME;
    // Half ranges, whatever their sign: a reversed range would always give
    // its lower end and send the swimmer away for ever.
    const float halfX = std::fabs(patrolX);
    const float halfY = std::fabs(patrolY);
    wanderPoint = getPosition() + engine::Vec2(engine::random(-halfX, halfX), engine::random(-halfY, halfY));
}

bool EnemyDive::activate() {
    const bool result = Enemy::activate();
    setGravityRatio(0);
    changeState(STATE_DIVE_WANDER, true);
    return result;
}

bool EnemyDive::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    // Only the sign of the push counts; a push with no sideways part sends the swimmer left.
    const engine::Vec2 nudge(push.x > 0 ? HIT_PUSH : -HIT_PUSH, 0);
    const bool counted = Enemy::attackedBy(attacker, nudge, damage, hitPoint);
    if (counted) {
        delayer.addDelay(HIT_RECOVERY, [this] {
            // A dead swimmer keeps its dying state; it only stops drifting.
            if (!hasDied()) changeState(STATE_IDLE, true);
            setVX(0);
        });
    }
    if (hasDied()) {
        changeState(STATE_DYING, true);
        setGravityRatio(SINK_GRAVITY);
        reportRemove();
    }
    return counted;
}

void EnemyDive::steer(const engine::Vec2& direction, float dt) {
    // A target exactly at the swimmer's position gives no direction: the
    // swimmer then drifts instead of taking a direction of NaNs.
    const engine::Vec2 unit = direction.getNormalized();
    engine::Vec2 v = getV() + unit * (STEER_ACCELERATION * dt);
    // The cap rescales the whole vector, so the heading is kept: 98 px/s plus a 0.02 s step of 4
    // straight ahead gives 102, cut to 100.
    if (v.lengthSquared() > SWIM_SPEED * SWIM_SPEED) v = v.getNormalized() * SWIM_SPEED;
    setV(v);
}

void EnemyDive::keepBelowSurface() {
    // Acts only on a rising swimmer, so one whose top is over the surface can still swim back
    // down.
    if (!deepWater || getTop() <= deepWater->getTop() || getV().y <= 0) return;
    setVY(0);
    // A timer of 0 falls below 0 on the next wandering tick, which then picks a new point.
    // Reaching a point, hitting a wall and losing the hero use the same signal.
    if (state_ == STATE_DIVE_WANDER) wanderTimer = 0;
}

void EnemyDive::updateLife(float dt) {
    if (isInView()) {
        bubbleTimer -= dt;
        if (bubbleTimer < 0) {
            bubbleTimer = engine::random(BUBBLE_MIN, BUBBLE_MAX);
            sendMessage(MSG_BUBBLE);
        }
    }
    if (state_ == STATE_DIVE_CHASE && targetHero) {
        steer(targetHero->getPosition() - getPosition(), dt);
    } else if (state_ == STATE_DIVE_WANDER) {
        wanderTimer -= dt;
        if (wanderTimer < 0) {
            getPatrolPos();
        } else {
            const engine::Vec2 d = wanderPoint - getPosition();
            if (d.lengthSquared() < WANDER_REACHED * WANDER_REACHED)
                wanderTimer = 0;
            else
                steer(d, dt);
        }
    }
    if (getV().x > FACE_SPEED)
        setScaleX(1);
    else if (getV().x < -FACE_SPEED)
        setScaleX(-1);
    keepBelowSurface();
    waterRefreshTimer -= dt;
    // Repeats every tick until setInDeepWater() answers and restarts the timer, even if the answer
    // is no water.
    if (waterRefreshTimer < 0) sendMessage(MSG_MURVEL_DIVE_WATER);
}

void EnemyDive::onSeeHero() {
    Enemy::onSeeHero();
    changeState(targetHero && targetHero->diving ? STATE_DIVE_CHASE : STATE_DIVE_WANDER, false);
}

void EnemyDive::onUnSeeHero() {
    Enemy::onUnSeeHero();
    // Without this test a swimmer not yet activated would be put into the wander state.
    if (!isActivated()) return;
    changeState(STATE_DIVE_WANDER, false);
    wanderTimer = 0;
}

bool EnemyDive::isAllowStateChange(int state) { return Enemy::isAllowStateChange(state) && state > STATE_LANDING; }

void EnemyDive::onLanding(Entity*) {
    // `sunk` lets only the first contact of a dead body schedule the removal.
    if (!hasDied() || sunk) return;
    sunk = true;
    vanish();
    delayer.addDelay(REMOVE_AFTER_BOTTOM, [this] { remove(true); });
}

void EnemyDive::reset() {
    Enemy::reset();
    sunk = false;
    // The zone is dropped and the timer cleared, so the next updateLife() asks for the water
    // again.
    deepWater = nullptr;
    waterRefreshTimer = 0;
}

void EnemyDive::onHitStatic(Entity* s) {
    Enemy::onHitStatic(s);
    wanderTimer = 0;
}
