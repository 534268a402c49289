// The hero's weapons, melee swing, water gun, throws and colosseum combo.
//
// A swing switches the hit object's entity collision on; the hero's timer
// id 1 switches it off 0.1 s after the swing ends, or 0.5 s after the start
// when the animation still runs, so it is never live more than 0.6 s.
#include <algorithm>
#include <cmath>

#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroMessage.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/hero/Weapon.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/MotionStreak.h"

using namespace HeroMessage;

namespace {
// An unlisted kind gives nullptr, which setWeapon reads as "leave the slot's attachment as it is".
const char* weaponAttachment(int kind) {
    switch (kind) {
        case Weapon::STICK:
            return "stick";
        case Weapon::WATER_GUN:
            return "water_gun";
        case Weapon::RACKET:
            return "hero_racket";
        case Weapon::METAL_PIPE:
            return "pipe";
        case Weapon::SPEAR:
            return "spear";
        case Weapon::SWORD:
            return "sword";
        default:
            return nullptr;
    }
}

const engine::Color3B RIBBON_COLOUR(228, 228, 146);
constexpr const char* RIBBON_TEXTURE = "images/ribbon1.png";
}  // namespace

// --- weapons -----------------------------------------------------------------------------------

void Hero::setWeapon(int kind) {
    weaponType_ = kind;
    // Both skeletons get the weapon, so the look stays right whichever of the two is on show.
    for (spine::SkeletonAnimation* skeleton : {heroSkeleton_, lampSkeleton_}) {
        setSlotVisible(skeleton, "weapon", kind != 0);
        if (const char* attachment = weaponAttachment(kind)) skeleton->setAttachment("weapon", attachment);
    }
    // The hit object's size follows the weapon. The water gun and kind 0 keep the last size, which
    // does no harm because setStickAttacking does not switch the object on for them.
    if (hitObject_ != nullptr) {
        switch (kind) {
            case Weapon::STICK:
            case Weapon::METAL_PIPE:
            case Weapon::SWORD:
                hitObject_->setOriginal();
                break;
            case Weapon::RACKET:
                hitObject_->setBig();
                break;
            case Weapon::SPEAR:
                hitObject_->setLong();
                break;
            default:
                break;
        }
    }
    sendMessage(HERO_MSG_WEAPON_SET);
}

bool Hero::isUsingStick() const {
    return weaponType_ == Weapon::STICK || weaponType_ == Weapon::RACKET || weaponType_ == Weapon::METAL_PIPE ||
           weaponType_ == Weapon::SWORD;
}

bool Hero::isUsingGun() const { return weaponType_ == Weapon::WATER_GUN; }

bool Hero::isUsingSpear() const { return weaponType_ == Weapon::SPEAR; }

// The common gate of attack, throwFireball and throwBomb. Each adds its own test for a weapon or
// for ammunition.
bool Hero::isAbleToAttack() const { return !isUncontrollable() && slipTime_ <= 0 && !crawling_ && glueTime_ <= 0; }

// --- melee -------------------------------------------------------------------------------------

bool Hero::attack() {
    if (!isAbleToAttack() || weaponType_ == 0) return false;
    if (comboCount_ <= 0) {
        changeState(HERO_STATE_ATTACK, false);
    } else {
        changeState(HERO_STATE_ATTACK, true);
        // setComboAttack leaves the hero hanging with no speed and no gravity, so on the second
        // combo step this vertical speed is what moves him.
        if (comboCount_ == 2) setVY(COMBO_PLUNGE);
    }
    sendMessage(HERO_MSG_ATTACK);
    return true;
}

void Hero::startAttackState() {
    // The water gun and bare hands match neither branch: they get no hit object, ribbon or whip
    // sound, just the animation.
    if (isUsingStick()) {
        setStickAttacking(true);
        startRibbon();
        if (weaponType_ != Weapon::RACKET) playSound("hero_whip");
    } else if (isUsingSpear()) {
        setStickAttacking(true);
        playSound("hero_whip");
    }
    playAttackAnimation();
}

