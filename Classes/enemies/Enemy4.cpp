/*
 * Runs a wall ghost on a volley countdown that ticks only while it is shown. When it runs out with
 * a hero in sight, the attack refills it and, unless the hero is overhead, starts an animation
 * whose events go out as knife messages. Ordinary hits and stomps start a chain of delays that
 * hides the ghost and later makes it solid again, holding the countdown meanwhile. The damage path
 * is separate and is the one that leads to death.
 */
#include "Classes/enemies/Enemy4.h"

#include <cmath>

#include "Classes/app/Util.h"
#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/ui/NodeRTT.h"

std::shared_ptr<const spine::SkeletonData> Enemy4::spinejsonData;

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
}  // namespace

Enemy4::Enemy4() {
    enemyType = KUNTI_WALL;
    setRect(WIDTH, HEIGHT);
    setFullHP(HP);
    numCoins = COINS;
    activatedYMin = ACTIVATED_Y_MIN;
    heroRangeX = HERO_RANGE_X;
    heroRangeYMin = HERO_RANGE_Y_MIN;
    // The first ghost loads the skeleton data and later ones share it.
    if (!spinejsonData)
        spinejsonData = spine::SkeletonDataCache::getInstance()->load("anim/enemy4.json", "anim/enemy4.atlas", 1);
    skeleton = spine::SkeletonAnimation::createWithData(spinejsonData);
    skeletonWrapper = NodeRTT::create(skeleton, RENDER_SIZE, RENDER_SIZE);
    skeletonWrapper->setPosition(0, RENDER_Y);
    addChild(skeletonWrapper);
    look = skeletonWrapper;
    skeleton->setAnimation(0, "idle", true);
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& name) { onAnimationEvent(name); });
}

void Enemy4::setLeft() {
    left = true;
    // Calls the node's own setter because the override below ignores every value; that override is
    // also what keeps the mirroring from being undone.
    Node::setScaleX(-1);
}

void Enemy4::setScaleX(float) {}

void Enemy4::burn(bool) {}

void Enemy4::setSpesials(const std::string& special) {
    for (const std::string& piece : Util::split(special, ",")) {
        if (piece != "1") continue;
        heroRangeYPlus = SPECIAL_RANGE_Y_PLUS;
        activatedYPlus = SPECIAL_ACTIVATED_Y_PLUS;
    }
}

bool Enemy4::activate() {
    // The base call comes first so that the settings below have the last word.
    Enemy::activate();
    // It stays where it was placed, inside or in front of its wall.
    setStaticCollision(false);
    setGravityRatio(0);
    volleyTimer = engine::random(FIRST_VOLLEY_MIN, FIRST_VOLLEY_MAX);
    // Put back to sleep while faded out, it wakes shown.
    hidden = false;
    return true;
}

// Without a hero the countdown stops once it is below zero and stays there, so the attack is tried
// as soon as one is seen.
void Enemy4::updateLife(float dt) {
    if (volleyTimer >= 0 && !hidden) volleyTimer -= dt;
    if (targetHero && !hidden && volleyTimer < 0) attackKnife();
}

void Enemy4::onAnimCloseAttack() { attackKnife(); }

bool Enemy4::drawVolleyTime() {
    if (aggressivity < 0) return false;
    switch (aggressivity) {
        case 0:
            volleyTimer = engine::random(3.0f, 5.0f);
            break;
        case 1:
            volleyTimer = engine::random(2.0f, 4.0f);
            break;
        case 2:
            volleyTimer = engine::random(1.0f, 3.0f);
            break;
        default:
            volleyTimer = engine::random(1.0f, 2.0f);
            break;
    }
    return true;
}

void Enemy4::attackKnife() {
    // Drawn before the checks, so a volley that is refused also waits for the next countdown.
    drawVolleyTime();
    if (!targetHero || !targetHero->isAttackable()) return;
    const engine::Vec2 toHero = targetHero->getPosition() - getPosition();
    // Signed angle from straight up; the hero above the ghost is out of its reach.
    const float angle = std::atan2(toHero.x, toHero.y) * 180 / GAME_PI;
    // A hero 100 px right and 100 px below is at about 135 degrees and gets a volley; one 50 px
    // right and 100 px above is at about 27 and gets none.
    if (std::fabs(angle) < ABOVE_ANGLE) return;
    skeleton->setAnimation(0, "attack", false);
}

void Enemy4::onAnimationEvent(const std::string& value) {
    // An attack animation may still be running when a hit fades the ghost; its remaining knives
    // are dropped here.
    if (getOpacity() <= SHOWN_OPACITY) return;
    if (value == "throw1") {
        sendMessage(MSG_KUNTI_WALL_KNIFE_1);
    } else if (value == "throw2") {
        sendMessage(MSG_KUNTI_WALL_KNIFE_2);
    } else if (value == "throw3") {
        sendMessage(MSG_KUNTI_WALL_KNIFE_3);
    }
}

void Enemy4::onAnimationCompleted(const std::string& name) {
    if (name == "attack") skeleton->setAnimation(0, "idle", true);
}

void Enemy4::onRegularHit() {
    setCollision(false);
    // Pending delays go first, so an earlier hiding chain cannot make the ghost solid in the
    // middle of the new one; stopping the actions does the same for an unfinished fade.
    delayer.clear();
    stopAllActions();
    fadeOut();
}

bool Enemy4::stompedBy(Entity*) {
    onRegularHit();
    return false;
}

// The ghost is solid again 4 s after the hit: 3 s until the fade-in starts and 1 s for it to
// finish. The new countdown stands still until then, so a draw of 2.5 s runs out about 6.5 s after
// the hit.
void Enemy4::fadeOut() {
    hidden = true;
    runAction(engine::FadeOut::create(HIDE_FADE));
    volleyTimer = engine::random(FIRST_VOLLEY_MIN, FIRST_VOLLEY_MAX);
    delayer.addDelay(HIDDEN_TIME, [this] {
        runAction(engine::FadeIn::create(SHOW_FADE));
        delayer.addDelay(SHOW_FADE, [this] {
            setCollision(true);
            hidden = false;
        });
    });
}

bool Enemy4::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2&) {
    const bool counted = Enemy::attackedBy(attacker, push, damage, engine::Vec2(0, 0));
    if (!counted || !hasDied()) return counted;
    // It falls through the ground: static collision stays off.
    setGravityRatio(1);
    skeleton->setAnimation(0, "die", false);
    sendMessage(MSG_DROP_COINS);
    // The fade starts at 0.5 s and lasts 0.5 s, so it is over just as the removal is reported at 1
    // s.
    delayer.addDelay(DEATH_FADE_DELAY, [this] { runAction(engine::FadeOut::create(DEATH_FADE)); });
    delayer.addDelay(REMOVE_DELAY, [this] { reportRemove(); });
    playSound("enemy4_die");
    return counted;
}
