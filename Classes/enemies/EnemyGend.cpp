/*
 * Runs a large ghost that picks among a punch, a leap and a crawl, wards off low blows and at
 * times vanishes into the air. updateLife() counts the timers down and starts attacks through
 * doSpAttack(). Each attack enters a special state, onStateChanged() sets up its body height,
 * friction and animation, and the skeleton's events and completions launch the leap, open the
 * hand's hit window and end the state. Losing enough HP starts a spell of repeated leaps, followed
 * by a hide that shares the leap state. isAllowStateChange() keeps ordinary states from cutting
 * specials short, so their normal end is a forced change to idle.
 */
#include "Classes/enemies/EnemyGend.h"

#include <algorithm>
#include <cmath>

#include "Classes/enemies/EnemyHandAttack.h"
#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "Classes/objects/Kame.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/ui/NodeRTT.h"

EnemyGend::EnemyGend(PlatformerWorld* world, EnemyHandAttack* hand) : EnemyGend(world, hand, "gendruwo", RENDER_Y) {}

EnemyGend::EnemyGend(PlatformerWorld* world, EnemyHandAttack* hand, const char* skeletonName, float renderY)
    : hand(hand), renderY(renderY), world(world) {
    enemyType = GENDRUWO;
    setFullHP(FULL_HP);
    specialAttacks = {ATT_PUNCH, ATT_JUMP, ATT_CRAWL};
    setChar(BODY_WIDTH, BODY_HEIGHT, FOOT_SLOPE);
    walkSpeed_ = RUN_SPEED;
    heroRangeX = RANGE_X;
    heroRangeYPlus = RANGE_Y;
    heroRangeYMin = -RANGE_Y;
    activatedYMin = ACTIVATED_Y_MIN_GEND;
    inViewTolerance_ = VIEW_TOLERANCE;
    numCoins = COINS;
    // The hand is a separate entity, kept referenced until the destructor. It neither falls nor
    // meets walls, because updateLife() places it, and its collision stays off until a
    // "hand_start" event.
    if (hand) {
        hand->retain();
        hand->setGravityRatio(0);
        hand->setStaticCollision(false);
        hand->setType(EntityType::HAND_ATTACK);
        hand->setCollision(false);
    }
    setSkeleton(skeletonName, renderY);
    skeleton = EnemySkeletonLook::build(this, skeletonName, 1, renderY, RENDER_SIZE, wrapper);
    if (wrapper) look = wrapper;
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& value) { onAnimationEvent(value); });
}

EnemyGend::~EnemyGend() {
    if (wrapper) wrapper->release();
    if (hand) hand->release();
}

// --- helpers ----------------------------------------------------------------------

bool EnemyGend::heroOnGround() const { return targetHero && targetHero->isOnGround(); }

float EnemyGend::heroDX() const { return targetHero ? std::fabs(targetHero->getPositionX() - getPositionX()) : 0; }

// Called before the state change, because allowFlip() refuses turning once the punch or the leap
// has been entered.
void EnemyGend::startSpecial() {
    if (targetHero) faceTo(targetHero->getPositionX());
    playSound("gend");
}

void EnemyGend::setHandCollision(bool on) {
    if (hand) hand->setCollision(on);
}

bool EnemyGend::isSpecialState(int state) const {
    // Tests one numeric range, so a new special state must be numbered inside it to get the
    // protection in isAllowStateChange().
    return state >= STATE_GENDRUWO_PUNCH && state <= STATE_GENDRUWO_WARD;
}

void EnemyGend::setHeightNormal() {
    if (!lowBody) return;
    lowBody = false;
    // The position is the body's centre, so the bottom is read before the resize and the centre is
    // set half the new height above it. The feet then stay on the ground when the height changes.
    const float bottom = getBottom();
    setChar(BODY_WIDTH, BODY_HEIGHT, FOOT_SLOPE);
    setPositionY(bottom + BODY_HEIGHT / 2);
    if (wrapper) wrapper->setPositionY(renderY);
}

void EnemyGend::setheightLow() {
    if (lowBody) return;
    lowBody = true;
    const float bottom = getBottom();
    setChar(BODY_WIDTH, CRAWL_HEIGHT, FOOT_SLOPE);
    setPositionY(bottom + CRAWL_HEIGHT / 2);
    // Shifts the drawing against the lower centre; setHeightNormal() puts it back to `renderY`.
    if (wrapper) wrapper->setPositionY(renderY + CRAWL_RENDER_RISE);
}

