// The hero's state rules, frame step and movement: walking, jumping,
// crawling, diving, landing and walls.
//
// Frame step order matters: the walking states are proposed first, then
// facing, the swing's hit object, the timers (each ends its condition once),
// the fall out of the map, crawling, deep water and breath, and last the
// hero's own delayed callbacks.
#include <cmath>

#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroMessage.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/hero/Weapon.h"
#include "Classes/objects/QuickSand.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/ui/NodeRTT.h"

using namespace HeroMessage;

// --- state rules -------------------------------------------------------------------------

bool Hero::isAllowStateChange(int next) {
    // The rules run from strictest to loosest, and the first match decides. A start lock refuses
    // everything, burnt gives way only to hurt, and dead gives way to nothing.
    const int c = getState();
    if (startLockTime_ > 0) return false;
    if (c == HERO_STATE_BURNT) return next == HERO_STATE_HURT;
    if (c == HERO_STATE_DEAD) return false;
    if (c == HERO_STATE_HURT) {
        // A hurt hero in the air keeps that state until he touches ground. Even there he can't go
        // straight to running or jumping, and idle must wait until his upward speed has dropped to
        // HURT_MAX_VY.
        if (!isOnGround() || next == STATE_RUN || next == STATE_JUMP_UP) return false;
        if (next == STATE_IDLE) return getV().y <= HURT_MAX_VY;
        return true;
    }
    // Tests the current state, not the requested one.
    auto in = [c](std::initializer_list<int> states) {
        for (int s : states)
            if (s == c) return true;
        return false;
    };
    if (next == STATE_JUMP_UP || next == STATE_JUMP_DOWN || next == STATE_LANDING)
        return !in({100, 108, 109, 110, 111, 112, 113, 115});
    // The three lists differ on purpose of the checks below and above, so edit them separately.
    // From 112, for example, running is allowed but idle and jumping are refused; from 114,
    // jumping is allowed but idle and running are refused.
    if (next == STATE_IDLE) return !(c == STATE_LANDING || c == 100 || c == 102 || (c >= 108 && c <= 115));
    if (next == STATE_RUN) return !in({100, 109, 110, 111, 113, 114, 115});
    return true;
}

void Hero::onStateChanged() {
    if (usingShield_) resetPose();
    GameChar::onStateChanged();
    // Undoes the friction that the ward state sets below, so that value lasts only until the next
    // state change.
    friction_ = savedFriction_;
    switch (getState()) {
        case HERO_STATE_ATTACK:
            startAttackState();
            break;
        case HERO_STATE_HURT:
            onAnimAttacked();
            break;
        case HERO_STATE_RELOAD:
            setAnimation("reload", false, 1);
            break;
        case HERO_STATE_DEAD:
            playDeathAnimation();
            if (getSlope() != 0) {
                // Turns the slope from radians into degrees so the body lies along the ground. The
                // sign follows the facing: a slope of 0.5 gives about -29 degrees facing right and
                // +29 facing left.
                float sign = getScaleX() > 0 ? -180.0f : 180.0f;
                currentSkeleton_->setRotation(getSlope() * sign / PI_314);
            }
            break;
        case HERO_STATE_BURNT:
            setAnimation("burnt", true, 2);
            break;
        case HERO_STATE_THROW:
            setAnimation(isOnGround() ? "throw" : "throw_jump", false, 2);
            break;
        case HERO_STATE_STUCK:
            setAnimation("glued", true, 1);
            break;
        case HERO_STATE_SHOCK:
            setAnimation("stroom", false, 1);
            break;
        case HERO_STATE_DANCE:
            setAnimation("dance3", true, 1);
            break;
        case HERO_STATE_THROW_BOMB:
            if (isOnGround()) {
                setAnimation("throw_bomb", false, 2);
            } else {
                setAnimation("throw_bomb_jump", false, 3);
            }
            break;
        case HERO_STATE_WARD:
            setAnimation(isOnGround() ? "ward" : "ward_jump", false, 1);
            friction_ = WARD_FRICTION;
            break;
        case HERO_STATE_SLIP:
            setAnimation("slip", true, 1);
            playSound("hero_slip");
            break;
        case HERO_STATE_DIZZY:
            setAnimation("dizzy", true, 1);
            break;
        default:
            break;
    }
}

