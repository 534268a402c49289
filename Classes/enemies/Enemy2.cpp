/*
 * Moves a ghost by timed pushes instead of walking. When the move countdown expires on the ground,
 * updateLife enters the drift state, which plays "move"; that animation's event calls move2, and a
 * delayed callback ends the push. Completed animations drive the rest: "attack" returns to idle,
 * and "die" starts the vanishing and may drop the head. Subclasses reuse this chain through the
 * virtual hooks and their own skeleton cache.
 */
#include "Classes/enemies/Enemy2.h"

#include <cmath>

#include "Classes/app/Util.h"
#include "Classes/enemies/EnemySkeletonLook.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/ui/NodeRTT.h"

std::shared_ptr<const spine::SkeletonData> Enemy2::spinejsonData;

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
constexpr float FAST_SCALE = 2;
const engine::Color3B SCORCHED(60, 60, 60);
const engine::Color3B PLAIN(255, 255, 255);
}  // namespace

// The static cache goes in by reference, so the first nurse built fills it for later ones.
Enemy2::Enemy2() : Enemy2("enemy2", "enemy2", RENDER_Y, spinejsonData) {}

Enemy2::Enemy2(const char* json, const char* atlas, float renderY, std::shared_ptr<const spine::SkeletonData>& cache) {
    enemyType = SUSTER;
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    // Random first delays keep nurses created together from drifting and sounding in step.
    moveTimer = engine::random(FIRST_MOVE_MIN, FIRST_MOVE_MAX);
    soundTimer = engine::random(SOUND_MIN, SOUND_MAX);
    // Read once per class; every nurse builds its own node over the shared data.
    if (!cache)
        cache = spine::SkeletonDataCache::getInstance()->load(std::string("anim/") + json + ".json",
                                                              std::string("anim/") + atlas + ".atlas", 1);
    skeleton = spine::SkeletonAnimation::createWithData(cache);
    skeletonWrapper = NodeRTT::create(skeleton, RENDER_SIZE, RENDER_SIZE);
    // This reference keeps the wrapper alive until the destructor releases it.
    skeletonWrapper->retain();
    skeletonWrapper->setPosition(0, renderY);
    addChild(skeletonWrapper);
    look = skeletonWrapper;
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& name) { onAnimationEvent(name); });
}

Enemy2::~Enemy2() {
    if (skeletonWrapper) skeletonWrapper->release();
}

void Enemy2::playAnimation(const char* name, float timeScale, bool loop) {
    if (!skeleton) return;
    skeleton->setTimeScale(timeScale);
    skeleton->setAnimation(0, name, loop);
}

// --- sub-base hooks -------------------------------------------------------------------

void Enemy2::move2(float speed) {
    // On flat ground a push of 500 keeps speed 500 and friction 0.1; on a slope it becomes 600
    // with friction 0.05.
    walkSpeed_ = speed;
    drifting = true;
    friction_ = driftFriction;
    if (getSlope() != 0) {
        friction_ = driftFriction * SLOPE_FRICTION_FACTOR;
        walkSpeed_ = speed * SLOPE_SPEED_FACTOR;
    }
    setMove(!facesRight(), facesRight());
    // Friction and the drifting flag are reset whatever happened meanwhile, but idle follows only
    // if the drift state still holds, so a hit or death during the push is not overridden.
    delayer.addDelay(DRIFT_TIME, [this] {
        drifting = false;
        friction_ = normalFriction;
        if (state_ == STATE_SUSTER_DRIFT) changeState(STATE_IDLE, true);
    });
    playDriftSound();
}

void Enemy2::playDriftSound() { playSound("enemy2_drift"); }

void Enemy2::onAnimationEvent(const std::string& name) {
    if (name == "move") move2(DRIFT_SPEED);
}

void Enemy2::onAnimationCompleted(const std::string& name) {
    if (name == "attack") {
        changeState(STATE_IDLE, true);
    } else if (name == "die") {
        // A vanish countdown already running means this completion was handled, so neither the
        // vanishing nor the head is started twice.
        if (vanishTimer > 0) return;
        vanish();
        // Facing uphill, the nurse keeps its head even when the bomb was asked for.
        if (headBomb && !facesUphill()) removeHead();
    }
}

// --- operations -------------------------------------------------------------------------

void Enemy2::removeHead() {
    if (skeleton)
        if (spine::Slot* head = skeleton->findSlot("enemy2_head")) head->getColor().a = 0;
    sendMessage(MSG_SUSTER_HEAD_OFF);
}