// --- special attacks --------------------------------------------------------------------

bool EnemyGend::doSpAttack(int id) {
    switch (id) {
        case ATT_PUNCH:
            return attackSpPunch();
        case ATT_JUMP:
            return attackSpJump();
        case ATT_CRAWL:
            return attackSpCrawl();
        default:
            return false;
    }
}

// Needs the hero inside a height band, near enough and in a clear line of sight; without a world
// the sight test is skipped. A refusal changes nothing, so updateLife() can go on to the next
// attack.
bool EnemyGend::attackSpPunch() {
    if (!targetHero || !targetHero->isAttackable()) return false;
    if (state_ != STATE_IDLE && state_ != STATE_RUN) return false;
    const float dy = targetHero->getBottom() - getBottom();
    if (dy < PUNCH_BELOW || dy > PUNCH_ABOVE || heroDX() > PUNCH_RANGE) return false;
    if (world && !world->isLOS(getPosition(), targetHero->getPosition(), PUNCH_LOS_STEP, PUNCH_RANGE)) return false;
    startSpecial();
    changeState(STATE_GENDRUWO_PUNCH, false);
    // Set after the state change, when onStateChanged() has already given the punch its slide
    // friction.
    setVX(targetHero->getPositionX() > getPositionX() ? PUNCH_SPEED : -PUNCH_SPEED);
    attackTimer = ATTACK_WAIT;
    return true;
}

bool EnemyGend::attackSpJump() {
    if (!isOnGround()) return false;
    // With the hero near, the leap goes ahead only on a roll of 0. When the attack was tried from
    // updateLife(), the wait set on refusal is replaced by that of another attack or by
    // setNextAttackTime(), unless `aggressivity` is negative.
    if (targetHero && heroDX() < LEAP_NEAR && engine::random(0, 3) != 0) {
        attackTimer = ATTACK_WAIT;
        return false;
    }
    startSpecial();
    changeState(STATE_GENDRUWO_JUMP, false);
    attackTimer = ATTACK_WAIT;
    return true;
}

bool EnemyGend::attackSpCrawl() {
    // heroOnGround() is also the null test: without a hero it is false and no crawl starts.
    if (!heroOnGround() || heroDX() > CRAWL_RANGE) return false;
    startSpecial();
    changeState(STATE_GENDRUWO_CRAWL_START, false);
    attackTimer = CRAWL_WAIT;
    return true;
}

void EnemyGend::setNextAttackTime() {
    // A negative value leaves the timer as the failed tries left it. If that is below 0,
    // updateLife() stops counting and starts no attack until something sets the timer again.
    if (aggressivity < 0) return;
    if (aggressivity == 0)
        attackTimer = engine::random(0.3f, 1.0f);
    else if (aggressivity == 1)
        attackTimer = engine::random(0.3f, 7.0f);
    else
        attackTimer = engine::random(0.2f, 6.0f);
}

void EnemyGend::avoidFB() {
    if (!world) return;
    bool found = false;
    for (Entity* e : world->getEntityList()) {
        if (e->getType() != EntityType::KAME || !e->isAllowStaticCollision()) continue;
        // The shell has to overlap the body in height; one passing wholly above or below is
        // ignored.
        if (e->getTop() < getBottom() || e->getBottom() > getTop()) continue;
        const float dx = e->getPositionX() - getPositionX();
        if (std::fabs(dx) > FIREBALL_RANGE) continue;
        const float vx = e->getV().x;
        // Counts only a shell in front that is not moving away. For a body at x 500 facing right,
        // a shell at 600 with a speed of -300 counts, while one at 600 with +300 does not.
        if (dx == 0 || (dx > 0 && getScaleX() >= 0 && vx <= 0) || (dx < 0 && getScaleX() <= 0 && vx >= 0)) {
            found = true;
            break;
        }
    }
    if (found && (state_ == STATE_IDLE || state_ == STATE_RUN)) changeState(STATE_GENDRUWO_JUMP, false);
}

