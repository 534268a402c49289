// What happens to the hero: hits and shields, death and revival, the timed
// conditions and the breath under water, and the record carried to the
// next map.
//
// Each timed condition ends in the frame its timer reaches 0, exactly once:
// the timer is set to 0 there, so a long frame never reads a negative timer
// as running. A death ends every running condition and swing without
// leaving the death state.
#include <algorithm>
#include <cmath>

#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroMessage.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/level/InterLevel.h"
#include "Classes/objects/QuickSand.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/physics/EntityType.h"

using namespace HeroMessage;

// --- being hit -------------------------------------------------------------------------------------

bool Hero::isAttackable() const {
    // The common test for hits, dizziness and slipping. lastAttackedTime_ is set to 0 by a hit
    // that hurts, and must reach HIT_GAP before the next one counts.
    const int s = getState();
    return lastAttackedTime_ >= HIT_GAP && !died_ && vanishTime_ <= 0 && s != HERO_STATE_SHOCK &&
           s != HERO_STATE_WARD && quicksand_ == nullptr && invincibleTime_ <= 0 && invincible2Time_ <= 0;
}

bool Hero::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, bool blockable) {
    // 1.
    const bool lava = attacker != nullptr && attacker->getType() == EntityType::LAVA;
    // Lava passes this gate, so it hurts through invincibility, a ward and the gap between hits.
    if (!isAttackable() && !lava) return false;
    // Not even lava hurts the dead: the hurt state would end the death state.
    if (died_) return false;
    // 2.
    setStickAttacking(false);
    // 3. Knock-back and facing.
    engine::Vec2 v = push;
    float facing;
    if (push.x != 0 || push.y != 0) {
        // The hero turns to face where the blow came from: pushed right, he looks left. A purely
        // vertical push leaves him facing right.
        facing = push.x > 0 ? -1.0f : 1.0f;
    } else {
        v.y = getSlope() != 0 ? PUSH_Y_SLOPE : PUSH_Y;
        if (attacker == nullptr) {
            v.x = 0;
            facing = 1;
        } else {
            v.x = attacker->getPositionX() < getPositionX() ? PUSH_X : -PUSH_X;
            // The edges overrule the centres. A wide attacker whose left edge is at 80 pushes a
            // hero with left edge 100 to the right, even if its centre is on his right. When it
            // sticks out on both sides, the left edge decides.
            if (attacker->getLeft() < getLeft()) {
                v.x = PUSH_X;
            } else if (attacker->getRight() > getRight()) {
                v.x = -PUSH_X;
            }
            // A fast attacker overrules both position tests and carries the hero along in its own
            // direction, whichever side it struck from.
            const float avx = attacker->getLastV().x;
            if (avx > ATTACKER_FAST) {
                v.x = PUSH_X;
                facing = -1;
            } else if (avx < -ATTACKER_FAST) {
                v.x = -PUSH_X;
                facing = 1;
            } else {
                facing = v.x > 0 ? -1.0f : 1.0f;
            }
        }
    }
    setScaleX(facing);
    setV(v);
    // 4.
    if (lava) blockable = false;
    // 5.
    if (isShieldWorks() && blockable && hp_ != 0) {
        // The shield cuts the damage before it is turned into hundredths. The rest still counts,
        // so even a blocked hit can bring health to 0.
        if (shieldId_ == 1) {
            sendMessage(HERO_MSG_SHIELD_BLOCK);
            damage *= SHIELD1_PASS;
        } else if (shieldId_ == 2) {
            sendMessage(HERO_MSG_SHIELD2_BLOCK);
            damage *= SHIELD2_PASS;
        }
    }
    // 6. Hundredths, truncated toward zero.
    hp_ = std::max(0, hp_ + static_cast<int>(damage * -100));
    sendMessage(HERO_MSG_HP_CHANGED);
    // 7.
    if (getState() == HERO_STATE_DIZZY && dizzyTime_ > 0) {
        // A blow ends dizziness whether or not the shield then holds. The timer is cleared as
        // well, so stepTimers does not end it a second time.
        dizzyTime_ = 0;
        changeState(STATE_IDLE, true);
    }
    // The test is made again because the reduced damage may have emptied hp_. Such a hit goes to
    // the branch below and kills instead of ending in a ward.
    if (isShieldWorks() && blockable && hp_ != 0) {
        // 8.
        ward(engine::Vec2(isOnGround() ? v.x * 2 : v.x, 0));
    } else {
        // 9.1
        if (isFrozen()) onEndFrozen();
        // These endings must come before the change to the hurt state. Fire, glue and slipping
        // each end in STATE_IDLE, which would otherwise replace it.
        if (isOnFire()) onEndFire(false);
        if (glueTime_ > 0) endGlueState();
        if (getState() == HERO_STATE_SLIP) endSlipState();
        // 9.2
        changeState(HERO_STATE_HURT, true);
        // Without air friction the knock-back keeps its sideways speed. A diving hero gets the
        // normal friction back after HURT_DELAY.
        airFrictionX_ = 0;
        if (diving)
            delayer_.addDelay(
                HURT_DELAY, [this]() { airFrictionX_ = airFriction_; }, -1);
        // 9.3
        playSound("hero_attacked");
        // 9.4
        if (hp_ > 0) {
            // The long invincibility starts late. Until then the hit gap, restarted below by
            // lastAttackedTime_ = 0, holds off further blows.
            delayer_.addDelay(
                HURT_DELAY, [this]() { invincibleTime_ = AFTER_HIT_INVINCIBLE; }, -1);
        } else {
            delayer_.addDelay(
                HURT_DELAY,
                [this]() {
                    // The death state waits so that the knock-back can be seen, though die() below
                    // runs at once. A hero still in the air after the delay is left alone here,
                    // and one who is already in the death state does not enter it again.
                    if (isOnGround() && getState() != HERO_STATE_DEAD) changeState(HERO_STATE_DEAD, true);
                },
                -1);
            die();
        }
        // 9.5
        lastAttackedTime_ = 0;
        if (pantTime_ > 0) pantTime_ = 0;
    }
    // 10.
    if (diving)
        delayer_.addDelay(
            HURT_DELAY, [this]() { stopDiveAttacked(); }, -1);
    // 11.
    sendMessage(HERO_MSG_HIT);
    // A blocked hit returns true as well; false means the blow was refused and changed nothing.
    return true;
}

