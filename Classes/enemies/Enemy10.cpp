/*
 * Runs a thief that charges at the hero, steals once and flees. onSeeHero turns it to the hero and
 * starts the run, and from then on updateLife drives it the same way until it leaves the view or
 * has faded out at a wall. closeAttack announces the theft by message, and onStoleItem or
 * onStoleCoins hangs the loot on the thief. The loot pointer ties the parts together: it selects
 * the running animation and decides whether a hit reports lost loot.
 */
#include "Classes/enemies/Enemy10.h"

#include "Classes/app/Picture.h"
#include "Classes/hero/Hero.h"
#include "engine/actions/ActionInterval.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

std::shared_ptr<const spine::SkeletonData> Enemy10::spinejsonData;

namespace {
constexpr const char* COIN_SACK = "coin_sack2.png";
constexpr float IDLE_SCALE = 1.4f;
constexpr float RUN_SCALE = 1.7f;
constexpr float LOOT_BOX = 32;
}  // namespace

Enemy10::Enemy10() {
    enemyType = TUYUL;
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    setFullHP(HP);
    walkSpeed_ = WALK_SPEED;
    activatedDist = ACTIVATED_DIST;
    activatedMinDist = ACTIVATED_MIN_DIST;
    activatedYPlus = ACTIVATED_Y_PLUS;
    activatedYMin = ACTIVATED_Y_MIN;
    if (!spinejsonData)
        spinejsonData = spine::SkeletonDataCache::getInstance()->load("anim/enemy10.json", "anim/enemy10.atlas", 1);
    skeleton = spine::SkeletonAnimation::createWithData(spinejsonData);
    skeleton->setPosition(0, RENDER_Y);
    addChild(skeleton);
    look = skeleton;
    // Looping animations report completion too, so the name is checked; only the end of "die"
    // makes the thief vanish.
    skeleton->setCompleteListener([this](spine::TrackEntry* entry) {
        if (entry && entry->getAnimation() && entry->getAnimation()->name == "die") vanish();
    });
}

void Enemy10::play(const char* name, float timeScale, bool loop) {
    skeleton->setTimeScale(timeScale);
    skeleton->setAnimation(0, name, loop);
}

// Takes the old picture off first, so at most one is shown. Null just clears the loot.
void Enemy10::setLoot(engine::Sprite* picture) {
    if (loot) loot->removeFromParent();
    loot = picture;
    if (!loot) return;
    loot->setPosition(LOOT_X, 0);
    addChild(loot);
}

void Enemy10::onStoleItem(const PickableData& item) {
    // An item with no picture name at all is ignored and stolenItem keeps its value. If both names
    // are set, the frame is used.
    if (item.frame.empty() && item.icon.empty()) return;
    stolenItem = item;
    engine::Sprite* shown = nullptr;
    if (!item.frame.empty()) {
        shown = Picture::frame(item.frame, engine::Size(LOOT_BOX, LOOT_BOX));
    } else {
        shown = Picture::file(item.icon, engine::Size(LOOT_BOX, LOOT_BOX));
        if (shown) shown->setScale(LOOT_IMAGE_SCALE);
    }
    play("run_item", RUN_SCALE, true);
    setLoot(shown);
}

void Enemy10::onStoleCoins() {
    setLoot(Picture::frame(COIN_SACK, engine::Size(LOOT_BOX, LOOT_BOX)));
    play("run_item", RUN_SCALE, true);
}

bool Enemy10::activate() {
    Enemy::activate();
    sendMessage(MSG_SHOW_IN_DARK);
    return true;
}

void Enemy10::onSeeHero() {
    // Once running, the thief does not aim again, so a hero who jumps over it is left behind.
    if (state_ == STATE_RUN || !targetHero) return;
    faceTo(targetHero->getPositionX());
    sendMessage(MSG_SHOW_IN_DARK);
    changeState(STATE_RUN, true);
}

void Enemy10::runAway() {
    // updateLife can get here by leaving the view or by the countdown; the flag makes sure removal
    // is requested once.
    if (gone) return;
    gone = true;
    remove(true);
}

void Enemy10::updateLife(float dt) {
    if (state_ != STATE_RUN || gone) return;
    const bool right = getScaleX() >= 0;
    // The arguments are left, then right, and are set again on every update so the run does not
    // stop.
    setMove(!right, right);
    if (!isInView()) {
        runAway();
        return;
    }
    if (removeCountdown > 0) {
        removeCountdown -= dt;
        if (removeCountdown < 0) runAway();
    }
}

void Enemy10::closeAttack(engine::Node* target) {
    // One theft per thief: hasStolen is not reset, even when the loot is knocked off.
    if (hasStolen) return;
    Enemy::closeAttack(target);
    changeState(STATE_RUN, false);
    hasStolen = true;
    sendMessage(MSG_TUYUL_STEAL);
}

bool Enemy10::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    // A null attacker gets -1, which matches none of the refused types, so such damage still
    // reaches the base class.
    const int type = attacker ? attacker->getType() : -1;
    if (type == EntityType::HERO || type == EntityType::BULLET || type == EntityType::KAME ||
        type == EntityType::HERO_STICK)
        return false;
    return Enemy::attackedBy(attacker, push, damage, hitPoint);
}

bool Enemy10::stompedBy(Entity*) { return false; }

// With collisions off the thief runs on into the wall, and without gravity it does not drop
// through the floor. The countdown equals the fade time, so removal comes when it has become
// invisible.
void Enemy10::onHitWall(Entity*) {
    setStaticCollision(false);
    setCollision(false);
    setGravityRatio(0);
    runAction(engine::FadeOut::create(WALL_FADE));
    removeCountdown = WALL_FADE;
}

bool Enemy10::allowFlip() { return false; }

// A run can give way only to being hit; in particular a repeated run request is refused.
bool Enemy10::isAllowStateChange(int state) {
    if (!Enemy::isAllowStateChange(state)) return false;
    return state_ != STATE_RUN || state == STATE_ATTACKED;
}

void Enemy10::burn(bool on) {
    burning = on;
    skeleton->setColor(on ? engine::Color3B(60, 60, 60) : engine::Color3B(255, 255, 255));
}

void Enemy10::onAnimIdle() { play("idle", IDLE_SCALE, true); }
void Enemy10::onAnimRun() { play(loot ? "run_item" : "run", RUN_SCALE, true); }

void Enemy10::onAnimAttacked() {
    play("attacked", 1, false);
    // Remembered before setLoot clears the pointer, so the message is sent only if something was
    // carried.
    const bool carried = loot != nullptr;
    setLoot(nullptr);
    if (carried) sendMessage(MSG_TUYUL_HIT);
}

void Enemy10::onAnimDying() { play("die", 1, false); }