void EnemyGend::checkHealthProgress() {
    // A negative `lastHP` means no hit has been counted yet, so the first comparison starts from
    // full HP. A threshold triggers only on the hit that crosses it, and one hit starts at most
    // one of the two spells.
    const float last = (lastHP < 0 ? fullHP : lastHP) / fullHP;
    const float now = hp / fullHP;
    if (last >= FIRST_THRESHOLD && now < FIRST_THRESHOLD)
        berserkTimer = FIRST_BERSERK;
    else if (last >= SECOND_THRESHOLD && now < SECOND_THRESHOLD)
        berserkTimer = SECOND_BERSERK;
    lastHP = hp;
}

// Only begins the hide. The "jump_attack" event of this leap launches the body and later makes it
// invisible, and updateLife() counts the time down and calls endHide().
void EnemyGend::hide(float seconds) {
    hideTimer = seconds;
    setCollision(false);
    changeState(STATE_GENDRUWO_JUMP, false);
}

void EnemyGend::endHide() {
    setVisible(true);
    // The collision flag doubles as the mark of a hide in progress, so a repeated call does no
    // more than show the body.
    if (collision_) return;
    hideTimer = 0;
    setCollision(true);
    sendMessage(MSG_GENDRUWO_UNHIDE);
    // The body was parked in the air without gravity, still in the leap state. Falling again, it
    // reaches onLanding() with `leapLaunched` set and lands like any other leap.
    setGravityRatio(LEAP_GRAVITY);
}

// --- skeleton -----------------------------------------------------------------------------

void EnemyGend::onAnimationEvent(const std::string& value) {
    if (value == "hand_start") {
        // The hit window lasts until "hand_stop"; if the animation is cut off first,
        // onStateChanged() closes it.
        setHandCollision(true);
    } else if (value == "hand_stop") {
        setHandCollision(false);
    } else if (value == "jump_attack" && state_ == STATE_GENDRUWO_JUMP) {
        // The state test drops an event that arrives after the leap has been left.
        leapLaunched = true;
        if (!isHiding()) {
            setGravityRatio(LEAP_GRAVITY);
            // The sideways speed grows with the distance to the hero, so a farther hero gets a
            // longer leap; without a hero it goes straight up.
            const float dx = targetHero ? (targetHero->getPositionX() - getPositionX()) / LEAP_TIME_FACTOR : 0;
            setV(dx, LEAP_SPEED_Y);
        } else {
            setV(0, LEAP_SPEED_Y);
            // The body first rises in full view, then is stopped, freed from gravity and hidden
            // where it is.
            delayer.addDelay(HIDDEN_AFTER, [this] {
                setGravityRatio(0);
                setV(0, 0);
                setVisible(false);
                sendMessage(MSG_GENDRUWO_HIDDEN);
            });
        }
    } else if (value == "die_quake") {
        sendMessage(MSG_GENDRUWO_QUAKE);
    }
}

void EnemyGend::onAnimationCompleted(const std::string& name) {
    if (name == "punch" || name == "punch2" || name == "punch3" || name == "landing" || name == "attack_jump_landing" ||
        name == "ward" || name == "crawl_end") {
        // Forced, because isAllowStateChange() refuses idle from a special state.
        changeState(STATE_IDLE, true);
    } else if (name == "attacked" || name == "attacked2") {
        // A blow taken in the air does not return to idle here; only a body on the ground recovers
        // when the animation ends.
        if (isOnGround()) changeState(STATE_IDLE, true);
    } else if (name == "crawl_start") {
        changeState(STATE_GENDRUWO_CRAWL, false);
    } else if (name == "die") {
        reportRemove();
    }
}

// --- AI tick ------------------------------------------------------------------------------------