void Hero::ward(const engine::Vec2& push) {
    setV(push);
    // A ward sets its own starting value for the hit gap, where a hit that hurts starts it from 0.
    lastAttackedTime_ = WARD_LAST_ATTACKED;
    changeState(HERO_STATE_WARD, true);
    setScaleX(push.x > 0 ? -1.0f : 1.0f);
    if (!isOnGround()) airFrictionX_ = 0;
    playSound("hero_shield");
}

void Hero::ward(bool toRight) { ward(engine::Vec2(toRight ? WARD_SPEED : -WARD_SPEED, 0)); }

void Hero::_setAttackable() {
    // Clears what holds hits off: the gap and both invincibilities, and below also the ward state,
    // which isAttackable refuses. Death, vanishing and quicksand stay in force.
    lastAttackedTime_ = 0.6f;
    invincibleTime_ = 0;
    invincible2Time_ = 0;
    setOpacity(255);
    if (getState() == HERO_STATE_WARD) changeState(STATE_IDLE, true);
}

void Hero::stopDiveAttacked() {
    // This runs after a delay. By then the hero may have died or moved on to another state, which
    // must not be replaced by idle.
    if (getState() != HERO_STATE_HURT) return;
    changeState(STATE_IDLE, true);
    setVX(0);
}

// --- shields ---------------------------------------------------------------------------------------

void Hero::setUseShield(bool on, int id) {
    shieldId_ = id;
    usingShield_ = on;
    // The choice is also stored in GData when there is one; without it the hero's own fields still
    // change.
    if (GData* data = GData::getInstance()) {
        data->setHeroUsingShield(on);
        data->setHeroShieldID(id);
    }
    checkShieldVisibility();
}