void Hero::playAttackAnimation() {
    if (diving) {
        // For a stick or spear the flag is already on, so this call returns at once. For the other
        // kinds it sets the flag without touching the hit object.
        setStickAttacking(true);
        playDive("attack", false, ATTACK_TIME_SCALE);
        return;
    }
    const bool stick = isUsingStick();
    const bool spear = isUsingSpear();
    const bool gun = isUsingGun();
    if (!isOnGround()) {
        if (stick) {
            static const char* const air[] = {"attack_jump", "attack_jump_fu1", "attack_jump_fu2"};
            // The combo count picks the picture: 0 is the plain jump attack, 1 and 2 are the combo
            // steps. The count can reach 3, because setComboAttack raises it even when it refuses,
            // so the range test guards the array.
            if (comboCount_ >= 0 && comboCount_ <= 2) setAnimation(air[comboCount_], false, ATTACK_TIME_SCALE);
        } else if (gun) {
            setAnimation("shoot_jump", false, ATTACK_TIME_SCALE);
        } else if (spear) {
            setAnimation("attack_spear_air", false, ATTACK_TIME_SCALE);
        }
        return;
    }
    if (moveHeld_) {
        const char* name = stick ? "attack_run" : gun ? "shoot_run" : spear ? "attack_spear_run" : nullptr;
        if (name == nullptr) return;
        setAnimation(name, false, ATTACK_TIME_SCALE);
        // The run attack plays just a window of its animation. The window is set on the track
        // entry, so this must follow setAnimation, which starts the new one.
        if (spine::TrackEntry* entry = currentSkeleton_->getCurrent(0)) {
            entry->setAnimationStart(RUN_ATTACK_START);
            entry->setAnimationEnd(RUN_ATTACK_END);
        }
        return;
    }
    if (stick || spear) {
        setAnimation(stick ? "attack" : "attack_spear", false, ATTACK_TIME_SCALE);
        angryTime_ = ANGRY_TIME;
    } else if (gun) {
        setAnimation("shoot", false, ATTACK_TIME_SCALE);
    }
}

void Hero::hitObjectOff() {
    if (hitObject_ != nullptr) hitObject_->setCollision(false);
}

void Hero::setStickAttacking(bool on) {
    // A repeated call with the same value does nothing, so calling "on" again during a swing does
    // not restart its time limit.
    if (stickAttacking_ == on) return;
    stickAttacking_ = on;
    if (!isUsingStick() && !isUsingSpear()) return;
    if (on) {
        if (hitObject_ != nullptr) {
            hitObject_->setCollision(true);
            // The object is moved in the same call that makes it live, so it does not strike at
            // the place where the last swing left it.
            placeHitObject();
        }
        // The tail of an earlier swing may still be waiting under this id. If a swing ended at
        // 0.30 s and a new one began at 0.35 s, the old tail would switch the new swing off at
        // 0.40 s.
        delayer_.remove(SWING_TIMER_ID);
        delayer_.addDelay(
            SWING_MAX,
            [this]() {
                // The flag is cleared directly, since setStickAttacking(false) would add the tail
                // delay on top of the full swing time.
                if (stickAttacking_) stickAttacking_ = false;
                hitObjectOff();
            },
            SWING_TIMER_ID);
    } else {
        delayer_.addDelay(
            SWING_TAIL, [this]() { hitObjectOff(); }, SWING_TIMER_ID);
    }
}

void Hero::placeHitObject() {
    if (hitObject_ == nullptr) return;
    spine::Bone* bone = diving ? diveWeaponBone_ : weaponBone_;
    engine::Vec2 offset(hitObject_->isBig() ? HIT_REACH_BIG : HIT_REACH, 0);
    engine::Vec2 bonePosition;
    if (bone != nullptr) {
        // The bone's angle is capped from above, then turned into radians. As offset.y is 0, the
        // rotation gives (reach * cos, reach * sin): at 0 degrees the object lies straight ahead
        // of the bone.
        float angle = std::min(bone->getWorldRotation(), HIT_MAX_ANGLE) * PI_314 / 180;
        offset = engine::Vec2(offset.x * std::cos(angle) - offset.y * std::sin(angle),
                              offset.x * std::sin(angle) + offset.y * std::cos(angle));
        bonePosition = engine::Vec2(bone->getWorldX(), bone->getWorldY());
    }
    offset = offset + bonePosition;
    engine::Vec2 base = isUsingSpear() ? engine::Vec2(10, -10) : engine::Vec2(0, RENDER_Y);
    // Bone and base are worked out for a hero facing right, so x is mirrored for the left. A spear
    // base of (10, -10) with an offset of (40, 5) becomes (-10, -10) and (-40, 5).
    if (getScaleX() < 0) {
        offset.x = -offset.x;
        base.x = -base.x;
    }
    hitObject_->setPosition(getPosition() + base + offset);
}

