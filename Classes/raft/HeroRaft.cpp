/*
 * Drives the raft in a fixed order each step: Entity::update, then pid for the lift, then the
 * leftward push with its limit. A jump overwrites the vertical speed, and the first static contact
 * clears raftActive_, after which only Entity::update still moves the raft.
 */
#include "Classes/raft/HeroRaft.h"

#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"

LevelRaft::HeroRaft::HeroRaft() {
    setRect(WIDTH, HEIGHT);
    setStaticCollision(true);
    setCollision(true);
    animation_ = spine::SkeletonAnimation::createWithJsonFile(SKELETON, ATLAS, SKELETON_SCALE);
    animation_->setPosition(engine::Vec2(0, -HEIGHT / 2));
    animation_->setRotation(SKELETON_TILT);
    addChild(animation_);
    play("run", true);
}

void LevelRaft::HeroRaft::play(const char* name, bool loop) { animation_->setAnimation(0, name, loop); }

std::string LevelRaft::HeroRaft::getAnimationName() const {
    const spine::TrackEntry* entry = animation_->getCurrent(0);
    return entry && entry->getAnimation() ? entry->getAnimation()->getName() : std::string();
}

void LevelRaft::HeroRaft::update(float dt) {
    Entity::update(dt);
    if (!raftActive_) return;
    pid(dt);
    velocity_.x -= PUSH * dt;
    // Leftward speeds are negative, so -410 against a limit of -400 is set back to -400.
    if (velocity_.x < speedLimit_) velocity_.x = speedLimit_;
}

void LevelRaft::HeroRaft::pid(float dt) {
    // The derivative term below divides by dt.
    if (dt == 0) return;
    const float e = waterLevel_ - getBottom();
    if (e >= 0) {
        kp_ = KP;
        kd_ = KD;
    } else {
        kp_ = 0;
        kd_ = 0;
    }
    // The error is positive under water. A steady depth of 15 px lifts with 100 x 15 = 1500
    // px/s^2; the second term adds lift while the raft sinks and takes some away while it rises,
    // which damps the bobbing.
    velocity_.y += (kp_ * e + kd_ * (e - previousError_) / dt) * dt;
    // Catches the step in which the bottom goes under, so previousError_ must be updated only
    // afterwards.
    if (previousError_ < 0 && e > 0) playSound("abs-water_splash.ogg");
    previousError_ = e;
    if (velocity_.y < RUN_AGAIN_SPEED && getAnimationName() == "jump") play("run", true);
}

void LevelRaft::HeroRaft::jump(float charge) {
    if (getBottom() - waterLevel_ > JUMP_REACH) return;
    velocity_.y = JUMP_SPEED * charge;
    play("jump", false);
    playSound("abs-raft_jump.ogg");
}

void LevelRaft::HeroRaft::onHitStatic(Entity*) {
    // The world may report more contacts of a wreck (two statics met in one
    // step, or a contact before the flags take effect): one crash only, or
    // the scene would schedule a failure dialog for each.
    if (!raftActive_) return;
    sendMessage(CRASHED);
    raftActive_ = false;
    setCollision(false);
    setStaticCollision(false);
    play("crash", false);
    setV(CRASH_SPEED);
    setAngularSpeed(static_cast<float>(engine::random(CRASH_SPIN_MIN, CRASH_SPIN_MAX)));
}