void EnemyGend::updateLife(float dt) {
    if (state_ == STATE_GENDRUWO_CRAWL || state_ == STATE_RUN) {
        walkSpeed_ = state_ == STATE_GENDRUWO_CRAWL ? CRAWL_SPEED : runSpeed;
        // Both the run and the crawl go wherever the body faces. A crawl therefore keeps its
        // direction, since allowFlip() is false during it.
        setMove(getScaleX() < 0, getScaleX() >= 0);
    }
    sinceHit += dt;
    if (attackTimer >= 0) {
        attackTimer -= dt;
        // A near hero on the ground cuts a long wait down to NEAR_ATTEMPT. A timer already at or
        // below that is left alone, so the countdown still runs out.
        if (heroOnGround() && heroDX() <= NEAR_HERO && attackTimer > NEAR_ATTEMPT) {
            attackTimer = NEAR_ATTEMPT;
        } else if (attackTimer < 0) {
            if (targetHero && targetHero->isAttackable() && (state_ == STATE_IDLE || state_ == STATE_RUN)) {
                // Shuffles a copy and takes the first attack whose own conditions hold. An attack
                // that starts sets its own wait; if none does, setNextAttackTime() chooses one.
                std::vector<int> order = specialAttacks;
                std::shuffle(order.begin(), order.end(), engine::RandomHelper::getEngine());
                bool started = false;
                for (int id : order) {
                    if (doSpAttack(id)) {
                        started = true;
                        break;
                    }
                }
                if (!started) setNextAttackTime();
            } else {
                // Kept at 0 rather than below, so the attempt is repeated every tick until the
                // body is idle or running and the hero can be attacked.
                attackTimer = 0;
            }
        }
    }
    // Restarts itself after each check; a negative value set from elsewhere would switch the
    // checks off.
    if (fireballTimer >= 0) {
        fireballTimer -= dt;
        if (fireballTimer < 0) {
            fireballTimer = FIREBALL_CHECK;
            avoidFB();
        }
    }
    if (hand) {
        const float half = hand->getContentSize().width / 2;
        // Puts the hand flush against the front edge: with the right edge at 140 and a hand 60
        // wide, its centre goes to 170.
        const float x = getScaleX() >= 0 ? getRight() + half : getLeft() - half;
        hand->setPosition(x, getPositionY() - HAND_DROP);
    }
    if (hasDied()) return;
    // Both countdowns act once, on the tick that takes them to 0 or below,
    // however long that tick is; afterwards they rest at 0 or below.
    if (berserkTimer > 0) {
        berserkTimer -= dt;
        if (berserkTimer <= 0) {
            // Only requests the hide. onStateChanged() starts it at a state change that finds the
            // body on the ground and no spell running.
            hidePending = true;
            hideDuration = hp / fullHP < LOW_HP ? HIDE_LOW_HP : HIDE_TIME;
        }
    }
    if (hideTimer > 0) {
        hideTimer -= dt;
        if (hideTimer <= 0) {
            hideTimer = 0;
            setVisible(true);
            if (!collision_) endHide();
        }
    }
}

// --- redefined enemy operations ------------------------------------------------------------------

void EnemyGend::onSeeHero() {
    Enemy::onSeeHero();
    changeState(STATE_RUN, false);
}

// Leaves out the base reaction, so losing sight of the hero does not end the pursuit.
void EnemyGend::onUnSeeHero() {}

bool EnemyGend::activate() {
    const bool result = Enemy::activate();
    changeState(STATE_GENDRUWO_JUMP, false);
    return result;
}

// Filters the blow by attacker type before the base class counts it. Shells burst and deal a fixed
// damage, sticks do nothing during a leap or crawl, and bullets do nothing during a leap. What is
// left may still be answered with a punch or a ward instead of costing HP.
bool EnemyGend::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    lastHitPoint = hitPoint;
    engine::Vec2 p = push;
    float dealt = damage;
    const int kind = attacker ? attacker->getType() : -1;
    if (kind == EntityType::KAME) {
        if (auto* shell = dynamic_cast<Kame*>(attacker)) shell->explode();
        // Replaces the shell's real height by one fixed relative to the centre, so where the shell
        // struck has no part in the ward test below.
        lastHitPoint.y = getPositionY() + RAISED_HIT;
        dealt = SHELL_DAMAGE;
    } else if (kind == EntityType::HERO_STICK) {
        if (state_ == STATE_GENDRUWO_JUMP || state_ == STATE_GENDRUWO_CRAWL) return false;
    } else if (kind == EntityType::BULLET) {
        p.y = 0;
        if (state_ == STATE_GENDRUWO_JUMP) return false;
        if (state_ == STATE_GENDRUWO_CRAWL) lastHitPoint.y = getPositionY() + RAISED_HIT;
        // A bullet striking above the centre of a standing body is answered with a close attack on
        // a roll of 0 or 1. This returns true although the base class never sees the blow and no
        // HP is lost.
        if (isOnGround() && lastHitPoint.y > getPositionY() &&
            (state_ == STATE_IDLE || state_ == STATE_RUN || state_ == STATE_GENDRUWO_WARD) &&
            engine::random(0, 2) <= 1) {
            changeState(STATE_CLOSE_ATTACK, false);
            return true;
        }
    }
    // On the ground, a blow below the centre is warded: with the centre at 200, a hit at 150 costs
    // nothing and one at 250 goes on to the base class.
    if (isOnGround() && lastHitPoint.y < getPositionY()) {
        if (attacker) faceTo(attacker->getPositionX());
        changeState(STATE_GENDRUWO_WARD, false);
        if (targetHero) {
            // Hops away from the hero. The friction is set here, after the state change, because
            // onStateChanged() has just assigned another value for the ward.
            setV(targetHero->getPositionX() > getPositionX() ? -WARD_HOP_X : WARD_HOP_X, WARD_HOP_Y);
            friction_ = WARD_FRICTION;
        }
        return false;
    }
    const bool counted = Enemy::attackedBy(attacker, p, dealt, hitPoint);
    if (hasDied() && targetHero) setLocalZOrder(targetHero->getLocalZOrder());
    if (counted) {
        sinceHit = 0;
        playSound("gend_attacked");
        if (!hasDied()) checkHealthProgress();
    }
    return counted;
}