// The default serves levels above 2; updateLife does not call this for negative ones.
float Enemy2::drawDriftDelay() const {
    switch (aggressivity) {
        case 0:
            return engine::random(1.0f, 2.0f);
        case 1:
            return engine::random(0.5f, 1.5f);
        case 2:
            return engine::random(0.25f, 1.0f);
        default:
            return engine::random(0.2f, 0.5f);
    }
}

void Enemy2::applyTilt() {
    if (!skeletonWrapper) return;
    if (getSlope() == 0) {
        skeletonWrapper->setRotation(0);
        return;
    }
    // The slope is taken as radians: 0.5 gives about 28.7 degrees. The sign follows the facing
    // because a negative x scale mirrors the rotation too.
    const float degrees = getSlope() * 180 / GAME_PI;
    skeletonWrapper->setRotation(facesRight() ? -degrees : degrees);
}

// A slope of 0 is never uphill, so on flat ground the head can come off.
bool Enemy2::facesUphill() const { return (facesRight() && getSlope() > 0) || (getScaleX() < 0 && getSlope() < 0); }

// --- redefined enemy operations ---------------------------------------------------------------

void Enemy2::onLanding(Entity* s) { Enemy::onLanding(s); }

void Enemy2::onAnimIdle() { playAnimation("idle", 1, true); }

bool Enemy2::isAllowStateChange(int state) {
    // A drifting nurse never shows the run state, forced or not.
    if (state == STATE_RUN) return false;
    if (!Enemy::isAllowStateChange(state)) return false;
    // Keeps idle requests from cutting a push short; the callback in move2 passes true when it
    // asks for idle.
    if (state_ == STATE_SUSTER_DRIFT && state == STATE_IDLE) return false;
    return state_ != STATE_DYING;
}

void Enemy2::onStateChanged() {
    Enemy::onStateChanged();
    // The push does not start here but at the "move" event inside this animation.
    if (state_ == STATE_SUSTER_DRIFT) playAnimation("move", FAST_SCALE, false);
}

bool Enemy2::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2&) {
    const bool counted = Enemy::attackedBy(attacker, push, damage, engine::Vec2(0, 0));
    // Stops updateLife from renewing the slope speed. The delayed callback stays pending and still
    // restores the friction.
    drifting = false;
    return counted;
}

void Enemy2::burn(bool on) {
    burning = on;
    if (skeleton) skeleton->setColor(on ? SCORCHED : PLAIN);
}

void Enemy2::setSpesials(const std::string& special) {
    // Pieces are compared whole: "2,1" gives the bomb, "10" does not.
    for (const std::string& piece : Util::split(special, ","))
        if (piece == "1") headBomb = true;
}

void Enemy2::onSeeHero(Hero* hero, bool heroAttackable) {
    // A push carries the nurse past the hero before it may turn.
    if (std::abs(getV().x) <= SEE_SPEED_LIMIT) Enemy::onSeeHero(hero, heroAttackable);
}

bool Enemy2::activate() {
    Enemy::activate();
    applyTilt();
    return true;
}

void Enemy2::onAnimAttacked() { playAnimation("attacked", FAST_SCALE, false); }
void Enemy2::onAnimCloseAttack() { playAnimation("attack", FAST_SCALE, false); }

void Enemy2::onAnimDying() {
    // In the air the last tilt is kept.
    if (isOnGround()) applyTilt();
    playAnimation("die", 1, false);
}

void Enemy2::updateLife(float dt) {
    moveTimer -= dt;
    if (moveTimer < 0) {
        // Below 0 nothing is drawn: the countdown stays expired and the
        // nurse drifts again as soon as the last drift ends.
        if (aggressivity >= 0) moveTimer = drawDriftDelay();
        // The delay was already redrawn above, so a nurse that is airborne now waits out another
        // one before it tries again.
        if (state_ != STATE_SUSTER_DRIFT && isOnGround()) changeState(STATE_SUSTER_DRIFT, false);
    }
    if (getSlope() != 0 && drifting) {
        // Feeds the present speed back as the walking speed, so a velocity of (300, 400) carries
        // on at 500 along the slope instead of returning to the push's first value.
        walkSpeed_ = getV().length();
        setMove(!facesRight(), facesRight());
    }
    soundTimer -= dt;
    if (soundTimer < 0) {
        soundTimer = engine::random(SOUND_MIN, SOUND_MAX);
        playSound(activationSound());
    }
    if (isOnGround()) applyTilt();
}
