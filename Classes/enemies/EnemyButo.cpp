/*
 * Drives a heavy walker whose attacks are states and whose timing comes from its skeleton
 * animation. Seeing the hero starts the walk and, once the special timer is below zero, a special
 * attack. That attack only changes the state; the state change plays an animation, and the
 * animation's events set the dash speed, lower and raise the body and send messages for the cloud.
 * The end of the animation forces idle again. Shadow sprites are created once and kept for reuse.
 */
#include "Classes/enemies/EnemyButo.h"

#include <cmath>

#include "Classes/app/Picture.h"
#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "Classes/objects/Kame.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/ui/NodeRTT.h"

namespace {
constexpr const char* SHADOW_PICTURE = "images/shadow1.png";
}  // namespace

EnemyButo::EnemyButo(PlatformerWorld* world) : world(world) {
    enemyType = BUTO;
    setFullHP(FULL_HP);
    setChar(BODY_WIDTH, BODY_HEIGHT, FOOT_SLOPE);
    walkSpeed_ = WALK_SPEED;
    heroRangeX = RANGE_X;
    heroRangeYPlus = RANGE_Y;
    heroRangeYMin = -RANGE_Y;
    numCoins = COINS;
    setSkeleton("buto", RENDER_Y);
    skeleton = EnemySkeletonLook::build(this, "buto", 1, RENDER_Y, RENDER_SIZE, wrapper);
    if (wrapper) look = wrapper;
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& value) { onAnimationEvent(value); });
    for (int i = 0; i < SHADOWS; ++i) {
        engine::Sprite* shadow = Picture::file(SHADOW_PICTURE, engine::Size(BODY_WIDTH, BODY_HEIGHT));
        // The list owns one reference to each shadow, so a sprite survives while it has no parent;
        // the destructor gives these references back.
        shadow->retain();
        shadows.push_back(shadow);
    }
}

EnemyButo::~EnemyButo() {
    if (wrapper) wrapper->release();
    for (engine::Sprite* shadow : shadows) shadow->release();
}

// A shadow counts as free when it has no parent, so one becomes available again by being removed
// from its parent. With all ten in use the result is null, which a caller has to handle.
engine::Sprite* EnemyButo::getShadow() const {
    for (engine::Sprite* shadow : shadows)
        if (!shadow->getParent()) return shadow;
    return nullptr;
}

// The position is the body's centre, so changing the height alone would move the feet. Going from
// 205 to 160 px puts the centre 80 instead of 102.5 px above the kept bottom.
void EnemyButo::setBodyHeight(float height, float renderY) {
    const float bottom = getBottom();
    setChar(BODY_WIDTH, height, FOOT_SLOPE);
    setPositionY(bottom + height / 2);
    if (wrapper) wrapper->setPositionY(renderY);
}

void EnemyButo::setNormalH() { setBodyHeight(BODY_HEIGHT, RENDER_Y); }
void EnemyButo::setDashH() { setBodyHeight(DASH_HEIGHT, DASH_RENDER_Y); }

// Reads targetHero without a check; both attacks test it for null before they call this.
bool EnemyButo::inWindow() const {
    const float dy = targetHero->getBottom() - getBottom();
    return WINDOW_BELOW <= dy && dy <= WINDOW_ABOVE;
}

void EnemyButo::spAttack() {
    // The full wait is set before the checks, so a missing or unattackable hero costs 3 s, while a
    // busy state or an attack that does not start costs only 0.5 s.
    specialTimer = SPECIAL_WAIT;
    if (!targetHero || !targetHero->isAttackable()) return;
    if (state_ > STATE_RUN) {
        specialTimer = SPECIAL_RETRY;
        return;
    }
    spAttackFart();
    // Picks the dash above half HP or close to the hero. At 21 of 40 HP that holds at any
    // distance; at 20 HP a hero 400 px away gets the fart, one 300 px away the dash.
    const bool dash = hp > fullHP / 2 || std::fabs(targetHero->getPositionX() - getPositionX()) < DASH_NEAR;
    const bool started = dash ? spAttackDash() : spAttackFart();
    if (!started) specialTimer = SPECIAL_RETRY;
}