bool Hero::isShieldWorks() const {
    return usingShield_ && !isOnFire() && !isFrozen() && !isGlued() && quicksand_ == nullptr && !crawling_ &&
           !isDizzy() && !isSlip() && !isPanting() && getState() != HERO_STATE_DANCE && hp_ != 0;
}

void Hero::checkShieldVisibility() {
    for (spine::SkeletonAnimation* skeleton : {heroSkeleton_, lampSkeleton_}) {
        // Both slots are hidden first, so changing from one shield to the other cannot leave two
        // on show.
        setSlotVisible(skeleton, "shield", false);
        setSlotVisible(skeleton, "shield2", false);
        if (!usingShield_) continue;
        if (shieldId_ == 2) setSlotVisible(skeleton, "shield2", true);
        if (shieldId_ == 1) setSlotVisible(skeleton, "shield", true);
    }
}

void Hero::resetPose() {
    const char* name = shieldId_ == 2 ? "shield2" : shieldId_ == 1 ? "shield" : nullptr;
    if (name == nullptr) return;
    for (spine::SkeletonAnimation* skeleton : {heroSkeleton_, lampSkeleton_}) {
        if (spine::Slot* slot = skeleton->findSlot(name)) slot->setToSetupPose();
    }
}

// --- health -------------------------------------------------------------------------------------------

void Hero::setHPValue(float fraction) {
    // Health is held in hundredths: a maxHp_ of 5 and a fraction of 0.5 give 250. The fraction is
    // not limited here, so the caller must keep it within 0 to 1.
    hp_ = static_cast<int>(maxHp_ * 100 * fraction);
    sendMessage(HERO_MSG_HP_CHANGED);
}

void Hero::heal(float fraction) {
    // The fraction is of full health, not of what is missing. With maxHp_ 3 and hp_ 250, healing
    // 0.25 adds 75, and the sum of 325 is cut to 300.
    hp_ = std::min(static_cast<int>(maxHp_ * 100), hp_ + static_cast<int>(fraction * 100 * maxHp_));
    sendMessage(HERO_MSG_HP_CHANGED);
    // Idle is entered afresh because health has changed, and isPanting depends on it.
    if (getState() == STATE_IDLE) changeState(STATE_IDLE, true);
}

void Hero::setFullHP(float hp) {
    // Sets the maximum and fills health up to it. Unlike setHPValue and heal, it sends no message.
    maxHp_ = hp;
    hp_ = static_cast<int>(hp * 100);
}

// --- death and revival ------------------------------------------------------------------------------

void Hero::endConditionsOnDeath() {
    // The death state must stay: nothing here forces another state.
    if (stickAttacking_) stickAttacking_ = false;
    // The flag is cleared by hand above because setStickAttacking(false) would start a new tail
    // timer. With the timer removed, the hit object has to be switched off directly.
    delayer_.remove(SWING_TIMER_ID);
    hitObjectOff();
    if (fireTime_ > 0) {
        // The steps of onEndFire without its change to idle. The message is still sent, so that
        // listeners learn the fire is over.
        fireTime_ = 0;
        stopSound("hero_burnt");
        sendMessage(HERO_MSG_FIRE_END);
    }
    if (frozenTime_ > 0) {
        frozenTime_ = 0;
        // Freezing paused the skeleton; without this the death animation would stand still.
        currentSkeleton_->resume();
        if (icePicture_ != nullptr) {
            icePicture_->removeFromParent();
            icePicture_ = nullptr;
        }
        restitution_ = 0;
        sendMessage(HERO_MSG_FROZEN_END);
    }
    if (glueTime_ > 0) {
        glueTime_ = 0;
        sendMessage(HERO_MSG_GLUE_END);
    }
    if (slipTime_ > 0) {
        slipTime_ = 0;
        // Slipping set the friction to 0, so the saved value has to come back or the body would
        // keep sliding.
        friction_ = savedFriction_;
    }
    // With these at 0, stepTimers finds nothing left to end and asks for no idle state on their
    // account.
    dizzyTime_ = 0;
    danceTime_ = 0;
    pantTime_ = 0;
    uncontrollableTime_ = 0;
    unmovableTime_ = 0;
    // A combo holds gravity at 0, and the body would hang in the air. endComboAttack is not used
    // because it may change the state.
    if (comboCount_ != 0 || comboTime_ > 0) {
        comboTime_ = 0;
        comboCount_ = 0;
        setGravityRatio(1);
    }
}

