/*
 * Lets a ghost fire a sweeping beam, with ghost and beam pointing at each other. startLaser only
 * enters the laser state; the animation's event then sends MSG_MURVEL_LASER, and a Laser built for
 * this ghost registers itself in owner->laser. The beam turns out and back, measuring its length
 * to the nearest wall each tick, and ends through stop(), which calls onLaserComplete to send the
 * ghost to a laugh or idle. The beam retains its ghost, while the ghost holds a plain pointer that
 * is cleared at the end.
 */
#include "Classes/enemies/Enemy1Laser.h"

#include <cmath>

#include "Classes/hero/Hero.h"
#include "Classes/objects/ParticleControl.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/draw/DrawNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/physics/PlatformerWorld.h"

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
constexpr const char* BEAM_FRAME = "laser.png";
constexpr const char* EDGE_FRAME = "laser_edge.png";
const engine::Rect BEAM_INSETS(2, 4.5f, 2, 2);
const engine::Color4F BEAM_COLOUR(1, 0.2f, 0.15f, 1);
const engine::Color4F EDGE_COLOUR(1, 0.85f, 0.3f, 1);
constexpr float EDGE_SIZE = 12;
constexpr float LAUGH_HOP_MIN = 0.5f;
constexpr float LAUGH_HOP_MAX = 2.0f;
constexpr float IDLE_HOP_MIN = 1.0f;
constexpr float IDLE_HOP_MAX = 1.5f;

bool hasFrame(const char* name) { return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name); }

/// The end spark: the sheet's picture, else a drawn square.
engine::Node* edgePicture() {
    if (hasFrame(EDGE_FRAME)) return engine::Sprite::createWithSpriteFrameName(EDGE_FRAME);
    engine::DrawNode* box = engine::DrawNode::create();
    box->drawSolidRect(engine::Vec2(-EDGE_SIZE / 2, -EDGE_SIZE / 2), engine::Vec2(EDGE_SIZE / 2, EDGE_SIZE / 2),
                       EDGE_COLOUR);
    return box;
}
}  // namespace

// --- the beam ---------------------------------------------------------------------------------

Enemy1Laser::Laser::Laser(PlatformerWorld* world, Enemy1Laser* owner, bool facingRight)
    : startAngle(facingRight ? START_RIGHT : START_LEFT),
      endAngle(facingRight ? END_RIGHT : END_LEFT),
      world(world),
      owner(owner) {
    init();
    if (owner) {
        // Held until the destructor, so the beam can still reach its ghost if everything else has
        // let go of it.
        owner->retain();
        owner->laser = this;
    }
    beamHolder = engine::Node::create();
    beamHolder->setPosition(facingRight ? HOLDER_X : -HOLDER_X, HOLDER_Y);
    addChild(beamHolder);
    if (hasFrame(BEAM_FRAME)) {
        engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithSpriteFrameName(BEAM_FRAME, BEAM_INSETS);
        // Anchored at the middle of its left edge, so the beam stretches outwards from the holder
        // and turns about that point.
        sprite->setAnchorPoint(engine::Vec2(0, 0.5f));
        beam = sprite;
    } else {
        // One point long, stretched to the beam's length.
        engine::DrawNode* line = engine::DrawNode::create();
        line->drawSolidRect(engine::Vec2(0, -BEAM_HEIGHT / 2), engine::Vec2(1, BEAM_HEIGHT / 2), BEAM_COLOUR);
        beam = line;
    }
    beamHolder->addChild(beam);
    edge = edgePicture();
    beamHolder->addChild(edge);
    engine::Node* back = edgePicture();
    // The second spark stays at the beam's origin, mirrored; setLength moves only the first one.
    back->setScaleX(-1);
    beamHolder->addChild(back);
    beamHolder->setRotation(startAngle);
    // Swings to endAngle, slowing down, then back to startAngle, speeding up. The end of this
    // sequence is what update() takes as the end of the beam.
    beamHolder->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::RotateTo::create(SWEEP_HALF, endAngle), EASE_RATE),
        engine::EaseIn::create(engine::RotateTo::create(SWEEP_HALF, startAngle), EASE_RATE), nullptr));
}

