/*
 * Runs the doll as a small state machine. A call to attackHero starts a jump or the sharpening,
 * update throws near the top of the jump and runs the timers, and onLanding returns to idle. A hit
 * through attacked sets dollBeaten, which ends all of this except the base movement; the next
 * landing then starts the fade.
 */
#include "Classes/story/Enemy3Doll.h"

#include "Classes/app/Picture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/audio/MediaMap.h"

namespace {

constexpr const char* kAnimations[] = {"idle", "jump", "attack", "sharpen", "attacked"};
constexpr bool kLooped[] = {true, true, false, true, false};
constexpr unsigned char kOpaque = 255;

}  // namespace

Enemy3Doll::Enemy3Doll() {
    setRect(WIDTH, HEIGHT);
    setGravityRatio(GRAVITY);
    // Lets the fade run on the doll reach its skeleton child too.
    setCascadeOpacityEnabled(true);
    dollSkeleton = Picture::skeleton("enemy3_doll", engine::Size(WIDTH, HEIGHT));
    addChild(dollSkeleton);
    setState(STATE_IDLE);
}

void Enemy3Doll::setState(int state) {
    dollState = state;
    // The number is recorded even when no animation follows.
    if (dollBeaten || state < STATE_IDLE || state > STATE_ATTACKED) return;
    if (auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(dollSkeleton))
        skeleton->setAnimation(0, kAnimations[state], kLooped[state]);
}

void Enemy3Doll::attackHero(Entity* target) {
    if (attackCooldown > 0 || !isOnGround() || dollState != STATE_IDLE || dollBeaten) return;
    // Calls that find 0, 1 or 2 throws start a jump; the one that finds 3 sharpens and clears the
    // count.
    if (throwCount > THROWS_BEFORE_SHARPEN) {
        setState(STATE_SHARPEN);
        throwCount = 0;
        sharpenTimer = SHARPEN_SECONDS;
        return;
    }
    jumpTarget = target;
    setState(STATE_JUMP);
    setVY(JUMP_SPEED);
}

void Enemy3Doll::attacked(Entity* attacker) {
    if (dollBeaten) return;
    setGravityRatio(1);
    // Without an attacker this is false, so the doll flies left.
    const bool fromLeft = attacker && attacker->getPositionX() < getPositionX();
    setV(fromLeft ? KNOCK_SPEED : -KNOCK_SPEED, KNOCK_SPEED);
    setScaleX(fromLeft ? 1 : -1);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("hit", 1, 0);
    setState(STATE_ATTACKED);
    // Set after setState, which would otherwise skip the attacked animation.
    dollBeaten = true;
}

void Enemy3Doll::update(float dt) {
    Entity::update(dt);
    if (dollBeaten) return;
    if (attackCooldown > 0) attackCooldown -= dt;
    if (sharpenTimer > 0) {
        sharpenTimer -= dt;
        if (sharpenTimer < 0 && dollState != STATE_IDLE) setState(STATE_IDLE);
    }
    // The jump starts at 300 px/s, so this holds once gravity has slowed the rise below 5; a
    // landing before that cancels the throw.
    if (dollState == STATE_JUMP && jumpTarget && getV().y < JUMP_TOP_SPEED) {
        setScaleX(jumpTarget->getPositionX() < getPositionX() ? 1 : -1);
        jumpTarget = nullptr;
        attackCooldown = ATTACK_COOLDOWN;
        setState(STATE_ATTACK);
        sendMessage(MSG_THROW);
        ++throwCount;
    }
}

void Enemy3Doll::onLanding(Entity* s) {
    Entity::onLanding(s);
    if (dollState != STATE_IDLE) setState(STATE_IDLE);
    jumpTarget = nullptr;
    // Once the fade has lowered the opacity, another landing neither restarts it nor repeats
    // MSG_BEATEN.
    if (dollBeaten && getOpacity() == kOpaque) {
        runAction(engine::FadeOut::create(FADE_SECONDS));
        sendMessage(MSG_BEATEN);
    }
}
