// The hero's body and looks: its three skeletons (normal, lamp, dive), the
// animation switching between them and the skeleton listeners.
//
// Only one of the normal and lamp render nodes is a child of the hero at a
// time; the dive node is added on top while diving. Listeners tell
// animations and events apart by name and string value.
#include "Classes/hero/Hero.h"

#include "Classes/data/GData.h"
#include "Classes/hero/HeroMessage.h"
#include "Classes/hero/HeroStickObj.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/MotionStreak.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/NodeRTT.h"

using namespace HeroMessage;

namespace {
constexpr const char* HERO_JSON = "anim/hero.json";
constexpr const char* LAMP_JSON = "anim/hero_lamp.json";
constexpr const char* DIVE_JSON = "anim/hero_dive.json";
// The normal and the lamp skeleton both draw from this atlas; the dive one has its own.
constexpr const char* HERO_ATLAS = "anim/hero.atlas";
constexpr const char* DIVE_ATLAS = "anim/hero_dive.atlas";
constexpr const char* WEAPON_BONE = "weapon_bone";
}  // namespace

Hero::Hero(PlatformerWorld* world) : GameChar(world) {
    // 1. Body.
    setType(EntityType::HERO);
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    airFrictionX_ = AIR_FRICTION;
    walkSpeed_ = WALK_SPEED;
    savedFriction_ = friction_;
    // 2. to 4.
    buildSkeletons();
    // 5. Blinking and vanishing fade the skeletons with the hero.
    setCascadeOpacityEnabled(true);
    // 7. The worn shield comes from the save data.
    if (GData* data = GData::getInstance()) {
        usingShield_ = data->isHeroUsingShield();
        shieldId_ = data->getHeroShieldID();
        data->setHeroUsingShield(usingShield_);
        data->setHeroShieldID(shieldId_);
    }
    checkShieldVisibility();
    // 8.
    maxHp_ = MAX_HP;
    hp_ = static_cast<int>(MAX_HP * 100);
}

Hero::~Hero() {
    // Pending callbacks go first, so none can run on a hero being destroyed.
    delayer_.clear();
    for (NodeRTT* node : {heroRender_, lampRender_, diveRender_}) {
        if (node != nullptr) node->release();
    }
    // The world layer owns the trail too: it fades out there.
    if (ribbon_ != nullptr) ribbon_->release();
}

// Creates all three looks at once, but adds only the normal one to the hero. Each render node is
// retained because switchOff takes it from its parent, which would otherwise drop the last
// reference and destroy a look still needed. The "weapon" slot starts hidden on the two walking
// skeletons.
void Hero::buildSkeletons() {
    heroSkeleton_ = spine::SkeletonAnimation::createWithJsonFile(HERO_JSON, HERO_ATLAS, 1);
    heroRender_ = NodeRTT::create(heroSkeleton_, RENDER_SIZE, RENDER_SIZE);
    heroRender_->retain();
    heroRender_->setPosition(0, RENDER_Y);
    addChild(heroRender_);
    installListeners(heroSkeleton_);
    setSlotVisible(heroSkeleton_, "weapon", false);
    currentSkeleton_ = heroSkeleton_;
    weaponBone_ = heroSkeleton_->findBone(WEAPON_BONE);
    // The weapon follows the bone through the kept pointer.
    heroSkeleton_->setPoseEveryUpdate(true);

    lampSkeleton_ = spine::SkeletonAnimation::createWithJsonFile(LAMP_JSON, HERO_ATLAS, 1);
    lampRender_ = NodeRTT::create(lampSkeleton_, RENDER_SIZE, RENDER_SIZE);
    lampRender_->retain();
    lampRender_->setPosition(heroRender_->getPosition());
    installListeners(lampSkeleton_);
    setSlotVisible(lampSkeleton_, "weapon", false);
    lampSkeleton_->setPoseEveryUpdate(true);

    diveSkeleton_ = spine::SkeletonAnimation::createWithJsonFile(DIVE_JSON, DIVE_ATLAS, 1);
    diveRender_ = NodeRTT::create(diveSkeleton_, RENDER_SIZE, RENDER_SIZE);
    diveRender_->retain();
    diveRender_->setPosition(0, 0);
    diveSkeleton_->setAnimation(0, "move", true);
    // The dive skeleton has its own listener that answers only the end of "attack"; the other two
    // report to onAnimationComplete and onAnimationEvent.
    diveSkeleton_->setCompleteListener([this](spine::TrackEntry* entry) {
        if (entry->getAnimation() != nullptr && entry->getAnimation()->name == "attack") {
            setStickAttacking(false);
            changeState(STATE_IDLE, true);
        }
    });
    diveWeaponBone_ = diveSkeleton_->findBone(WEAPON_BONE);
    diveSkeleton_->setPoseEveryUpdate(true);
}

