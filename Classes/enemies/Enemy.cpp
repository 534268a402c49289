/*
 * Runs the life cycle the enemy kinds share: asleep, awake, hurt, dying, removed. update picks
 * stepDead, stepActive or stepInactive from hp and state_. The latter two send MSG_CHECK_HERO, and
 * the answer comes back through onSeeHero or onUnSeeHero, which wake the enemy or set and clear
 * its target. attackedBy lowers hp and starts the hurt state, which onLanding or the recovery
 * delay ends. Without hp, onLanding leads to STATE_DYING, and vanish starts the countdown to
 * reportRemove.
 */
#include "Classes/enemies/Enemy.h"

#include <cmath>

#include "Classes/app/Picture.h"
#include "Classes/enemies/EnemyHP.h"
#include "Classes/hero/Hero.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {
constexpr uint8_t BLINK_DIM = 50;
constexpr float BLINK_PERIOD = 0.2f;
constexpr float FADE_IN_TIME = 0.5f;
constexpr float FORCED_WARM_UP = 0.01f;
constexpr float INACTIVE_CHECK_FLOOR = 0.01f;
}  // namespace

Enemy::Enemy() {
    setType(EntityType::ENEMY);
    state_ = STATE_INACTIVE;
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    inViewTolerance_ = IN_VIEW_TOLERANCE;
    hpBar = new EnemyHP();
}

Enemy::~Enemy() {
    // Pending delays hold a pointer to this object, so they go before anything else is torn down.
    delayer.clear();
    hpBar->release();
}

void Enemy::setSkeleton(const std::string& name, float y, float scale) {
    skeletonName = name;
    skeletonY = y;
    skeletonScale = scale;
}

void Enemy::onEnter() {
    WalkEntity::onEnter();
    // The look may already exist, from a kind's constructor or an earlier entry.
    if (look) return;
    // Built here rather than in the constructors: a kind may change its size
    // after the base is made, and the box must match the final body.
    look =
        Picture::skeleton(skeletonName.empty() ? std::string("enemy") : skeletonName, getContentSize(), skeletonScale);
    if (!Picture::isPlaceholder(dynamic_cast<engine::Sprite*>(look))) look->setPositionY(skeletonY);
    addChild(look);
}

// --- virtual operations ---------------------------------------------------------

bool Enemy::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2&) {
    if (!isAttackable()) return false;
    eyeBlink(false);
    hp -= damage;
    // The guard avoids a division by zero for a kind with no full HP. One damage on 3 HP sets the
    // bar to 2/3.
    hpBar->setValue(fullHP > 0 ? hp / fullHP : 0);
    if (hp > 0) {
        showHPBar();
    } else {
        // Without collision isAttackable turns false at once, so a killed enemy takes no further
        // hits while it is still flying from this one.
        setCollision(false);
        hpBar->hide();
    }
    if (push.x == 0 && push.y == 0) {
        // The enemy is thrown away from the attacker but faces it. With no attacker, or one at the
        // same x, it flies left and faces right.
        const bool attackerLeft = attacker && attacker->getPositionX() < getPositionX();
        setV(attackerLeft ? KNOCK_X : -KNOCK_X, KNOCK_Y);
        setScaleX(attackerLeft ? -1.0f : 1.0f);
    } else {
        setV(push);
        setScaleX(push.x > 0 ? -1.0f : 1.0f);
    }
    notAttackableTimer = HIT_IMMUNITY;
    // On flat ground the low friction lets the knock-back slide; on a slope the friction stays as
    // it was.
    if (getSlope() == 0) friction_ = SLIDE_FRICTION;
    changeState(STATE_ATTACKED, false);
    delayer.addDelay(
        RECOVERY_DELAY,
        [this] {
            // Equal values mean the friction was never lowered or has been restored already, so
            // there is nothing to recover. An enemy still in the air gets only its friction back
            // here; onLanding ends its hurt state.
            if (friction_ == normalFriction) return;
            friction_ = normalFriction;
            if (!hasDied() && isOnGround()) changeState(STATE_IDLE, false);
        },
        RECOVERY_DELAY_ID);
    const int attackerType = attacker ? attacker->getType() : -1;
    if (attackerType != EntityType::LAVA && attackerType != EntityType::SPIKE) sendMessage(MSG_ATTACKED);
    return true;
}

bool Enemy::stompedBy(Entity* stomper) {
    const bool stomperLeft = stomper && stomper->getPositionX() < getPositionX();
    const engine::Vec2 hitPoint = stomper ? engine::Vec2(stomper->getPositionX(), stomper->getBottom()) : getPosition();
    // The sideways part is never zero, so attackedBy takes this push as it is and adds no upward
    // throw.
    return attackedBy(stomper, engine::Vec2(stomperLeft ? KNOCK_X : -KNOCK_X, 0), 1, hitPoint);
}