bool Hero::isUncontrollable() const {
    // The common gate for setMove, jump and jump2. A throw blocks input only on the ground, so the
    // hero can still steer during one in the air. Being in quicksand counts too, which is why
    // jumpSand does not ask this method.
    const int s = getState();
    return controlsBlocked_ || uncontrollableTime_ > 0 || died_ || isFrozen() || s == HERO_STATE_DANCE ||
           dizzyTime_ > 0 || pantTime_ > 0 || s == HERO_STATE_HURT || (s == HERO_STATE_THROW && isOnGround()) ||
           s == HERO_STATE_SHOCK || s == HERO_STATE_THROW_BOMB || quicksand_ != nullptr || s == HERO_STATE_WARD ||
           (diving && diveBreath_ <= 0);
}

// --- frame step ----------------------------------------------------------------------------------

void Hero::update(float dt) {
    // 1.
    GameChar::update(dt);
    // 2. Facing follows the motion.
    const int s = getState();
    // Below FACING_SPEED the old facing stays, so tiny leftover speeds don't flip the hero. Hurt,
    // ward and frozen heroes may be moved without being turned round.
    if (s != HERO_STATE_HURT && s != HERO_STATE_WARD && !isFrozen() && std::fabs(getV().x) > FACING_SPEED)
        setScaleX(getV().x > 0 ? 1.0f : -1.0f);
    // 3.
    if (angryTime_ > 0) angryTime_ -= dt;
    // 4.
    if (stickAttacking_) {
        placeHitObject();
        stepRibbon(dt);
    }
    // 5. to 8.
    stepTimers(dt);
    // 9. Fallen out of the map.
    if (!died_ && getTop() < 0) fallDie();
    // 10.
    if (crawling_) checkEndCrawl();
    // 11.
    if (startLockTime_ > 0) startLockTime_ -= dt;
    // 12. and 13.
    stepDeepWater(dt);
    // 14.
    lastAttackedTime_ += dt;
    // 15.
    delayer_.update(dt);
}

void Hero::stepDeepWater(float dt) {
    // setInDeepWater refills this timer. Once the refills stop, the water is forgotten after
    // DEEP_WATER_HOLD and the dive ends.
    if (deepWaterTime_ > 0) {
        deepWaterTime_ -= dt;
        if (deepWaterTime_ <= 0) {
            deepWaterTime_ = 0;
            // Must be cleared before the depth test below, which would otherwise start a new dive
            // in the same frame while the feet are still deep.
            deepWater_ = nullptr;
            if (diving) onFinishDive();
        }
    }
    if (deepWater_ != nullptr && !diving && deepWater_->getTop() - getBottom() > DEEP_WATER_DEPTH) onStartDive();
    if (diving && diveBreath_ > 0) stepBreath(dt);
    if (drowning_) {
        bubbleTime_ -= dt;
        if (bubbleTime_ < 0) {
            bubbleTime_ = engine::random(BUBBLE_MIN, DROWN_BUBBLE_MAX);
            sendMessage(HERO_MSG_DROWN_BUBBLE);
        }
    }
}

// --- horizontal input and jumps -------------------------------------------------------------------