// The normal and lamp skeletons report to the same two handlers, so these need not know which look
// is shown.
void Hero::installListeners(spine::SkeletonAnimation* skeleton) {
    skeleton->setCompleteListener([this](spine::TrackEntry* entry) { onAnimationComplete(entry); });
    skeleton->setEventListener(
        [this](spine::TrackEntry*, spine::Event* event) { onAnimationEvent(event->getStringValue()); });
}

void Hero::playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

void Hero::stopSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->stopSound(std::string(key));
}

void Hero::setSlotVisible(spine::SkeletonAnimation* skeleton, const char* slot, bool visible) {
    if (skeleton == nullptr) return;
    if (spine::Slot* s = skeleton->findSlot(slot)) s->getColor().a = visible ? 1.0f : 0.0f;
}

// --- looks -----------------------------------------------------------------------------

void Hero::switchOn(NodeRTT* node) {
    // The parent check lets the look functions be called repeatedly without adding a node twice.
    if (node != nullptr && node->getParent() == nullptr) addChild(node);
}

void Hero::switchOff(NodeRTT* node) {
    if (node != nullptr && node->getParent() != nullptr) node->removeFromParent();
}

void Hero::showLampLook() {
    switchOff(heroRender_);
    switchOn(lampRender_);
    currentSkeleton_ = lampSkeleton_;
    // Each skeleton has bones of its own, so the kept weapon bone has to be looked up again with
    // every change of look.
    weaponBone_ = lampSkeleton_->findBone(WEAPON_BONE);
}

void Hero::showNormalLook() {
    switchOff(lampRender_);
    switchOn(heroRender_);
    currentSkeleton_ = heroSkeleton_;
    weaponBone_ = heroSkeleton_->findBone(WEAPON_BONE);
}

void Hero::checkAnimationSwitch() {
    if (died_ || !pendingSwitch_) return;
    pendingSwitch_ = false;
    if (usingLamp_) showLampLook();
}

// A pending return to the lamp look is made first, so the search below runs on the lamp skeleton.
// If that lacks the new animation too, the normal look comes back within the same call and the
// switch stays pending for the next one. A dead hero keeps the look he has.
void Hero::setAnimation(const std::string& name, bool loop, float timeScale) {
    checkAnimationSwitch();
    if (!died_ && currentSkeleton_ == lampSkeleton_ && lampSkeleton_->findAnimation(name) == nullptr) {
        // The lamp skeleton lacks some animations: the normal one stands in.
        pendingSwitch_ = true;
        showNormalLook();
    }
    if (spine::TrackEntry* entry = currentSkeleton_->setAnimation(0, name, loop)) entry->setTimeScale(timeScale);
    currentAnimation_ = name;
}

bool Hero::isAnimationPlaying(const std::string& name) const {
    spine::TrackEntry* entry = currentSkeleton_->getCurrent(0);
    return entry != nullptr && entry->getAnimation() != nullptr && entry->getAnimation()->name == name;
}