// Starts only the animation and stops the walk; the cloud is announced later by its "fart" event.
// An already dizzy hero is no target.
bool EnemyButo::spAttackFart() {
    if (!targetHero || !inWindow()) return false;
    if (std::fabs(targetHero->getPositionX() - getPositionX()) > FART_RANGE || targetHero->isDizzy()) return false;
    changeState(STATE_BUTO_FART, false);
    setVX(0);
    return true;
}

bool EnemyButo::spAttackDash() {
    if (!targetHero || !inWindow()) return false;
    if (std::fabs(targetHero->getPositionX() - getPositionX()) > DASH_RANGE) return false;
    // Stays false through the wind-up, so no trail is sent until the "dash_start" event sets the
    // speed.
    dashMoving = false;
    changeState(STATE_BUTO_DASH, false);
    setVX(0);
    // Gives the normal body back if "dash_end" has not done so after 2 s, as when another state
    // cuts the animation short. A lowered body of 160 px is below the limit of 200, a normal one
    // of 205 is not.
    delayer.addDelay(DASH_BODY_BACK, [this] {
        if (getContentSize().height < DASH_BODY_CHECK) setNormalH();
    });
    playSound(activationSound());
    return true;
}

void EnemyButo::avoidFB() {
    if (state_ != STATE_IDLE && state_ != STATE_RUN) return;
    if (!world) return;
    bool found = false;
    for (Entity* e : world->getEntityList()) {
        if (e->getType() != EntityType::KAME || !e->isAllowStaticCollision()) continue;
        // Only shells overlapping the body's height matter; one passing wholly above or below is
        // skipped.
        if (e->getTop() < getBottom() || e->getBottom() > getTop()) continue;
        const float dx = e->getPositionX() - getPositionX();
        if (std::fabs(dx) > FIREBALL_RANGE) continue;
        const float vx = e->getV().x;
        // The shell must be in front and not moving away. Facing right, a shell at dx 200 with vx
        // -300 triggers the jump, and with vx 300 it does not. At dx 0 neither facing nor speed
        // counts.
        if (dx == 0 || (dx > 0 && getScaleX() >= 0 && vx <= 0) || (dx < 0 && getScaleX() <= 0 && vx >= 0)) {
            found = true;
            break;
        }
    }
    if (found && isOnGround()) WalkEntity::jump(jumpSpeed_);
}

void EnemyButo::onAnimationEvent(const std::string& value) {
    if (value == "dash_start") {
        setVX(getScaleX() < 0 ? -DASH_SPEED : DASH_SPEED);
        dashMoving = true;
        setDashH();
    } else if (value == "dash_end") {
        dashMoving = false;
        friction_ = FRICTION;
        setNormalH();
    } else if (value == "fart") {
        sendMessage(MSG_BUTO_FART);
        playSound("abs-fart");
    } else if (value == "tap") {
        playSound("abs-fart");
    }
}

void EnemyButo::onAnimationCompleted(const std::string& name) {
    if (name == "attack_dash" || name == "attack_fart" || name == "attack_up" || name == "attack" ||
        name == "attack2") {
        // Forced, because isAllowStateChange refuses idle during a dash or fart.
        changeState(STATE_IDLE, true);
    } else if (name == "die") {
        reportRemove();
    }
}

void EnemyButo::updateLife(float dt) {
    if (state_ == STATE_BUTO_DASH && dashMoving) {
        afterimageTimer -= dt;
        if (afterimageTimer < 0) {
            // Restarted from the full interval, not added to, so a long tick sends one trail
            // message rather than several.
            afterimageTimer = TRAIL_INTERVAL;
            sendMessage(MSG_BUTO_DASH_TRAIL);
        }
    } else if (state_ == STATE_RUN) {
        setMove(getScaleX() < 0, getScaleX() >= 0);
    }
    specialTimer -= dt;
    fireballTimer -= dt;
    if (fireballTimer < 0) {
        fireballTimer = FIREBALL_CHECK;
        avoidFB();
    }
}

void EnemyButo::onSeeHero() {
    changeState(STATE_RUN, false);
    if (specialTimer < 0) spAttack();
}

void EnemyButo::closeAttack(engine::Node* target) {
    Enemy::closeAttack(target);
    attackTarget = target;
}