void Hero::die() {
    if (died_) return;
    // Set before any message goes out, so a listener that calls die() again gets no further and
    // costs no second life.
    died_ = true;
    stopSound("hero_burnt");
    setCollision(false);
    lives_ -= 1;
    endConditionsOnDeath();
    sendMessage(HERO_MSG_HP_CHANGED);
    if (deathReported_) return;
    deathReported_ = true;
    sendMessage(HERO_MSG_DIED);
    // Drowning and diving deaths enter the death state at once. In the other cases it is left to
    // the caller: attackedBy does it after a delay, instantDie2 when the hero is on the ground.
    if (drowning_ || diving) changeState(HERO_STATE_DEAD, true);
}

void Hero::instantDie() {
    hp_ = 0;
    setCollision(false);
    // Swallowed is dead too: the level reads `isDied` for pausing, coins and doors.
    const bool first = !died_;
    died_ = true;
    if (first) endConditionsOnDeath();
    // A hero who has already died and been reported stops here, so being swallowed afterwards
    // takes no second life and sends no second report.
    if (deathReported_) return;
    lives_ -= 1;
    sendMessage(HERO_MSG_HP_CHANGED);
    deathReported_ = true;
    sendMessage(HERO_MSG_INSTANT_DEATH);
}

void Hero::instantDie2() {
    hp_ = 0;
    sendMessage(HERO_MSG_HP_CHANGED);
    if (isOnGround()) changeState(HERO_STATE_DEAD, true);
    die();
}

void Hero::fallDie() {
    die();
    hp_ = 0;
}

void Hero::drown() {
    hp_ = 0;
    sendMessage(HERO_MSG_HP_CHANGED);
    // Gravity and fall speed are changed so that the body sinks at its own pace; revive sets both
    // again.
    setGravityRatio(DROWN_GRAVITY);
    setMaxFallSpeed(DROWN_FALL_SPEED);
    setUseLamp(false);
    setWeapon(0);
    // Just the picture is hidden. usingShield_ stays set, so checkShieldVisibility can bring the
    // shield back.
    if (usingShield_) {
        const char* name = shieldId_ == 2 ? "shield2" : "shield";
        setSlotVisible(heroSkeleton_, name, false);
        setSlotVisible(lampSkeleton_, name, false);
    }
    // Must be set before die(), which reads it to enter the death state at once;
    // playDeathAnimation reads it too.
    drowning_ = true;
    die();
}

void Hero::playDeathAnimation() {
    if (diving) {
        if (drowning_) {
            playDive("drown", true, 2);
            playSound("abs-drown");
        } else {
            playDive("die", false);
        }
        return;
    }
    // Crawling is tested before drowning, so a crawling hero who drowns gets the crawl animation
    // without the drowning sound.
    if (crawling_) {
        setAnimation("crawl_died", false, 1);
    } else if (drowning_) {
        setAnimation("drown", true, 4);
        playSound("abs-drown");
    } else {
        setAnimation("died", false, 1);
    }
}

