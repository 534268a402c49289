/*
 * Runs a heavy leaping enemy from two countdowns, one for jumps and one for its hum. A jump only
 * starts an animation; the skeleton's "jump" event then sets the velocity, and the landing and
 * attack animations lead back to idle when they complete. A counted hit that leaves the robot dead
 * hides the skeleton and sends a message. The three pieces are built with the robot and wait,
 * outside its node tree, to be thrown.
 */
#include "Classes/enemies/Enemy1Robot.h"

#include "Classes/enemies/Enemy1RobotDebris.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/NodeRTT.h"

namespace {
struct Piece {
    const char* picture;
    float x;
    float y;
};
constexpr Piece PIECES[] = {
    {"images/pr_head.png", 0, 70},
    {"images/pr_body.png", 0, 0},
    {"images/pr_leg.png", 0, -64},
};
}  // namespace

Enemy1Robot::Enemy1Robot() {
    setFullHP(HP);
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    // Each robot reads its own skeleton: only one story level has it.
    skeleton = spine::SkeletonAnimation::createWithJsonFile("anim/enemy1_robot.json", "anim/enemy1_robot.atlas", 1);
    wrapper = NodeRTT::create(skeleton, RENDER_SIZE, RENDER_SIZE);
    // Balanced by the release in the destructor, so the pointer stays valid for the robot's whole
    // life.
    wrapper->retain();
    addChild(wrapper);
    look = wrapper;
    skeleton->setCompleteListener([this](spine::TrackEntry*) { onAnimationCompleted(); });
    skeleton->setEventListener([this](spine::TrackEntry*, spine::Event* event) {
        if (event) onAnimationEvent(event->getStringValue());
    });
    // Each piece carries the creator's reference, which a world takes over
    // when the level throws it, and the robot's own.
    for (const Piece& piece : PIECES) {
        auto* debris = new Enemy1RobotDebris(piece.picture, piece.x, piece.y);
        debris->retain();
        debrises.push_back(debris);
    }
    changeState(STATE_IDLE, false);
}

// A piece that was never thrown still holds both references and is released twice; for a thrown
// one only the robot's own reference is dropped here.
Enemy1Robot::~Enemy1Robot() {
    for (Enemy1RobotDebris* piece : debrises) {
        if (!piece->wasThrown()) piece->release();
        piece->release();
    }
    wrapper->release();
}

void Enemy1Robot::play(const char* name, bool loop) { skeleton->setAnimation(0, name, loop); }

void Enemy1Robot::jump() {
    if (!isOnGround()) return;
    playSound("e1robot1.ogg");
    play("jump", false);
}

void Enemy1Robot::onAnimationEvent(const std::string& value) {
    if (value == "jump") setV(getScaleX() >= 0 ? LEAP_X : -LEAP_X, LEAP_Y);
}

void Enemy1Robot::onAnimationCompleted() {
    // A looping animation such as idle also reports completion, once per round, so the state
    // decides whether anything follows.
    if (state_ == STATE_CLOSE_ATTACK || state_ == STATE_LANDING) changeState(STATE_IDLE, true);
}

void Enemy1Robot::destroy() {
    skeleton->setVisible(false);
    playSound("enemy5_died");
    sendMessage(MSG_ROBOT_DESTROYED);
}

void Enemy1Robot::updateLife(float dt) {
    // The delay is redrawn even when the robot is not idle, so a missed jump is skipped and the
    // next chance comes 1 to 2 seconds later.
    jumpTimer -= dt;
    if (jumpTimer < 0) {
        jumpTimer = engine::random(JUMP_MIN, JUMP_MAX);
        if (state_ == STATE_IDLE) jump();
    }
    soundTimer -= dt;
    if (soundTimer < 0) {
        soundTimer = engine::random(HUM_MIN, HUM_MAX);
        playSound("e1robot3.ogg");
    }
}

void Enemy1Robot::onLanding(Entity* s) {
    // The base handler runs last, so this test still sees the state in which the robot came down.
    if (state_ == STATE_JUMP_DOWN || state_ == STATE_CLOSE_ATTACK) {
        sendMessage(MSG_ROBOT_LANDING);
        playSound("e1robot2.ogg");
    } else {
        playSound("hero_landing");
    }
    Enemy::onLanding(s);
}

bool Enemy1Robot::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    // A KAME attacker is told it hit a wall, and its own damage is replaced by 3, whatever it was.
    if (attacker && attacker->getType() == EntityType::KAME) {
        attacker->onHitWall(this);
        damage = SHELL_DAMAGE;
    }
    const bool counted = Enemy::attackedBy(attacker, push, damage, hitPoint);
    if (counted && hasDied()) destroy();
    return counted;
}

bool Enemy1Robot::isAllowStateChange(int state) {
    if (state == STATE_RUN || !Enemy::isAllowStateChange(state)) return false;
    // Refuses idle during the landing; onAnimationCompleted asks for that change with true as its
    // second argument.
    return !(state_ == STATE_LANDING && state == STATE_IDLE);
}

void Enemy1Robot::burn(bool) {}
void Enemy1Robot::onAnimIdle() { play("idle", true); }
// Empty because jump() has already started the animation whose event makes the leap.
void Enemy1Robot::onAnimJumpUp() {}
void Enemy1Robot::onAnimLanding() { play("landing", false); }
void Enemy1Robot::onAnimAttacked() { play("attacked", false); }
void Enemy1Robot::onAnimCloseAttack() { play("attack", false); }