bool EnemyButo::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    if (!attacker) return false;
    float dealt = damage;
    // Each kind of attacker has its own rule, and unlisted kinds do nothing. Heights count from
    // the centre: standing, a stick must land more than 132.5 px above the feet (102.5 + 30), and
    // with the lowered body more than 110 px.
    switch (attacker->getType()) {
        case EntityType::HERO: {
            auto* hero = dynamic_cast<Hero*>(attacker);
            if (!hero || !hero->isSuper()) return false;
            break;
        }
        case EntityType::HERO_STICK:
            if (hitPoint.y <= getPositionY() + STICK_HIT_ABOVE) return false;
            break;
        case EntityType::BULLET:
            if (hitPoint.y <= getPositionY() + SHOT_HIT_ABOVE) return false;
            break;
        case EntityType::KAME:
            // The shell is used up even if the base class then does not count the hit; its own
            // damage is replaced by a fixed 3.
            if (auto* shell = dynamic_cast<Kame*>(attacker)) shell->explode();
            dealt = SHELL_DAMAGE;
            break;
        default:
            return false;
    }
    const bool counted = Enemy::attackedBy(attacker, push, dealt, hitPoint);
    if (hasDied()) setLocalZOrder(DEAD_Z);
    if (counted) notAttackableTimer = HIT_IMMUNITY_BUTO;
    return counted;
}

bool EnemyButo::stompedBy(Entity*) { return false; }
void EnemyButo::burn(bool) {}
bool EnemyButo::isAttackable() { return Enemy::isAttackable() && state_ != STATE_BUTO_DASH; }
bool EnemyButo::allowFlip() { return state_ != STATE_BUTO_DASH; }

bool EnemyButo::isAllowStateChange(int state) {
    if (!Enemy::isAllowStateChange(state)) return false;
    // Walking, landing and touching the hero must not cut a special attack short, but states such
    // as being hit still may.
    if (state_ == STATE_BUTO_DASH || state_ == STATE_BUTO_FART)
        return state != STATE_IDLE && state != STATE_RUN && state != STATE_LANDING && state != STATE_CLOSE_ATTACK;
    if (state_ == STATE_ATTACKED) return false;
    // Rising and falling share one animation, which would start again at the top of the jump.
    if (state_ == STATE_JUMP_UP && state == STATE_JUMP_DOWN) return false;
    return true;
}

void EnemyButo::onStateChanged() {
    Enemy::onStateChanged();
    // Reset on every state change before the dash clears it, so leaving a dash by any route brings
    // normal friction back. Without friction the dash keeps the speed set by its event.
    friction_ = FRICTION;
    if (state_ == STATE_BUTO_DASH) {
        friction_ = 0;
        EnemySkeletonLook::play(skeleton, "attack_dash", 1, false);
    } else if (state_ == STATE_BUTO_FART) {
        EnemySkeletonLook::play(skeleton, "attack_fart", 1, false);
    }
}

void EnemyButo::onAnimIdle() { EnemySkeletonLook::play(skeleton, "idle", IDLE_SCALE, true); }

void EnemyButo::onAnimRun() {
    if (spine::TrackEntry* entry = EnemySkeletonLook::play(skeleton, "walk", WALK_SCALE, true))
        entry->setTrackTime(WALK_START);
}

void EnemyButo::onAnimJumpUp() { EnemySkeletonLook::play(skeleton, "jump", 1, false); }
void EnemyButo::onAnimJumpDown() { EnemySkeletonLook::play(skeleton, "jump", 1, false); }
void EnemyButo::onAnimAttacked() { EnemySkeletonLook::play(skeleton, "attacked", 1, false); }

// Picks the blow by how high the target's feet are above its own: over 100 px "attack_up", over 40
// px "attack", otherwise "attack2". Feet 60 px higher give "attack". The hero comes first; the
// stored touch target is used only without one, then dropped.
void EnemyButo::onAnimCloseAttack() {
    float d = 0;
    bool known = false;
    if (targetHero) {
        d = targetHero->getBottom() - getBottom();
        known = true;
    } else if (attackTarget) {
        d = attackTarget->getPositionY() - attackTarget->getContentSize().height / 2 - getBottom();
        known = true;
        attackTarget = nullptr;
    }
    const char* name = "attack";
    if (known) name = d > ATTACK_UP_ABOVE ? "attack_up" : d > ATTACK_ABOVE ? "attack" : "attack2";
    EnemySkeletonLook::play(skeleton, name, 1, false);
}

void EnemyButo::onAnimDying() { EnemySkeletonLook::play(skeleton, "die", DIE_SCALE, false); }