void Hero::revive() {
    // 1.
    hp_ = std::min(static_cast<int>(maxHp_ * 100), hp_ + static_cast<int>(maxHp_ * 100));
    sendMessage(HERO_MSG_HP_CHANGED);
    // 2.
    if (getState() == STATE_IDLE) changeState(STATE_IDLE, true);
    invincibleTime_ = REVIVE_INVINCIBLE;
    // 3. Alive before the state change: the death state refuses every other.
    resetRotation();
    setGravityRatio(1);
    died_ = false;
    drowning_ = false;
    setMaxFallSpeed(0);
    setCollision(true);
    changeState(STATE_IDLE, true);
    // 4.
    if (isFrozen()) onEndFrozen();
    if (isOnFire()) onEndFire(false);
    if (glueTime_ > 0) endGlueState();
    // 5.
    if (crawling_) endCrawl();
    // 6.
    if (quicksand_ != nullptr) {
        // The pointer has to go, since isAttackable and isShieldWorks both refuse while it is set.
        quicksand_ = nullptr;
        setCollision(true);
        setGravityRatio(1);
    }
    // 7.
    currentSkeleton_->setColor(engine::Color3B(255, 255, 255));
    // Arms the report again. If it stayed set, the next death would send no death message.
    deathReported_ = false;
}

// --- fire ---------------------------------------------------------------------------------------------

bool Hero::setOnFire(bool fleeRight, float seconds) {
    // Ice and a running anti-flame effect keep fire off, and a second flame does not prolong the
    // first. Glue gives way to fire, as the next line shows.
    if (antiFlameTime > 0 || isFrozen() || isOnFire() || died_) return false;
    if (glueTime_ > 0) endGlueState();
    playSound("hero_burnt");
    fireTime_ = seconds;
    fleeRight_ = fleeRight;
    // Panting must stop here, because its end in stepTimers goes to idle and would break off the
    // burning state.
    pantTime_ = 0;
    changeState(HERO_STATE_BURNT, true);
    sendMessage(HERO_MSG_ON_FIRE);
    return true;
}

void Hero::onEndFire(bool pant) {
    fireTime_ = 0;
    stopSound("hero_burnt");
    // Fire that burns out or is quenched leaves the hero panting. When ice, glue or a hit cuts it
    // short, the caller passes false.
    if (pant) pantTime_ = PANT_TIME;
    changeState(STATE_IDLE, true);
    sendMessage(HERO_MSG_FIRE_END);
}

void Hero::hitWater(Entity* water) {
    // Water works just in the last QUENCH_TIME seconds of the fire; before that the hero burns on.
    if (water == nullptr || !(fireTime_ > 0 && fireTime_ < QUENCH_TIME)) return;
    // The depth is measured from his feet to the surface: a water top at 100 and a bottom at 70
    // make 30, which must exceed QUENCH_DEPTH.
    if (water->getTop() - getBottom() <= QUENCH_DEPTH) return;
    onEndFire(true);
    sendMessage(HERO_MSG_FIRE_QUENCHED);
}

void Hero::setAntiFlame(float seconds) {
    // Time adds up: 5 s left and 10 s more make 15 s.
    antiFlameTime += seconds;
    sendMessage(HERO_MSG_ANTI_FLAME);
}

// The dark tint stays until something sets another colour, as revive does with white.
void Hero::burn() { currentSkeleton_->setColor(engine::Color3B(60, 60, 60)); }

// Low health alone is enough, so a weak hero goes on panting after the timer has run out.
bool Hero::isPanting() const { return pantTime_ > 0 || getHPValue() <= PANT_FRACTION; }

// --- ice, glue, quicksand, shock, dizziness, slide, dance, vanish ----------------------------------------

void Hero::setFrozen() {
    const bool already = frozenTime_ > 0;
    frozenTime_ = FROZEN_TIME;
    // Freezing again just restarts the time. Going on would add a second ice picture and lose the
    // pointer to the first.
    if (already) return;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("hero_ice.png")) {
        icePicture_ = engine::Sprite::createWithSpriteFrame(frame);
    } else {
        // A named placeholder box where the sheet lacks the picture.
        icePicture_ = engine::Sprite::createWithTexture(engine::TextureCache::getInstance()->addImage("hero_ice.png"));
        icePicture_->setTextureRect(engine::Rect(0, 0, ICE_WIDTH, ICE_HEIGHT));
    }
    icePicture_->setPosition(0, ICE_PICTURE_Y);
    addChild(icePicture_);
    currentSkeleton_->pause();
    restitution_ = FROZEN_RESTITUTION;
    if (isOnFire()) onEndFire(false);
    if (glueTime_ > 0) endGlueState();
    playSound("hero_frozen");
}