bool EnemyGend::stompedBy(Entity* stomper) {
    // `sinceHit` restarts at each blow counted in attackedBy(), so a stomp soon after one is
    // ignored.
    if (sinceHit < STOMP_GUARD || state_ == STATE_GENDRUWO_CRAWL) return false;
    const bool counted = Enemy::stompedBy(stomper);
    // Played after the base call, so that it replaces any animation the hit has started there.
    if (counted) EnemySkeletonLook::play(skeleton, "attacked2", HIT_SCALE, false);
    return counted;
}

void EnemyGend::burn(bool) {}

bool EnemyGend::allowFlip() {
    return state_ != STATE_GENDRUWO_PUNCH && state_ != STATE_GENDRUWO_JUMP && state_ != STATE_GENDRUWO_JUMP_LANDING &&
           state_ != STATE_GENDRUWO_CRAWL;
}

engine::Vec2 EnemyGend::getPositionCoin() { return engine::Vec2(getScaleX() >= 0 ? COIN_AHEAD : -COIN_AHEAD, 0); }

bool EnemyGend::isAllowStateChange(int state) {
    if (!Enemy::isAllowStateChange(state)) return false;
    if (state_ == STATE_RUN && state == STATE_IDLE) return false;
    // A special state can still pass to another special state, so a crawl moves through its start,
    // loop and end without force. An unforced request to run, such as the one in onSeeHero(), is
    // refused meanwhile.
    if (isSpecialState(state_) &&
        (state == STATE_IDLE || state == STATE_RUN || state == STATE_LANDING || state == STATE_CLOSE_ATTACK))
        return false;
    // The leap and the ward hop leave the ground themselves; without this refusal the ordinary air
    // states could replace them in flight.
    if ((state_ == STATE_GENDRUWO_JUMP || state_ == STATE_GENDRUWO_WARD) &&
        (state == STATE_JUMP_UP || state == STATE_JUMP_DOWN))
        return false;
    if (state_ == STATE_LANDING && (state == STATE_IDLE || state == STATE_RUN)) return false;
    // No unforced change leaves the attacked state; the end of its animation forces idle.
    if (state_ == STATE_ATTACKED) return false;
    return true;
}

// Returns false for a state without an animation of its own here. Only the crawl loops, as its end
// comes from a timer or a wall and not from the animation.
bool EnemyGend::playStateAnimation(int state) {
    switch (state) {
        case STATE_GENDRUWO_PUNCH:
            EnemySkeletonLook::play(skeleton, "punch", 1, false);
            return true;
        case STATE_GENDRUWO_JUMP:
            EnemySkeletonLook::play(skeleton, "attack_jump", 1, false);
            return true;
        case STATE_GENDRUWO_JUMP_LANDING:
            EnemySkeletonLook::play(skeleton, "attack_jump_landing", 1, false);
            return true;
        case STATE_GENDRUWO_CRAWL_START:
            EnemySkeletonLook::play(skeleton, "crawl_start", 1, false);
            return true;
        case STATE_GENDRUWO_CRAWL:
            EnemySkeletonLook::play(skeleton, "crawl", 1, true);
            return true;
        case STATE_GENDRUWO_CRAWL_END:
            EnemySkeletonLook::play(skeleton, "crawl_end", 1, false);
            return true;
        case STATE_GENDRUWO_WARD:
            EnemySkeletonLook::play(skeleton, "ward", 1, false);
            return true;
        default:
            return false;
    }
}