void Hero::setMove(bool left, bool right) {
    // A refused call leaves moveLeft_, moveRight_ and moveHeld_ at their earlier values.
    if (isUncontrollable() || unmovableTime_ > 0) return;
    // An attack begun standing still roots the hero, while one made on the move can still be
    // steered.
    if (getState() == HERO_STATE_ATTACK && std::fabs(getV().x) < 0.05f) return;
    // While burning, the player's keys are ignored and the hero runs the way fleeRight_ says;
    // onHitWall reverses it.
    if (fireTime_ > 0) {
        WalkEntity::setMove(!fleeRight_, fleeRight_);
        return;
    }
    // Glue lets the hero turn but not walk. The held key is remembered so that jump can make a
    // sideways hop of it; with both keys down, left wins.
    if (glueTime_ > 0) {
        if (left || right) {
            setScaleX(left ? -1.0f : 1.0f);
            moveHeld_ = true;
        } else {
            moveHeld_ = false;
        }
    } else if (slipTime_ > 0) {
        moveHeld_ = left || right;
    } else {
        WalkEntity::setMove(left, right);
        moveHeld_ = left || right;
    }
    moveLeft_ = left;
    moveRight_ = right;
}

void Hero::jump(float) {
    if (isUncontrollable() || crawling_ || slipTime_ > 0) return;
    if (diving) {
        setVY(SWIM_UP);
        playSound("abs-pyuk");
        return;
    }
    if (glueTime_ > 0) {
        // Walking gives no sideways speed under glue, so the hop sets it here, in the facing
        // direction and only if a direction is held.
        WalkEntity::jump(GLUE_JUMP);
        if (moveHeld_) setVX(getScaleX() > 0 ? GLUE_HOP_X : -GLUE_HOP_X);
    } else {
        WalkEntity::jump(0);
        sendMessage(HERO_MSG_JUMPED);
    }
    playSound("hero_jump");
}

void Hero::jump2(float distanceToGround) {
    if (isUncontrollable() || crawling_) return;
    if (diving) {
        setVY(SWIM_UP);
        return;
    }
    // Both limits are exclusive: a distance of zero or less, or one of JUMP2_REACH or more, is
    // ignored.
    if (!(distanceToGround > 0 && distanceToGround < JUMP2_REACH)) return;
    // Still in the air: the ground-only walking jump would do nothing, so the
    // speed is given here (a jump pressed just before landing).
    if (glueTime_ > 0) {
        setVY(GLUE_JUMP);
        if (moveHeld_) setVX(getScaleX() > 0 ? GLUE_HOP_X : -GLUE_HOP_X);
    } else {
        setVY(jumpSpeed_);
        sendMessage(HERO_MSG_JUMPED);
    }
    playSound("hero_jump");
}

void Hero::jumpSand() {
    if (died_ || quicksand_ == nullptr) return;
    float depth = quicksand_->getTop() - getBottom();
    if (depth > SAND_JUMP_DEPTH) return;
    // The deeper the feet, the weaker the jump: full jumpSpeed_ at the surface, half at half of
    // SAND_JUMP_DEPTH, and nothing at the limit itself.
    setVY((1 - depth / SAND_JUMP_DEPTH) * jumpSpeed_);
    playSound("hero_jump");
    quicksand_->removeEntity(this);
    // Until this is null, isUncontrollable stays true and ordinary input remains blocked. It is
    // cleared only after removeEntity has used the pointer.
    quicksand_ = nullptr;
    setCollision(true);
    setGravityRatio(1);
    changeState(STATE_JUMP_UP, true);
}

// --- crawling ----------------------------------------------------------------------------------------

void Hero::setBody(float w, float h, float slope, bool keepSide) {
    // The edges are read before setChar changes the size. The position is the body's centre, so it
    // is recomputed to keep the feet in place: bottom 100 with height 40 gives y 120. With
    // keepSide the front edge stays too: facing right with right edge 60 and width 20, x becomes
    // 50.
    const float bottom = getBottom();
    const float left = getLeft();
    const float right = getRight();
    setChar(w, h, slope);
    setPositionY(bottom + h / 2);
    if (keepSide) setPositionX(getScaleX() > 0 ? right - w / 2 : left + w / 2);
}

void Hero::hitCrawl() {
    if (!crawling_) startCrawl();
}