void Hero::onEndFrozen() {
    currentSkeleton_->resume();
    frozenTime_ = 0;
    if (icePicture_ != nullptr) {
        icePicture_->removeFromParent();
        // Cleared because the picture can also be removed by endConditionsOnDeath, and each tests
        // the pointer first.
        icePicture_ = nullptr;
    }
    if (!usingLamp_) showNormalLook();
    sendMessage(HERO_MSG_FROZEN_END);
    playSound("hero_ice_break");
    restitution_ = 0;
}

void Hero::setGlue(float seconds) {
    if (seconds == 0 || died_) return;
    if (isOnFire()) onEndFire(false);
    // Ice wins over glue: a frozen hero is not glued.
    if (isFrozen()) return;
    glueTime_ = seconds;
    changeState(HERO_STATE_STUCK, true);
    sendMessage(HERO_MSG_GLUED);
}

void Hero::endGlueState() {
    glueTime_ = 0;
    changeState(STATE_IDLE, true);
    sendMessage(HERO_MSG_GLUE_END);
}

void Hero::endGlue() { endGlueState(); }

void Hero::setSanded(QuickSand* quickSand) {
    if (quicksand_ != nullptr) return;
    quicksand_ = quickSand;
    // A dead hero also sinks, so the pointer is kept, but he must be in the death state and not in
    // the stuck one.
    if (died_) {
        if (getState() != HERO_STATE_DEAD) changeState(HERO_STATE_DEAD, true);
        return;
    }
    // Glue and fire end first, since both go to idle and would undo the stuck state set below.
    if (glueTime_ > 0) endGlueState();
    if (isOnFire()) onEndFire(false);
    changeState(HERO_STATE_STUCK, true);
    setCollision(false);
}

void Hero::endSanded() {
    quicksand_ = nullptr;
    setCollision(true);
    setGravityRatio(1);
}

void Hero::startStroom() { changeState(HERO_STATE_SHOCK, false); }

void Hero::setDizzy(float seconds) {
    if (!isAttackable()) return;
    if (isOnFire()) onEndFire(false);
    // The state is entered once. A further call while he is dizzy replaces the remaining time,
    // even with a shorter one.
    if (dizzyTime_ <= 0) changeState(HERO_STATE_DIZZY, false);
    dizzyTime_ = seconds;
    setVX(0);
}

void Hero::endDizzy() {
    if (getState() != HERO_STATE_DIZZY) return;
    dizzyTime_ = 0;
    changeState(STATE_IDLE, true);
}

void Hero::setSlip(float seconds) {
    // Slipping needs ground under the feet and a hero who can be hit, so invincibility protects
    // from it too.
    if (!isAttackable() || !isOnGround()) return;
    if (isOnFire()) onEndFire(false);
    if (slipTime_ <= 0) changeState(HERO_STATE_SLIP, false);
    slipTime_ = seconds;
    friction_ = 0;
}

void Hero::endSlipState() {
    slipTime_ = 0;
    friction_ = savedFriction_;
    changeState(STATE_IDLE, true);
}

void Hero::endSlip() {
    if (getState() == HERO_STATE_SLIP) endSlipState();
}

void Hero::dance(float seconds) {
    danceTime_ = seconds;
    changeState(HERO_STATE_DANCE, false);
}

bool Hero::setVanish(float seconds) {
    // The time is replaced, not added. While it runs, isAttackable refuses hits and stepTimers
    // leaves the opacity alone.
    vanishTime_ = seconds;
    sendMessage(HERO_MSG_VANISH_START);
    setOpacity(VANISH_OPACITY);
    return true;
}

void Hero::endVanish() {
    setOpacity(255);
    sendMessage(HERO_MSG_VANISH_END);
}