Enemy1Laser::Laser::~Laser() {
    if (owner) {
        // Clears the pointer only if it still names this beam, since another one may have
        // registered since.
        if (owner->laser == this) owner->laser = nullptr;
        owner->release();
    }
}

void Enemy1Laser::Laser::onEnter() {
    NodeCB::onEnter();
    scheduleUpdate();
    // Measured at once, so the beam has its proper length before the first update.
    setLength();
}

void Enemy1Laser::Laser::setLength() {
    const engine::Vec2 origin = getPosition() + beamHolder->getPosition();
    // Engine rotation is clockwise in degrees, while cos and sin expect counter-clockwise radians,
    // hence the minus: a rotation of 90 gives about -1.57, which points straight down.
    const float angle = -beamHolder->getRotation() * GAME_PI / 180;
    const engine::Vec2 direction(std::cos(angle), std::sin(angle));
    float length =
        world ? world->calculateDistanceToStatic(origin, direction, PROBE_STEP, MAX_LENGTH, PROBE_PRECISION, true) : -1;
    // A negative distance stands for no wall found, or no world to ask; the beam then takes its
    // full length.
    if (length < 0) length = MAX_LENGTH;
    beamLength = length;
    // The sprite is resized so that its end caps keep their shape; the drawn line is one point
    // long, so its scale equals the length.
    if (hasFrame(BEAM_FRAME))
        beam->setContentSize(engine::Size(beamLength, beam->getContentSize().height));
    else
        beam->setScaleX(beamLength);
    beamEndOffset = direction * beamLength;
    edge->setPositionX(beamLength);
}

void Enemy1Laser::Laser::update(float) {
    if (ended) return;
    setLength();
    if (beamHolder->getNumberOfRunningActions() == 0) {
        // Nothing may touch the beam after this call, because the receiver of MSG_END may drop it.
        stop();
        return;
    }
    if (particle) particle->setPosition(getPosition() + beamHolder->getPosition() + beamEndOffset);
}

void Enemy1Laser::Laser::stop() {
    // Both the ghost and update() can end the beam; the flag makes sure that MSG_END goes out
    // once.
    if (ended) return;
    ended = true;
    beamHolder->stopAllActions();
    unscheduleUpdate();
    if (owner) {
        Enemy1Laser* ghost = owner;
        if (ghost->laser == this) ghost->onLaserComplete();
    }
    if (control) control->remove(0, PARTICLE_LINGER);
    // Last: the level may drop the beam when it hears of the end.
    retain();
    call(MSG_END, 0);
    release();
}

void Enemy1Laser::Laser::getSegment(engine::Vec2& from, engine::Vec2& to) const {
    from = getPosition() + beamHolder->getPosition();
    to = from + beamEndOffset;
}

void Enemy1Laser::Laser::setParticle(engine::ParticleSystem* system, ParticleControl* particleControl) {
    particle = system;
    control = particleControl;
    // Starts at the beam's origin; the next update moves it to the far end.
    if (particle) particle->setPosition(getPosition() + beamHolder->getPosition());
}

void Enemy1Laser::Laser::pause() {
    NodeCB::pause();
    // The sweep is an action on the holder, so pausing this node alone would not name it.
    beamHolder->pause();
}

void Enemy1Laser::Laser::resume() {
    NodeCB::resume();
    beamHolder->resume();
}

// --- the ghost ---------------------------------------------------------------------------------

Enemy1Laser::Enemy1Laser(PlatformerWorld* world) : Enemy1(world) {
    enemyType = MURVEL_LASER;
    numCoins = COINS;
    heroRangeX = RANGE_X;
    heroRangeYMin = RANGE_Y_MIN;
    setSlotAlpha("glasses", 1);
}

Enemy1Laser::~Enemy1Laser() = default;

float Enemy1Laser::laserCooldownTime() const {
    if (aggressivity == 0 || aggressivity == 1) return 3;
    if (aggressivity == 2) return 2;
    if (aggressivity == 3) return laserCooldown;
    return 1;
}