void Enemy::onReady() {}
void Enemy::setSpesials(const std::string&) {}

void Enemy::onSeeHero(Hero* hero, bool attackable) {
    if (!hero) return;
    if (!isActivated()) {
        if (passMode) {
            if (hero->getRight() > getLeft() && hero->getLeft() < getRight() && hero->getBottom() < getTop() &&
                hero->getTop() > getBottom()) {
                // Overlap alone does not wake a pass-mode enemy. It only remembers the hero here;
                // stepInactive wakes it once he has moved clear.
                targetHero = hero;
                passedOver = true;
            }
            return;
        }
        const float dy = hero->getBottom() - getBottom();
        bool wake = false;
        // With the default limits a hero 300 px away and 20 px higher wakes the enemy. At 80 px
        // higher the band test fails, and only a positive activationRadius can still wake it, by
        // straight distance.
        if (activatedYMin < dy && dy < activatedYPlus) {
            const float dx = std::fabs(hero->getPositionX() - getPositionX());
            wake = activatedMinDist < dx && dx < activatedDist;
        } else if (activationRadius > 0) {
            const float d2 = (hero->getPosition() - getPosition()).lengthSquared();
            wake = activatedMinDist * activatedMinDist < d2 && d2 < activationRadius * activationRadius;
        }
        if (wake && activate()) faceTo(hero->getPositionX());
    }
    // Asked again because activate is virtual and a kind's version may leave the enemy asleep.
    if (!isActivated()) return;
    if (attackable && allowFlip()) faceTo(hero->getPositionX());
    targetHero = hero;
    heroAttackable = attackable;
    // A freshly woken enemy has its warm-up still running, so it gains the target now but the
    // kind's reaction waits for a later check.
    if (warmUpTimer < 0) onSeeHero();
}

void Enemy::onUnSeeHero() { targetHero = nullptr; }

void Enemy::setAggressivity(int value) { aggressivity = value; }

void Enemy::closeAttack(engine::Node* target) {
    // isAllowStateChange refuses changes out of STATE_INACTIVE, so a sleeping enemy has to wake
    // before it can attack.
    if (!isActivated()) activate();
    if (target && allowFlip()) faceTo(target->getPositionX());
    changeState(STATE_CLOSE_ATTACK, false);
    sendMessage(MSG_CLOSE_ATTACK);
}

void Enemy::flip() { setScaleX(-getScaleX()); }

bool Enemy::isAttackable() { return isActivated() && isAllowCollision() && !hasDied() && notAttackableTimer <= 0; }

void Enemy::onHeroEvent(Hero*, int) {}

void Enemy::deactivate() {
    // Delays and actions end first: a pending delayed wake-up would rouse the enemy again, and a
    // running fade-in would undo the zero opacity below.
    delayer.clear();
    stopAllActions();
    changeState(STATE_INACTIVE, true);
    setOpacity(0);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    sendMessage(MSG_DEACTIVATED);
}

bool Enemy::isActivated() { return state_ != STATE_INACTIVE; }

void Enemy::reset() {
    setPosition(initialPosition);
    setV(0, 0);
    deactivate();
    hp = fullHP;
    hpBar->setValue(1);
    hpBar->hide();
    burn(false);
    trapped = false;
    removeReported = false;
    vanishTimer = 0;
    setOpacity(0);
}

bool Enemy::activate() {
    changeState(STATE_IDLE, true);
    sendMessage(MSG_ACTIVATED);
    runAction(engine::FadeIn::create(FADE_IN_TIME));
    // At zero the first untrapped stepActive already asks for the hero, while the warm-up set next
    // holds back updateLife.
    checkHeroTimer = 0;
    warmUpTimer = WARM_UP_ACTIVATED;
    setCollision(true);
    setGravityRatio(1);
    setStaticCollision(true);
    if (inView_) playSound(activationSound());
    return true;
}

engine::Vec2 Enemy::getPositionCoin() { return engine::Vec2(0, 0); }

void Enemy::setTrapped() {
    trapped = true;
    onAnimIdle();
}

bool Enemy::canAttack() { return !trapped; }
bool Enemy::allowFlip() { return true; }
void Enemy::eyeBlink(bool) {}
void Enemy::clearAnimations() {}
void Enemy::onAnimAttacked() {}
void Enemy::onAnimCloseAttack() {}
void Enemy::onAnimLaugh() {}
void Enemy::onAnimDying() {}