void Hero::onDiveBreath() {
    // The gasp is heard just when breath had run low; a full breath is 1.
    if (diveBreath_ < BREATH_SOUND_BELOW) playSound("abs-bubble");
    diveBreath_ = 1;
}

// --- timers -------------------------------------------------------------------------------------------------

void Hero::stepTimers(float dt) {
    // 5. Invincibility and its blink.
    if (invincibleTime_ > 0) {
        invincibleTime_ -= dt;
        // A vanished hero keeps his faint look, so the blink may not write the opacity.
        if (vanishTime_ <= 0) {
            if (invincibleTime_ <= 0) {
                setOpacity(255);
            } else {
                // The hero is dim in the first half of each period and solid in the second. With a
                // period of 0.2 s, 1.25 s left gives 0.05 and dim, 1.15 s gives 0.15 and solid.
                setOpacity(std::fmod(invincibleTime_, BLINK_PERIOD) < BLINK_PERIOD / 2 ? BLINK_OPACITY : 255);
            }
        }
        if (invincibleTime_ < 0) invincibleTime_ = 0;
    }
    if (invincible2Time_ > 0) invincible2Time_ = std::max(0.0f, invincible2Time_ - dt);
    if (unmovableTime_ > 0) unmovableTime_ = std::max(0.0f, unmovableTime_ - dt);
    // 6. Combo.
    if (comboTime_ > 0) {
        comboTime_ -= dt;
        if (comboTime_ <= 0) {
            comboTime_ = 0;
            endComboAttack();
        }
    }
    // 7. Conditions.
    if (frozenTime_ > 0) {
        frozenTime_ -= dt;
        // onEndFrozen sets the timer to 0 itself, as the endings of fire and glue do. endVanish
        // does not, so that timer is cleared before the call.
        if (frozenTime_ <= 0) onEndFrozen();
    }
    if (fireTime_ > 0) {
        fireTime_ -= dt;
        if (fireTime_ <= 0) onEndFire(true);
    }
    if (glueTime_ > 0) {
        glueTime_ -= dt;
        if (glueTime_ <= 0) endGlueState();
    }
    if (vanishTime_ > 0) {
        vanishTime_ -= dt;
        if (vanishTime_ <= 0) {
            vanishTime_ = 0;
            endVanish();
        }
    }
    if (antiFlameTime > 0) antiFlameTime = std::max(0.0f, antiFlameTime - dt);
    if (pantTime_ > 0) {
        pantTime_ -= dt;
        if (pantTime_ <= 0) {
            pantTime_ = 0;
            changeState(STATE_IDLE, true);
        }
    }
    if (dizzyTime_ > 0) {
        dizzyTime_ -= dt;
        if (dizzyTime_ <= 0) {
            dizzyTime_ = 0;
            // Another state may have taken over while the time ran, and it must not be replaced by
            // idle.
            if (getState() == HERO_STATE_DIZZY) changeState(STATE_IDLE, true);
        }
    }
    if (uncontrollableTime_ > 0) uncontrollableTime_ = std::max(0.0f, uncontrollableTime_ - dt);
    stepSlip(dt);
    // 8. Dance.
    if (getState() == HERO_STATE_DANCE && danceTime_ > 0) {
        danceTime_ -= dt;
        if (danceTime_ <= 0) {
            danceTime_ = 0;
            changeState(STATE_IDLE, true);
        }
    }
}

void Hero::stepSlip(float dt) {
    if (slipTime_ <= 0) return;
    slipTime_ -= dt;
    if (slipTime_ <= 0) {
        slipTime_ = 0;
        friction_ = savedFriction_;
        // Friction comes back in any case, but idle is set just when the slip state still holds.
        if (getState() == HERO_STATE_SLIP) changeState(STATE_IDLE, true);
        return;
    }
    if (moveHeld_) {
        setScaleX(moveLeft_ ? -1.0f : 1.0f);
        getV().x += dt * (moveLeft_ ? -SLIP_PUSH : SLIP_PUSH);
        // Tested after the push: holding left while still sliding right counts as against. The
        // legs then run, and the name test keeps the animation from starting over each frame.
        const bool against = (moveLeft_ && getV().x > 0) || (!moveLeft_ && getV().x < 0);
        if (against && currentAnimation_ != "run") setAnimation("run", true, RUN_TIME_SCALE);
    } else if (currentAnimation_ == "run") {
        setAnimation("slip", true, 1);
    }
    getV().x = std::clamp(getV().x, -SLIP_MAX_SPEED, SLIP_MAX_SPEED);
}

