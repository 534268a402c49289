/*
 * Cycles through waiting, appearing, dropping and climbing, with a bite as a detour on the way
 * down. Timed steps go through the delayer, while drops and climbs are tagged move actions whose
 * end update detects by polling isMoving. The level must first supply the rope length: until then
 * the spider records its home and asks for a measurement instead of looking for the hero.
 */
#include "Classes/objects/Spider.h"

#include "Classes/app/Picture.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"

namespace {
constexpr int MOVE_TAG = 57;
constexpr float ROPE_UNIT = 200;
}  // namespace

Spider::Spider(engine::Node* rope) : rope_(rope) {
    setType(EntityType::SPIDER);
    setRect(WIDTH, HEIGHT);
    setContentSize(engine::Size(WIDTH, HEIGHT));
    setGravityRatio(0);
    setStaticCollision(false);
    inViewTolerance_ = IN_VIEW_TOLERANCE;
    // The engine reads each skeleton file once and shares it between spiders.
    engine::Node* look = Picture::skeleton("spider", engine::Size(WIDTH, HEIGHT));
    skeleton_ = dynamic_cast<spine::SkeletonAnimation*>(look);
    addChild(look);
    hide();
}

void Spider::play(const std::string& name) {
    animation_ = name;
    if (skeleton_) skeleton_->setAnimation(0, name, false);
}

bool Spider::isMoving() const { return getActionByTag(MOVE_TAG) != nullptr; }

void Spider::moveTo(const engine::Vec2& to, float seconds) {
    // Only one action may carry the tag, or isMoving would stay true for an older move.
    stopMoving();
    engine::ActionInterval* move = engine::EaseOut::create(engine::MoveTo::create(seconds, to), EASE_RATE);
    move->setTag(MOVE_TAG);
    runAction(move);
}

void Spider::stopMoving() { stopAllActionsByTag(MOVE_TAG); }

void Spider::onSeeHero(Entity* hero) {
    if (ropeLength_ <= 0) return;
    target_ = hero;
    appear();
}

void Spider::appear() {
    if (state_ != STATE_WAITING) return;
    state_ = STATE_APPEARING;
    delayer_.addDelay(APPEAR_TIME, [this]() { moveDown(); });
    sendMessage(MSG_SHOW);
    play("appear");
}

void Spider::moveDown() {
    state_ = STATE_DROPPING;
    // The time uses the full rope length, the distance is 32 px less: a 232 px rope gives a 200 px
    // drop in 0.464 s, and moveUp takes 0.812 s.
    moveTo(engine::Vec2(home_.x, home_.y - (ropeLength_ - DROP_SHORTER)), ropeLength_ * DROP_TIME_PER_200 / ROPE_UNIT);
    setCollision(true);
    play("down");
}

void Spider::moveUp() {
    state_ = STATE_CLIMBING;
    moveTo(home_, ropeLength_ * CLIMB_TIME_PER_200 / ROPE_UNIT);
    target_ = nullptr;
    play("up");
}

void Spider::hitHero() {
    state_ = STATE_BITING;
    setCollision(false);
    stopMoving();
    play("attack");
    delayer_.addDelay(BITE_TIME, [this]() { moveUp(); });
}

void Spider::attackedBy(Entity* attacker) {
    state_ = STATE_KILLED;
    setCollision(false);
    stopMoving();
    // A pending moveDown or moveUp would otherwise pull the killed spider back into its cycle.
    delayer_.clear();
    if (rope_) {
        rope_->removeFromParent();
        rope_ = nullptr;
    }
    setGravityRatio(KILLED_GRAVITY);
    // It flies away from the attacker; without one it goes right.
    const bool left = attacker && getPositionX() < attacker->getPositionX();
    setV(left ? -KILLED_VX : KILLED_VX, KILLED_VY);
    setAngularSpeed(left ? -KILLED_SPIN : KILLED_SPIN);
    sendMessage(MSG_KILLED);
}

void Spider::hide() {
    state_ = STATE_WAITING;
    setCollision(false);
    setPosition(home_);
    sendMessage(MSG_HIDE);
    play("hide");
}

void Spider::update(float dt) {
    Entity::update(dt);
    // Returning before the delayer runs freezes the appear and bite delays out of view. A killed
    // spider is dropped here once it has left the view.
    if (!isInView()) {
        if (state_ == STATE_KILLED) remove(true);
        return;
    }
    delayer_.update(dt);
    switch (state_) {
        case STATE_WAITING:
            if (ropeLength_ == 0) {
                // Taken before the first drop, since moveUp and hide both return to this point.
                home_ = getPosition();
                sendMessage(MSG_MEASURE);
            } else {
                checkTimer_ -= dt;
                if (checkTimer_ < 0) {
                    checkTimer_ = CHECK_PERIOD;
                    sendMessage(MSG_CHECK_HERO);
                }
            }
            return;
        case STATE_CLIMBING:
            if (!isMoving()) {
                hide();
                // Replaces the usual 0.2 s countdown, so the next hero check comes only after the
                // rest.
                checkTimer_ = REST_TIME;
            }
            break;
        case STATE_DROPPING:
            if (!isMoving()) moveUp();
            break;
        default:
            return;
    }
    if (rope_) {
        engine::Size size = rope_->getContentSize();
        // Stretches the rope to follow the spider: 200 px below home gives 220 px.
        size.height = home_.y - getPositionY() + ROPE_OVERLAP;
        rope_->setContentSize(size);
    }
}