void EnemyGend::onStateChanged() {
    const int entered = state_;
    // Every state starts with the full height and an idle hand, whichever way the last one ended.
    // The crawl lowers the body again further down.
    setHeightNormal();
    setHandCollision(false);
    Enemy::onStateChanged();
    // A hook may already have moved on (a dead Gendruwo found idle dies).
    if (state_ != entered) return;
    playStateAnimation(entered);
    // The attacked state is left out of both branches and keeps the friction it was entered with.
    if (entered == STATE_GENDRUWO_PUNCH || entered == STATE_GENDRUWO_WARD)
        friction_ = SLIDE_FRICTION_GEND;
    else if (entered != STATE_ATTACKED)
        friction_ = normalFriction;
    if (entered == STATE_GENDRUWO_CRAWL) {
        setheightLow();
        delayer.addDelay(CRAWL_TIME, [this] {
            // The test is needed because a wall or a blow may have ended the crawl before the
            // delay runs out.
            if (state_ == STATE_GENDRUWO_CRAWL) changeState(STATE_GENDRUWO_CRAWL_END, false);
        });
    }
    if (hasDied()) return;
    // While the spell lasts, each return to idle or run becomes another leap at the hero. The
    // early return leaves a pending hide for a later state change.
    if (berserkTimer > 0 && targetHero && (entered == STATE_IDLE || entered == STATE_RUN)) {
        faceTo(targetHero->getPositionX());
        changeState(STATE_GENDRUWO_JUMP, false);
        return;
    }
    if (hidePending && isOnGround()) {
        // Cleared before the state change, which calls this method again; otherwise the nested
        // call would find the hide still pending.
        hidePending = false;
        hideTimer = hideDuration;
        setCollision(false);
        changeState(STATE_GENDRUWO_JUMP, false);
    }
}

void EnemyGend::onLanding(Entity* s) {
    // The leap state begins on the ground, before its "jump_attack" event. `leapLaunched` keeps a
    // ground contact in that windup from counting as the landing.
    if (state_ == STATE_GENDRUWO_JUMP && leapLaunched) {
        leapLaunched = false;
        changeState(STATE_GENDRUWO_JUMP_LANDING, false);
        sendMessage(MSG_GENDRUWO_LANDING);
    }
    // Ends the special gravity that a leap or the end of a hide has set.
    setGravityRatio(1);
    Enemy::onLanding(s);
}

void EnemyGend::onHitWall(Entity* s) {
    Enemy::onHitWall(s);
    // Ends the crawl early; the delay started in onStateChanged() then finds another state and
    // does nothing.
    if (state_ == STATE_GENDRUWO_CRAWL) changeState(STATE_GENDRUWO_CRAWL_END, false);
}

void EnemyGend::onAnimIdle() { EnemySkeletonLook::play(skeleton, "idle", 1, true); }
void EnemyGend::onAnimRun() { EnemySkeletonLook::play(skeleton, "walk", WALK_SCALE, true); }
void EnemyGend::onAnimLanding() { EnemySkeletonLook::play(skeleton, "landing", WALK_SCALE, true); }

void EnemyGend::onAnimAttacked() {
    // Uses the hit point stored by attackedBy(), which may have been moved from the real one, to
    // choose between the low and the high reaction.
    EnemySkeletonLook::play(skeleton, lastHitPoint.y < getPositionY() ? "attacked2" : "attacked", HIT_SCALE, false);
}

void EnemyGend::onAnimCloseAttack() {
    setVX(0);
    // Without a hero the low punch is played.
    const bool low = !targetHero || targetHero->getBottom() - getBottom() < CLOSE_ATTACK_ABOVE;
    EnemySkeletonLook::play(skeleton, low ? "punch3" : "punch2", 1, false);
}

void EnemyGend::onAnimDying() { EnemySkeletonLook::play(skeleton, "die", DIE_SCALE, false); }