void Hero::stepBreath(float dt) {
    // A full breath lasts 1 / BREATH_USE seconds; a use of 0.05 would give 20 s.
    diveBreath_ -= BREATH_USE * dt;
    if (getV().y > 0 && deepWater_ != nullptr) {
        // The rise is stopped once the head is more than SURFACE_STOP above the water. Breath is
        // filled as soon as the head is above it at all.
        if (getTop() - deepWater_->getTop() > SURFACE_STOP) setVY(0);
        if (getTop() > deepWater_->getTop()) {
            if (diveBreath_ < BREATH_SOUND_BELOW) playSound("abs-bubble");
            diveBreath_ = 1;
        }
    } else if (diveBreath_ < 0) {
        diveBreath_ = 0;
        // Set before die(), so that the death counts as drowning. A hero swimming upward in deep
        // water does not reach this branch, even with no breath left.
        drowning_ = true;
        die();
    }
    bubbleTime_ -= dt;
    if (bubbleTime_ < 0) {
        bubbleTime_ = engine::random(BUBBLE_MIN, BUBBLE_MAX);
        if (deepWater_ != nullptr) sendMessage(HERO_MSG_DIVE_BUBBLE);
    }
}

// --- check point and carried record -------------------------------------------------------------------------

void Hero::hitCheckPoint(const std::string& map, int id, int type) {
    checkPointMap_ = map;
    checkPointId_ = id;
    checkPointType_ = type;
}

void Hero::getCheckPoint(std::string* map, int* id, int* type) const {
    if (map != nullptr) *map = checkPointMap_;
    if (id != nullptr) *id = checkPointId_;
    if (type != nullptr) *type = checkPointType_;
}

void Hero::setInterLevelData(InterLevel& record) const {
    // Health travels as a fraction, so it fits a different maximum: 250 of 500 is stored as 0.5,
    // and with a maxHp_ of 10 it becomes 500 again. A maximum of 0 gives 0 instead of a division
    // by zero.
    record.health = maxHp_ > 0 ? hp_ / (maxHp_ * 100) : 0;
    record.lampOn = usingLamp_;
    record.lives = lives_;
    record.weapon = weaponType_;
    record.bulletType = bulletType;
    record.fireballs = fireballs_;
    record.bombs = bombs_;
    record.cpMap = checkPointMap_;
    record.cpId = checkPointId_;
    record.vanishTime = vanishTime_;
    record.antiFlameTime = antiFlameTime;
}

void Hero::getInterLevelData(const InterLevel& record) {
    // maxHp_ must be set before this call, as the fraction is multiplied by it.
    hp_ = static_cast<int>(record.health * maxHp_ * 100);
    sendMessage(HERO_MSG_HP_CHANGED);
    setUseLamp(record.lampOn);
    lives_ = record.lives;
    setWeapon(record.weapon);
    bulletType = record.bulletType;
    fireballs_ = record.fireballs;
    bombs_ = std::max(0, record.bombs);
    checkPointMap_ = record.cpMap;
    vanishTime_ = record.vanishTime;
    checkPointId_ = record.cpId;
    // A vanish carried over goes on with its faint look, without sending the start message again.
    setOpacity(vanishTime_ > 0 ? VANISH_OPACITY : 255);
    if (record.antiFlameTime > 0) {
        antiFlameTime += record.antiFlameTime;
        sendMessage(HERO_MSG_ANTI_FLAME);
    }
    setCollision(true);
}