void Enemy::onForcedActivate() {
    activate();
    // Must follow activate, which sets the longer warm-up of 0.5 s.
    warmUpTimer = FORCED_WARM_UP;
    if (targetHero) faceTo(targetHero->getPositionX());
}

void Enemy::vanish() { vanishTimer = VANISH_TIME; }
void Enemy::onSeeHero() {}
void Enemy::updateLife(float) {}
void Enemy::showHPBar() {
    // A bar already on show only has its display time restarted; it must not be added as a child
    // twice.
    if (hpBar->getParent()) {
        hpBar->resetTime();
        return;
    }
    // For a body 60 px high and the default offset of 20 this gives y = 50.
    hpBar->setPosition(0, getContentSize().height * 0.5f + hpBarOffsetY);
    addChild(hpBar);
}

float Enemy::getCheckHeroTime() { return drawDelayByAggressivity(); }

float Enemy::drawDelayByAggressivity() const {
    if (aggressivity < 0) return 1.0f;
    switch (aggressivity) {
        case 0:
            return engine::random(0.5f, 2.0f);
        case 1:
            return engine::random(0.5f, 1.5f);
        case 2:
            return engine::random(0.25f, 1.0f);
        default:
            return engine::random(0.2f, 0.5f);
    }
}

// --- world hooks -------------------------------------------------------------------

void Enemy::update(float dt) {
    WalkEntity::update(dt);
    // Death is tested before waking, so a dead enemy runs no hero checks and no AI tick, whatever
    // its state.
    if (hasDied()) {
        stepDead(dt);
    } else if (isActivated()) {
        stepActive(dt);
    } else if (inView_) {
        stepInactive(dt);
    }
    if (getTop() < FALL_OUT_Y) reportRemove();
    if (notAttackableTimer > 0) notAttackableTimer -= dt;
    // Runs in every state and out of view too, so a delayed wake-up also reaches a sleeping enemy
    // off screen.
    delayer.update(dt);
}

void Enemy::stepDead(float dt) {
    // Zero means vanish has not been called yet; the dead enemy waits for it.
    if (vanishTimer <= 0) return;
    vanishTimer -= dt;
    // Each 0.2 s period is half bright, half dim: 0.95 s left has remainder 0.15 and shows 255,
    // 0.85 s left has 0.05 and shows 50.
    setOpacity(std::fmod(vanishTimer, BLINK_PERIOD) < BLINK_PERIOD / 2 ? BLINK_DIM : 255);
    if (vanishTimer <= 0) reportRemove();
}

void Enemy::stepActive(float dt) {
    // Being trapped freezes the warm-up, the hero checks, the AI tick and the state lock; the slip
    // and darkness timers below run on.
    if (!trapped) {
        if (warmUpTimer > 0) {
            warmUpTimer -= dt;
            if (warmUpTimer <= 0) sendMessage(MSG_CHECK_HERO);
        }
        checkHeroTimer -= dt;
        if (checkHeroTimer < 0) {
            // The next delay is drawn before the message goes out, so a handler that calls
            // setNextCheckHero keeps its own value.
            checkHeroTimer = getCheckHeroTime();
            sendMessage(MSG_CHECK_HERO);
        }
        if (warmUpTimer < 0) updateLife(dt);
        if (stateLockTimer > 0) stateLockTimer -= dt;
    }
    if (slipTimer > 0) {
        slipTimer -= dt;
        if (slipTimer < 0) endSlip();
    }
    if (inDarkTimer > 0) inDarkTimer -= dt;
    if (darkLightTimer > 0) darkLightTimer -= dt;
    landedTime += dt;
}

void Enemy::stepInactive(float dt) {
    checkHeroTimer -= dt;
    if (checkHeroTimer < 0) checkHeroTimer = INACTIVE_CHECK_FLOOR;
    // While asleep the message goes out on every call; checkHeroTimer does not hold it back.
    if (selfActivation || passMode) sendMessage(MSG_CHECK_HERO);
    // Second half of pass mode. An enemy spanning x 100 to 150 wakes when the hero's right edge is
    // below 68 or his left edge above 182.
    if (targetHero && passedOver &&
        (targetHero->getRight() < getLeft() - PASS_MARGIN || targetHero->getLeft() > getRight() + PASS_MARGIN)) {
        activate();
        passedOver = false;
    }
}

void Enemy::onHitWall(Entity*) {
    if (state_ != STATE_DYING && !hasDied() && allowFlip()) flip();
}

