/*
 * Moves one segment of a chain by easing its node over one cell while a separate target jumps to
 * the destination at once. Speed changes and moves run from a part down through next_, so calling
 * them on the front part reaches the whole chain. placeAt sets both positions together and belongs
 * before the first move.
 */
#include "minigames/SnakePart.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"

SnakePart::SnakePart(int cellSize, bool last) : cellSize_(cellSize) {
    setType(KIND);
    setRect(RECT_SIZE, RECT_SIZE);
    setStaticCollision(false);
    setGravityRatio(0);
    picture_ = engine::Sprite::createWithSpriteFrameName(last ? TAIL_FRAME : BODY_FRAME);
    if (picture_) {
        addChild(picture_);
    }
}

void SnakePart::setDir(int x, int y) { dir_ = engine::Vec2(static_cast<float>(x), static_cast<float>(y)); }

void SnakePart::setSpeed(float speed) {
    speed_ = speed;
    if (next_) next_->setSpeed(speed);
}

void SnakePart::setNext(SnakePart* part, bool copyDirection) {
    next_ = part;
    if (!part) return;
    if (copyDirection) part->setDir(static_cast<int>(dir_.x), static_cast<int>(dir_.y));
    part->setSpeed(speed_);
}

void SnakePart::setFace(const engine::Vec2& direction) {
    if (!picture_) return;
    if (direction.x > 0) {
        picture_->setRotation(0);
        picture_->setScaleX(1);
    } else if (direction.x < 0) {
        picture_->setRotation(0);
        picture_->setScaleX(-1);
    } else if (direction.y > 0) {
        picture_->setScaleX(1);
        picture_->setRotation(-90);
    } else if (direction.y < 0) {
        picture_->setScaleX(1);
        picture_->setRotation(90);
    }
}

void SnakePart::placeAt(const engine::Vec2& point) {
    setPosition(point);
    target_ = point;
}

void SnakePart::runMove(const engine::Vec2& direction) {
    engine::Vec2 delta = direction * static_cast<float>(cellSize_);
    target_ = target_ + delta;
    runAction(engine::EaseSineInOut::create(engine::MoveBy::create(MOVE_TIME, delta)));
}

// A part passes its direction back only after the part behind has moved with its old one. If this
// part turns up while the next still heads right, the next goes right into the cell this part just
// left and turns up on the following move.
void SnakePart::move() {
    setFace(dir_);
    runMove(dir_);
    if (next_) {
        engine::Vec2 mine = dir_;
        next_->move();
        next_->setDir(static_cast<int>(mine.x), static_cast<int>(mine.y));
    }
}

void SnakePart::update(float dt) {
    Entity::update(dt);
    delayer_.update(dt);
}
