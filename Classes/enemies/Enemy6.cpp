/*
 * Moves a gravity-free flyer that drifts between random points and dives at a hero it sees. Each
 * tick updateLife hands over to updatePatrol or updateDive by state_, and both move it through
 * steer, which turns a goal point into velocity and facing. That facing feeds isHeroInView, which
 * starts a dive when attackTimer runs out and ends one when the hero slips out of the cone. Blows
 * that do no harm go through disappear, and hiddenTimer brings it back through appear.
 */
#include "Classes/enemies/Enemy6.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Classes/hero/Hero.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/ui/NodeRTT.h"

std::shared_ptr<const spine::SkeletonData> Enemy6::spinejsonData;

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
// Playback rate of the "fly" clip in a dive; a patrol plays it at 1.
constexpr float DIVE_FLY_SCALE = 6;

/// Uniform integer between a and b whichever is larger: a map may give a negative size.
int drawBetween(int a, int b) { return engine::random(std::min(a, b), std::max(a, b)); }
}  // namespace

Enemy6::Enemy6(PlatformerWorld* world) : world(world) {
    enemyType = KUYANG;
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    restitution_ = RESTITUTION;
    friction_ = 0;
    numCoins = COINS;
    activatedDist = ACTIVATED_DIST;
    activatedYMin = ACTIVATED_Y_MIN;
    heroRangeX = HERO_RANGE_X;
    heroRangeYMin = HERO_RANGE_Y_MIN;
    soundTimer = engine::random(SOUND_MIN, SOUND_MAX);
    if (!spinejsonData)
        spinejsonData = spine::SkeletonDataCache::getInstance()->load("anim/enemy6.json", "anim/enemy6.atlas", 1);
    skeleton = spine::SkeletonAnimation::createWithData(spinejsonData);
    // Mirrors the skeleton alone. steer flips the whole node, so the two scales multiply and this
    // one must stay apart from the facing.
    skeleton->setScaleX(-1);
    skeletonWrapper = NodeRTT::create(skeleton, RENDER_SIZE, RENDER_SIZE);
    skeletonWrapper->setPosition(0, RENDER_Y);
    addChild(skeletonWrapper);
    look = skeletonWrapper;
    playFly(1);
    // Looping clips report completion too, so all but "attack" are ignored. With aggressivity 0
    // the next try comes after a draw of 2 to 4 s plus 3 s, so 5 to 7 s.
    skeleton->setCompleteListener([this](spine::TrackEntry* entry) {
        if (!entry || !entry->getAnimation() || entry->getAnimation()->name != "attack") return;
        changeState(STATE_KUYANG_PATROL, true);
        setNextAttackTime();
        attackTimer += CLOSE_ATTACK_REST;
    });
}

void Enemy6::setPatrol(float dx, float dy) {
    patrolWidth = dx * TILE;
    patrolDepth = dy * TILE;
}

// A "fly" clip already running keeps its place and just changes speed, so going from patrol to
// dive does not jerk the wings.
void Enemy6::playFly(float timeScale) {
    skeleton->setTimeScale(timeScale);
    if (!isAnimationPlaying(skeleton, "fly")) skeleton->setAnimation(0, "fly", true);
}

bool Enemy6::activate() {
    Enemy::activate();
    setGravityRatio(0);
    // Put back to sleep while faded out, it wakes shown.
    hidden = false;
    hiddenTimer = 0;
    // The origin has to be stored before the first draw, which is taken around it.
    patrolOrigin = getPosition();
    defineTargetPos();
    changeState(STATE_KUYANG_PATROL, true);
    return true;
}