void Hero::playDive(const std::string& name, bool loop, float timeScale) {
    if (spine::TrackEntry* entry = diveSkeleton_->setAnimation(0, name, loop)) entry->setTimeScale(timeScale);
}

// Switching on changes look, state and weapon at once. Switching off while burning or frozen
// changes only the flag and sends the message, leaving look, weapon and state alone.
void Hero::setUseLamp(bool on) {
    usingLamp_ = on;
    if (on) {
        showLampLook();
        sendMessage(HERO_MSG_LAMP_ON);
        changeState(STATE_IDLE, true);
        setWeapon(weaponType_);
        return;
    }
    if (isOnFire() || isFrozen()) {
        sendMessage(HERO_MSG_LAMP_OFF);
        return;
    }
    showNormalLook();
    sendMessage(HERO_MSG_LAMP_OFF);
    setWeapon(weaponType_);
    changeState(STATE_IDLE, true);
}

// Only the current skeleton is paused, and resume wakes the one current by then, so the look must
// stay the same in between.
void Hero::pause() {
    engine::Node::pause();
    currentSkeleton_->pause();
}

void Hero::resume() {
    engine::Node::resume();
    currentSkeleton_->resume();
}

void Hero::onExit() {
    delayer_.clear();
    GameChar::onExit();
}

// --- animation listeners -------------------------------------------------------------------

std::string Hero::idleName() const { return getHPValue() <= PANT_FRACTION || pantTime_ > 0 ? "pant" : "idle"; }

// Turns the end of an animation into the next state. Names without a branch, such as the looping
// "run", change nothing.
void Hero::onAnimationComplete(spine::TrackEntry* entry) {
    if (entry == nullptr || entry->getAnimation() == nullptr) return;
    const std::string& name = entry->getAnimation()->name;
    if (name == "landing" || name == "reload" || name == "stroom") {
        changeState(STATE_IDLE, true);
    } else if (name == "attack" || name == "shoot" || name == "throw" || name == "throw_bomb" ||
               name == "attack_spear" || name == "attack_spear_run") {
        changeState(STATE_IDLE, true);
        setStickAttacking(false);
    } else if (name == "attack_spear_air" || name == "attack_jump" || name == "shoot_jump" || name == "throw_jump" ||
               name == "throw_bomb_jump" || name == "attack_jump_fu2") {
        // Attacks made in the air return to the jump instead of idle.
        changeState(STATE_JUMP_UP, true);
        setStickAttacking(false);
    } else if (name == "attack_run" || name == "shoot_run") {
        // A hero still moving faster than 0.1 px/s goes on running; slower counts as standing.
        changeState(std::fabs(getV().x) > 0.1f ? STATE_RUN : STATE_IDLE, true);
        setStickAttacking(false);
    } else if (name == "attack_jump_fu1") {
        // Only the swing ends here; the state is left as it is.
        setStickAttacking(false);
    } else if (name == "idle_angry") {
        // The angry idle plays once, then the plain idle or panting loop takes over without a
        // state change.
        setAnimation(idleName(), true, IDLE_TIME_SCALE);
    } else if (name == "attacked") {
        // On the ground the hurt ends through the landing code; in the air this does nothing.
        if (isOnGround()) onLanding(nullptr);
    } else if (name == "ward") {
        setVX(0);
        resetPose();
        changeState(STATE_IDLE, true);
    } else if (name == "ward_jump") {
        resetPose();
        changeState(STATE_JUMP_UP, true);
    }
}