// No beam exists yet at this point. The cooldown starts here, so the wind-up and the sweep count
// towards it.
void Enemy1Laser::startLaser() {
    changeState(STATE_MURVEL_LASER, false);
    laserCooldown = laserCooldownTime();
}

void Enemy1Laser::onLaserComplete() {
    // Cleared before the state changes, so that checks on laser already see the beam as gone.
    laser = nullptr;
    if (targetHurtWithin(LAUGH_AFTER_HURT)) {
        changeState(STATE_LAUGH, true);
        jumpTimer = engine::random(LAUGH_HOP_MIN, LAUGH_HOP_MAX);
    } else {
        jumpTimer = engine::random(IDLE_HOP_MIN, IDLE_HOP_MAX);
        changeState(STATE_IDLE, true);
    }
}

void Enemy1Laser::stopLaser() {
    if (laser) laser->stop();
}

void Enemy1Laser::onSeeHero(Hero* hero, bool heroAttackable) {
    // A ghost with a beam out ignores new sightings until the beam ends.
    if (laser) return;
    Enemy1::onSeeHero(hero, heroAttackable);
}

void Enemy1Laser::onSeeHero() {
    if (!targetHero || !targetHero->isAttackable() || laserCooldown > 0) return;
    // Skips a hero whose feet are REACH_ABOVE or more above the ghost's position.
    if (!(targetHero->getBottom() - REACH_ABOVE < getPositionY())) return;
    if (!isOnGround()) {
        // The shot is remembered and onLanding fires it, if the ghost then faces its target.
        laserOnLanding = true;
        return;
    }
    if (facesTarget()) startLaser();
}

void Enemy1Laser::updateLife(float dt) {
    Enemy1::updateLife(dt);
    if (laserCooldown >= 0) laserCooldown -= dt;
    // The beam takes its position from the ghost each tick and so follows it when it is moved.
    if (laser) laser->setPosition(getPosition());
}

void Enemy1Laser::jump() {
    // The state check covers the wind-up, when the animation is running but no beam exists yet.
    if (laser || state_ == STATE_MURVEL_LASER) return;
    Enemy1::jump();
}

void Enemy1Laser::closeAttack(engine::Node* target) {
    // Stopping first lets onLaserComplete choose its laugh or idle before the melee state is
    // requested; the other order would overwrite the melee.
    stopLaser();
    Enemy1::closeAttack(target);
}

bool Enemy1Laser::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    // Any hit that arrives here cuts the beam, even one that Enemy1 then refuses.
    stopLaser();
    return Enemy1::attackedBy(attacker, push, damage, hitPoint);
}

void Enemy1Laser::onLanding(Entity* s) {
    Enemy1::onLanding(s);
    if (!laserOnLanding) return;
    // Cleared before the facing check, so a missed chance is not carried over to a later landing.
    laserOnLanding = false;
    if (facesTarget() && !hasDied()) startLaser();
}

void Enemy1Laser::onStateChanged() {
    Enemy1::onStateChanged();
    if (state_ == STATE_MURVEL_LASER) playAnimation("laser", 1, false);
}

bool Enemy1Laser::isAllowStateChange(int state) {
    // Holds the ghost in the laser state against ordinary idle and landing requests while it winds
    // up and fires.
    if (state_ == STATE_MURVEL_LASER && (state == STATE_IDLE || state == STATE_LANDING)) return false;
    return Enemy1::isAllowStateChange(state);
}

bool Enemy1Laser::allowFlip() { return state_ != STATE_MURVEL_LASER && Enemy1::allowFlip(); }

void Enemy1Laser::onAnimationEvent(const std::string& name) {
    if (name == "laser") {
        // Sent at the animation's event, so the beam is requested after the wind-up and not on
        // entering the state.
        sendMessage(MSG_MURVEL_LASER);
        playSound("enemy1_laser");
        return;
    }
    Enemy1::onAnimationEvent(name);
}