void Hero::startCrawl() {
    crawling_ = true;
    setBody(CRAWL_WIDTH, CRAWL_HEIGHT, CRAWL_SLOPE, false);
    walkSpeed_ = CRAWL_SPEED;
    changeState(STATE_IDLE, true);
}

void Hero::endCrawl() {
    crawling_ = false;
    setBody(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE, false);
    walkSpeed_ = WALK_SPEED;
    changeState(STATE_IDLE, true);
}

void Hero::checkEndCrawl() {
    // Called each frame while crawling. The hero stands up only when points one unit outside both
    // sides, at CRAWL_PROBE_UP above the feet, are free of land. With no world to ask, he keeps
    // crawling.
    if (world_ == nullptr) return;
    const float y = getBottom() + CRAWL_PROBE_UP;
    if (world_->isInLand(engine::Vec2(getLeft() - 1, y)) == nullptr &&
        world_->isInLand(engine::Vec2(getRight() + 1, y)) == nullptr)
        endCrawl();
}

// --- world contacts ---------------------------------------------------------------------------------

bool Hero::onEdge(Entity* s) {
    GameChar::onEdge(s);
    // When the hero falls against an edge that lies ahead of him, input is locked for EDGE_LOCK.
    // An edge behind him, judged by comparing centres, has no such effect.
    if (getV().y < 0 && s != nullptr) {
        bool ahead = getScaleX() > 0 ? s->getPositionX() > getPositionX() : s->getPositionX() < getPositionX();
        if (ahead) uncontrollableTime_ = EDGE_LOCK;
    }
    return true;
}

void Hero::onLanding(Entity* s) {
    if (diving) {
        // Touching the bottom ends a dive only in shallow water; otherwise swimming goes on, with
        // none of the normal landing effects.
        if (deepWater_ != nullptr && deepWater_->getTop() - getBottom() < DEEP_WATER_DEPTH) onFinishDive();
        return;
    }
    airFrictionX_ = airFriction_;
    if (getLastV().y < LOUD_LANDING) playSound("hero_landing");
    setVX(0);
    GameChar::onLanding(s);
    // A hero who died in the air takes the dead state here. This comes after the base landing code
    // so that it has the last word over any state chosen there.
    if (died_ && getState() != HERO_STATE_DEAD) changeState(HERO_STATE_DEAD, true);
    if (getState() == HERO_STATE_WARD) changeState(STATE_LANDING, true);
    sendMessage(HERO_MSG_LANDED);
}

void Hero::onHitWall(Entity* s) {
    // lastAttackedTime_ counts up in update, so this applies only when a shielded hero is driven
    // into a wall shortly after an attack.
    if (usingShield_ && lastAttackedTime_ < WALL_SHIELD_WINDOW) invincible2Time_ = WALL_SHIELD_TIME;
    GameChar::onHitWall(s);
    if (fireTime_ > 0) {
        // Steps away from the wall using the old direction, so this must come before the flip. A
        // hero fleeing right is moved left, then flees left.
        setPositionX(getPositionX() + (fleeRight_ ? -FIRE_WALL_STEP : FIRE_WALL_STEP));
        fleeRight_ = !fleeRight_;
    }
}

void Hero::onHitCeilling(Entity* s) { GameChar::onHitCeilling(s); }

void Hero::onHitStatic(Entity* s) { GameChar::onHitStatic(s); }

// --- level hand-offs -----------------------------------------------------------------------------

void Hero::onSwitchLevel() {
    onAnimIdle();
    setV(0, 0);
    disableAnimationChange(0.1f);
}

void Hero::onFinish() {
    // Only a running hero is affected: his animation on track 0 is rewound and frozen on its first
    // frame.
    if (getState() != STATE_RUN) return;
    if (spine::TrackEntry* entry = currentSkeleton_->getCurrent(0)) {
        entry->setTimeScale(0);
        entry->setTrackTime(0);
    }
}

// --- deep water and diving ----------------------------------------------------------------------------

void Hero::setInDeepWater(Entity* deepWater) {
    deepWater_ = deepWater;
    deepWaterTime_ = DEEP_WATER_HOLD;
}