void Enemy::onLanding(Entity* s) {
    setVX(0);
    if (state_ == STATE_ATTACKED) {
        friction_ = normalFriction;
        delayer.remove(RECOVERY_DELAY_ID);
        // Written directly, so onStateChanged does not run for this step and the hurt state is
        // gone before the base hook or the dying state takes over.
        state_ = STATE_NONE;
        if (hasDied()) {
            changeState(STATE_DYING, true);
        } else {
            WalkEntity::onLanding(s);
        }
    } else if (!hasDied()) {
        WalkEntity::onLanding(s);
    } else if (state_ != STATE_DYING) {
        // Reached by an enemy that lost its last HP but is no longer in the hurt state when it
        // lands; one already dying does not start over.
        changeState(STATE_DYING, true);
    }
    landedTime = 0;
}

bool Enemy::isAllowStateChange(int state) {
    if (state_ == STATE_INACTIVE || stateLockTimer > 0 || state_ == STATE_DYING || state_ == STATE_CLOSE_ATTACK)
        return false;
    // A knock-back lifts the enemy, and a jump state would cut the hurt state short in mid-air.
    if (state_ == STATE_ATTACKED && (state == STATE_JUMP_UP || state == STATE_JUMP_DOWN)) return false;
    return true;
}

void Enemy::onStateChanged() {
    WalkEntity::onStateChanged();
    switch (state_) {
        case STATE_ATTACKED:
            onAnimAttacked();
            break;
        case STATE_CLOSE_ATTACK:
            onAnimCloseAttack();
            break;
        case STATE_LAUGH:
            onAnimLaugh();
            break;
        case STATE_DYING:
            if (isInView()) playSound(deathSound());
            onAnimDying();
            break;
        case STATE_IDLE:
            // An enemy without HP must not rest in idle. The nested change runs this method again
            // for STATE_DYING, which plays the death sound and animation.
            if (hasDied()) changeState(STATE_DYING, true);
            break;
        default:
            break;
    }
}

// --- plain operations ---------------------------------------------------------------

void Enemy::setFullHP(float value) {
    fullHP = value;
    hp = value;
}

void Enemy::heal() {
    hp = fullHP;
    hpBar->setValue(1);
    hpBar->hide();
    burn(false);
}

void Enemy::setNextCheckHero(float seconds) {
    // The target goes too, so the enemy does not keep acting on the old one until the check comes.
    onUnSeeHero();
    checkHeroTimer = seconds;
}

void Enemy::activate(float delay) {
    // isActivated is true from here on, though a sleeping enemy stays invisible and without
    // gravity or collision until the delay ends.
    changeState(STATE_IDLE, true);
    delayer.addDelay(delay, [this] { activate(); });
}

void Enemy::forcedActivate(Hero* hero, float delay) {
    // Stored now so that onForcedActivate knows whom to face; unlike the delayed activate above,
    // the state stays unchanged until then.
    targetHero = hero;
    delayer.addDelay(delay, [this] { onForcedActivate(); });
}

void Enemy::die() {
    setCollision(false);
    reportRemove();
}

void Enemy::reportRemove() {
    if (removeReported) return;
    removeReported = true;
    sendMessage(MSG_REMOVE);
}

bool Enemy::isAnimationPlaying(const spine::SkeletonAnimation* skeleton, const std::string& name) {
    if (!skeleton) return false;
    // No current track, or a track without an animation, counts as not playing.
    const spine::TrackEntry* entry = skeleton->getCurrent(0);
    return entry && entry->getAnimation() && entry->getAnimation()->name == name;
}

void Enemy::setInitialData(int tid, const engine::Vec2& position) {
    _setTID(tid);
    initialPosition = position;
}

void Enemy::setDictionary(const engine::ValueMap& properties) {
    dictionary = properties;
    dictionary.max_load_factor(properties.max_load_factor());
}

void Enemy::setSlip() {
    if (!isActivated()) return;
    // The sound plays only at the start of a slip; further calls just extend the time.
    if (slipTimer <= 0 && isInView()) playSound("enemy_slip");
    // Zeroed along with friction_, because hurt recovery and onLanding restore friction_ from this
    // value and would end the slip early.
    normalFriction = 0;
    friction_ = 0;
    slipTimer = SLIP_TIME;
}

void Enemy::endSlip() {
    slipTimer = 0;
    normalFriction = NORMAL_FRICTION;
    setVX(0);
}

void Enemy::faceTo(float x) { setScaleX(x > getPositionX() ? 1.0f : -1.0f); }

void Enemy::playSound(const char* key) const {
    if (!key || !*key) return;
    // Without a media map the enemy simply stays silent.
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}