void Hero::onAnimationEvent(const std::string& value) {
    if (value == "shoot") {
        sendMessage(HERO_MSG_SHOOT);
    } else if (value == "start_reload") {
        sendMessage(HERO_MSG_RELOAD_START);
        playSound("hero_reload_water");
    } else if (value == "step1" || value == "step2") {
        bool first = value == "step1";
        // Water is tested before diving, so a diver in a water zone still gets the wet step, and
        // one outside any zone makes no sound.
        if (isInWater()) {
            playSound(first ? "hero_step1_water" : "hero_step2_water");
        } else if (!diving) {
            playSound(first ? "hero_step1" : "hero_step2");
        }
    } else if (value == "pant") {
        if (engine::random(0, 1) == 0) playSound("hero_pant");
    } else if (value == "glue") {
        if (engine::random(0, 1) == 0) playSound("hero_glue2");
    } else if (value == "throw_load") {
        sendMessage(HERO_MSG_THROW_LOAD);
    } else if (value == "throw") {
        sendMessage(HERO_MSG_THROW);
    } else if (value == "throw_bomb") {
        sendMessage(HERO_MSG_THROW_BOMB);
    }
}

// --- motion animations ------------------------------------------------------------------------

void Hero::onAnimIdle() {
    // A diver's "move" loop is left running if it is already current, as setting it again would
    // start it over.
    if (diving) {
        if (!(diveSkeleton_->getCurrent(0) && diveSkeleton_->getCurrent(0)->getAnimation() &&
              diveSkeleton_->getCurrent(0)->getAnimation()->name == "move"))
            playDive("move", true);
        return;
    }
    // Health at or below 21 percent means panting: of 5 points, 1 left is 0.2 and pants, while
    // 1.25 left is 0.25 and pants only as long as pantTime_ runs.
    std::string idle = idleName();
    if (crawling_) {
        setAnimation("crawl_idle", true, IDLE_TIME_SCALE);
    } else if (usingLamp_) {
        // The lamp is tested before anger, so a lamp carrier does not play "idle_angry".
        setAnimation(idle, true, IDLE_TIME_SCALE);
    } else if (angryTime_ > 0 && getHPValue() > PANT_FRACTION && pantTime_ <= 0) {
        setAnimation("idle_angry", false, IDLE_TIME_SCALE);
    } else {
        setAnimation(idle, true, IDLE_TIME_SCALE);
    }
}

void Hero::onAnimRun() {
    if (isAnimationPlaying("attack_run") || isAnimationPlaying("shoot_run")) return;
    if (crawling_) {
        setAnimation("crawl", true, 1);
    } else {
        setAnimation("run", true, RUN_TIME_SCALE);
    }
}

void Hero::onAnimJumpUp() {
    if (diving) {
        spine::TrackEntry* entry = diveSkeleton_->getCurrent(0);
        if (!(entry && entry->getAnimation() && entry->getAnimation()->name == "move")) playDive("move", true);
        return;
    }
    setAnimation("jump", false, JUMP_TIME_SCALE);
}

void Hero::onAnimJumpDown() {
    // Rising and falling share "jump", so a fall after a jump lets it play on; a fall from a ledge
    // starts it here.
    if (!isAnimationPlaying("jump")) setAnimation("jump", false, JUMP_TIME_SCALE);
    if (diving) {
        spine::TrackEntry* entry = diveSkeleton_->getCurrent(0);
        if (!(entry && entry->getAnimation() && entry->getAnimation()->name == "move")) playDive("move", true);
    }
}

void Hero::onAnimLanding() {
    if (crawling_) {
        // A crawler skips the landing animation, whose completion would otherwise lead to idle, so
        // idle is entered here.
        changeState(STATE_IDLE, true);
        return;
    }
    setAnimation("landing", false, JUMP_TIME_SCALE);
}

void Hero::onAnimAttacked() {
    setAnimation(crawling_ ? "crawl_attacked" : "attacked", false, 1);
    // The dive skeleton plays it as well, not instead: its listener does not answer "attacked",
    // the walking skeleton's does.
    if (diving) playDive("attacked", false);
}

void Hero::onAnimDive() { setAnimation("dive", true, 1.5f); }

void Hero::resetRotation() {
    // Both are reset because the hidden one would otherwise come back tilted at the next change of
    // look.
    heroSkeleton_->setRotation(0);
    lampSkeleton_->setRotation(0);
}