// With the default box, x is drawn up to 384 px either side of the origin and y from 256 px below
// it up to its own height.
void Enemy6::defineTargetPos() {
    const engine::Vec2 here = getPosition();
    const int w = static_cast<int>(patrolWidth);
    // The box lies below the wake-up point whatever the depth's sign.
    const int d = std::abs(static_cast<int>(patrolDepth));
    // A box walled in everywhere would keep it drawing forever: after a
    // bounded number of tries it heads back to where it woke.
    bool found = false;
    for (int i = 0; i < MAX_TARGET_DRAWS && !found; ++i) {
        target = engine::Vec2(patrolOrigin.x + static_cast<float>(drawBetween(-w, w)),
                              patrolOrigin.y + static_cast<float>(drawBetween(-d, 0)));
        // The world tests the entity where it stands, so it is moved to each candidate and put
        // back to `here` once the draws are over.
        setPosition(target);
        found = !world || !world->isEntityHitStatic(this);
    }
    if (!found) target = patrolOrigin;
    setPosition(here);
    retargetTimer = RETARGET_TIME;
}

// Being near is not enough: it must have passed the target along the axis it moves on faster. With
// velocity (150, 40) and the target at (-10, 5) from it, x decides and the target is reached; at
// (10, 5) it is not yet. Standing still never counts, so then retargetTimer brings the next draw.
bool Enemy6::isReachTarget() const {
    const engine::Vec2 to = target - getPosition();
    if (to.lengthSquared() > REACH_DIST * REACH_DIST) return false;
    const engine::Vec2 v = getV();
    if (std::fabs(v.x) >= std::fabs(v.y)) return (v.x > 0 && to.x < 0) || (v.x < 0 && to.x > 0);
    return (v.y > 0 && to.y < 0) || (v.y < 0 && to.y > 0);
}

void Enemy6::setNextAttackTime() {
    // A negative aggressivity draws nothing and leaves the timer as it stands.
    if (aggressivity < 0) return;
    switch (aggressivity) {
        case 0:
            attackTimer = engine::random(2.0f, 4.0f);
            break;
        case 1:
            attackTimer = engine::random(1.0f, 3.0f);
            break;
        case 2:
            attackTimer = engine::random(1.0f, 2.0f);
            break;
        default:
            attackTimer = engine::random(0.5f, 1.0f);
            break;
    }
}

bool Enemy6::isHeroInView() const {
    if (!targetHero || hidden) return false;
    const engine::Vec2 facing(getScaleX() > 0 ? 1.0f : -1.0f, 0);
    const engine::Vec2 to = targetHero->getPosition() - getPosition();
    // Signed angle from the facing to the hero, from cross and dot product. Facing right, a hero
    // at (100, -100) gives about -45 degrees and is seen; one at (100, 200) gives about 63 and is
    // not. Distance plays no part.
    const float angle = std::atan2(facing.x * to.y - facing.y * to.x, facing.x * to.x + facing.y * to.y);
    const float degrees = angle * 180 / GAME_PI;
    return degrees > -VIEW_ANGLE && degrees < VIEW_ANGLE;
}

void Enemy6::attackHero() {
    changeState(STATE_KUYANG_DIVE, false);
    diveTimer = DIVE_TIME;
}

// Patrolling goes on while it is faded out, but isHeroInView then fails, so no dive can start and
// one under way ends at its next update.
void Enemy6::disappear() {
    setCollision(false);
    runAction(engine::FadeOut::create(HIDE_FADE));
    hiddenTimer = HIDDEN_TIME;
    hidden = true;
}

void Enemy6::appear() {
    setCollision(true);
    runAction(engine::FadeIn::create(HIDE_FADE));
    hidden = false;
}

// A dive tick of 1/60 s adds about 33 px/s toward the hero. The cap applies at once: the first
// patrol tick after a dive at 700 px/s cuts it to 200.
void Enemy6::steer(const engine::Vec2& to, float accel, float cap, float dt) {
    engine::Vec2 toward = to - getPosition();
    const float length = toward.length();
    // On the very spot of the goal there is no direction, and dividing by the length would fail.
    if (length > 0) toward = toward * (1 / length);
    engine::Vec2 v = getV() + toward * (accel * dt);
    const float speed = v.length();
    if (speed > cap) v = v * (cap / speed);
    setV(v);
    if (v.x > TURN_SPEED) {
        Node::setScaleX(1);
    } else if (v.x < -TURN_SPEED) {
        Node::setScaleX(-1);
    }
}