bool Hero::isInDeepWater(Entity* deepWater) const {
    // Depth is measured from the water's top down to the feet. Starting needs more than
    // DEEP_WATER_DEPTH and stopping needs less, so at exactly that depth the hero stays as he is.
    // Both body changes keep the feet in place, so the switch itself does not alter the depth.
    return deepWater != nullptr && deepWater->getTop() - getBottom() > DEEP_WATER_DEPTH;
}

void Hero::checkDiveStart() {
    if (deepWater_ != nullptr && deepWater_->getTop() - getBottom() > DEEP_WATER_DEPTH) onStartDive();
}

void Hero::checkDiveStop() {
    if (deepWater_ != nullptr && deepWater_->getTop() - getBottom() < DEEP_WATER_DEPTH) onFinishDive();
}

void Hero::outDeepWater() {
    // Ends the stay at once instead of waiting for the hold timer. The water is forgotten first,
    // so stepDeepWater has nothing to restart the dive from.
    deepWaterTime_ = 0;
    deepWater_ = nullptr;
    if (diving) onFinishDive();
}

void Hero::onStartDive() {
    // Without this guard, a repeated call would refill the breath and send the start messages
    // again.
    if (diving) return;
    // 1.
    diving = true;
    setUseLamp(false);
    usingShield_ = false;
    shieldId_ = 0;
    // The shield is cleared in the shared game data as well, so both copies agree.
    if (GData* data = GData::getInstance()) {
        data->setHeroUsingShield(false);
        data->setHeroShieldID(0);
    }
    checkShieldVisibility();
    // 2.
    heroRender_->setVisible(false);
    // 3. Only a swinging weapon works under water.
    if (weaponType_ != Weapon::STICK && weaponType_ != Weapon::METAL_PIPE && weaponType_ != Weapon::SPEAR &&
        weaponType_ != Weapon::SWORD)
        setWeapon(Weapon::STICK);
    setSlotVisible(diveSkeleton_, "weapon", true);
    const char* attachment = weaponType_ == Weapon::METAL_PIPE ? "pipe"
                             : weaponType_ == Weapon::SPEAR    ? "spear"
                             : weaponType_ == Weapon::SWORD    ? "sword"
                                                               : "stick";
    diveSkeleton_->setAttachment("weapon", attachment);
    if (hitObject_ != nullptr) hitObject_->setOriginal();
    // 4.
    if (diveBreath_ < BREATH_SOUND_BELOW) playSound("abs-bubble");
    diveBreath_ = 1;
    // 5.
    switchOn(diveRender_);
    // 6. The level pushes the wider body out of the ground.
    const float bottom = getBottom();
    setRect(DIVE_WIDTH, DIVE_HEIGHT);
    setPositionY(bottom + DIVE_HEIGHT / 2);
    sendMessage(HERO_MSG_DIVE_BODY);
    // 7.
    setGravityRatio(DIVE_GRAVITY);
    setMaxFallSpeed(DIVE_FALL_SPEED);
    // Drops the speed of the plunge, so the hero starts sinking from rest under the weaker
    // gravity.
    setVY(0);
    walkSpeed_ = DIVE_SPEED;
    // 8.
    sendMessage(HERO_MSG_DIVE_START);
    playSound("abs-drown");
}

void Hero::onFinishDive() {
    // A hero who dies under water keeps his dive body and dive settings, because nothing below
    // runs for him.
    if (died_ || !diving) return;
    diving = false;
    heroRender_->setVisible(true);
    switchOff(diveRender_);
    setWeapon(weaponType_);
    changeState(STATE_IDLE, true);
    // Keeps the front edge where it was, so the narrower standing body does not draw back from
    // what the swimmer had reached.
    setBody(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE, true);
    setGravityRatio(1);
    setMaxFallSpeed(0);
    walkSpeed_ = WALK_SPEED;
    sendMessage(HERO_MSG_DIVE_END);
}