void Hero::startRibbon() {
    ribbonClock_ = 0;
    ribbonPoint_ = engine::Vec2(-30, 60);
    ribbonPivot_ = engine::Vec2(0, 0);
    if (ribbon_ == nullptr) {
        ribbon_ =
            engine::MotionStreak::create(RIBBON_FADE, RIBBON_MIN_SEG, RIBBON_STROKE, RIBBON_COLOUR, RIBBON_TEXTURE);
        if (ribbon_ == nullptr) return;
        // The extra reference keeps the one streak alive between swings, even when it has lost its
        // parent. The branch below then adds it again.
        ribbon_->retain();
        // The streak hangs on the hero's parent, not on the hero, so the trail stays behind in the
        // world while he moves. That is why stepRibbon adds getPosition().
        if (getParent() != nullptr) getParent()->addChild(ribbon_);
    } else {
        ribbon_->reset();
        if (ribbon_->getParent() == nullptr && getParent() != nullptr) getParent()->addChild(ribbon_);
    }
    ribbon_->setPosition(getPosition());
}

void Hero::stepRibbon(float dt) {
    if (ribbon_ == nullptr) return;
    ribbonClock_ += dt;
    // The angle comes from the whole time since the start, not from the last step, so the start
    // point stays unchanged and no error builds up. The point (-30, 60) turned by a quarter, with
    // a at half of pi, lands on (-60, -30).
    const float a = ribbonClock_ * RIBBON_TURN;
    engine::Vec2 d = ribbonPoint_ - ribbonPivot_;
    engine::Vec2 p(ribbonPivot_.x + d.x * std::cos(a) - d.y * std::sin(a),
                   ribbonPivot_.y + d.x * std::sin(a) + d.y * std::cos(a));
    if (getScaleX() < 0) p.x = -p.x;
    ribbon_->setPosition(getPosition() + p);
    ribbon_->setVisible(!isUsingSpear());
}

// --- throws --------------------------------------------------------------------------------------

bool Hero::throwFireball() {
    // The count is tested but not lowered here; throwFireballSuccess takes the fireball off.
    // Unlike a bomb, a fireball cannot be thrown while diving.
    if (fireballs_ <= 0 || !isAbleToAttack() || diving) return false;
    changeState(HERO_STATE_THROW, false);
    return true;
}

void Hero::throwFireballSuccess() { fireballs_ = std::max(0, fireballs_ - 1); }

bool Hero::throwBomb() {
    if (bombs_ <= 0 || !isAbleToAttack()) return false;
    changeState(HERO_STATE_THROW_BOMB, false);
    return true;
}

// A negative n spends bombs, and the count stops at 0: 2 bombs and n = -3 leave 0.
void Hero::addBomb(int n) { bombs_ = std::max(0, bombs_ + n); }

// --- water gun -------------------------------------------------------------------------------------

void Hero::cekReload() {
    if (isUsingGun()) sendMessage(HERO_MSG_RELOAD_CHECK);
}

void Hero::reload(int liquid) {
    changeState(HERO_STATE_RELOAD, false);
    bulletType = liquid;
}

bool Hero::isReloading(int& liquid) const {
    // The liquid is written even when the answer is false, so the caller must look at the result
    // first.
    liquid = bulletType;
    return getState() == HERO_STATE_RELOAD;
}

void Hero::stopReload() { changeState(STATE_IDLE, true); }

// --- colosseum combo ------------------------------------------------------------------------------

bool Hero::setComboAttack(float seconds) {
    // The count rises before the test. The first two calls see 0 and 1 and are accepted; the third
    // sees 2, is refused and leaves the count at 3, which endComboAttack looks for.
    const int old = comboCount_++;
    if (old >= 2) return false;
    comboTime_ = seconds;
    unmovableTime_ = seconds;
    invincible2Time_ = seconds;
    // The hero hangs still until endComboAttack restores gravity, or until his death does.
    setGravityRatio(0);
    setV(0, 0);
    return true;
}

void Hero::endComboAttack() {
    // If the combo was ended early, comboTime_ may still run out later and call this again. The
    // test keeps that second call from touching state and gravity.
    if (comboCount_ == 0) return;
    if (comboCount_ != 3) changeState(STATE_JUMP_UP, true);
    setGravityRatio(1);
    unmovableTime_ = 0;
    comboCount_ = 0;
}