void Enemy6::updateDive(float dt) {
    // This test also covers a missing hero, so it must come before targetHero is used below.
    if (!isHeroInView()) {
        changeState(STATE_KUYANG_PATROL, true);
        return;
    }
    steer(targetHero->getPosition(), DIVE_ACCEL, DIVE_SPEED, dt);
    if (diveTimer > 0) {
        diveTimer -= dt;
        if (diveTimer < 0) changeState(STATE_KUYANG_PATROL, true);
    }
}

void Enemy6::updatePatrol(float dt) {
    steer(target, PATROL_ACCEL, PATROL_SPEED, dt);
    retargetTimer -= dt;
    if (retargetTimer < 0 || isReachTarget()) defineTargetPos();
    attackTimer -= dt;
    if (attackTimer < 0) {
        // Redrawn before the view test, so a try that finds no hero costs a full wait: with
        // aggressivity 1, another 1 to 3 s.
        setNextAttackTime();
        if (isHeroInView()) attackHero();
    }
    soundTimer -= dt;
    if (soundTimer < 0) {
        soundTimer = engine::random(SOUND_MIN, SOUND_MAX);
        if (isInView()) playSound(activationSound());
    }
}

void Enemy6::updateLife(float dt) {
    if (state_ == STATE_KUYANG_DIVE) {
        updateDive(dt);
    } else if (state_ == STATE_KUYANG_PATROL) {
        updatePatrol(dt);
    }
    if (hiddenTimer > 0) {
        hiddenTimer -= dt;
        if (hiddenTimer < 0) appear();
    }
}

void Enemy6::onLanding(Entity* s) { Enemy::onLanding(s); }

// The comparison is by number: states up to STATE_LANDING are refused, so renumbering the base
// states changes what this flyer can enter.
bool Enemy6::isAllowStateChange(int next) { return next > STATE_LANDING && Enemy::isAllowStateChange(next); }

void Enemy6::onStateChanged() {
    Enemy::onStateChanged();
    if (state_ == STATE_KUYANG_PATROL) {
        playFly(1);
    } else if (state_ == STATE_KUYANG_DIVE) {
        playFly(DIVE_FLY_SCALE);
    }
}

void Enemy6::flip() {
    // In a patrol the facing belongs to steer, which sets it from vx.
    if (state_ != STATE_KUYANG_PATROL) Enemy::flip();
}

void Enemy6::onAnimCloseAttack() {
    // A dive may have left the rate at 6.
    skeleton->setTimeScale(1);
    skeleton->setAnimation(0, "attack", false);
}

void Enemy6::burn(bool on) {
    burning = on;
    skeleton->setColor(on ? engine::Color3B(60, 60, 60) : engine::Color3B(255, 255, 255));
}

bool Enemy6::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    if (attacker && attacker->getType() == EntityType::KAME) {
        const bool counted = Enemy::attackedBy(attacker, push, damage, hitPoint);
        if (counted && hasDied()) {
            // The dead body gets its weight back and, with static collision off, drops through the
            // ground. The fade starts after 0.5 s and lasts 0.5 s, so it is over when the removal
            // is reported at 1 s.
            setGravityRatio(1);
            skeleton->setTimeScale(1);
            skeleton->setAnimation(0, "die", false);
            sendMessage(MSG_DROP_COINS);
            setStaticCollision(false);
            playSound("enemy6_die");
            delayer.addDelay(DEATH_FADE_DELAY, [this] { runAction(engine::FadeOut::create(DEATH_FADE)); });
            delayer.addDelay(REMOVE_DELAY, [this] { reportRemove(); });
        }
        return counted;
    }
    if (isAttackable() && state_ != STATE_KUYANG_DIVE) disappear();
    return false;
}

bool Enemy6::stompedBy(Entity*) {
    // Unlike a stick or a shot, a stomp works during a dive as well.
    if (isAttackable()) disappear();
    return false;
}
