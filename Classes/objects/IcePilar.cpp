/*
 * Moves a gate and its static block together between height 0 and full height. open and close only
 * set motion_ and send messages, unless asked to act at once; update then steps the height, and
 * setHeight applies it to the block, the pillar's box and the picture. The block's own height is
 * the running value during a move, with height_ standing in when there is no block.
 */
#include "Classes/objects/IcePilar.h"

#include "Classes/app/Picture.h"
#include "engine/draw/ClippingRectangleNode.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

IcePilar::IcePilar(Entity* block, int id) : block_(block), id_(id) {
    setType(EntityType::ICE_PILLAR);
    setRect(WIDTH, FULL_HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    if (block_) {
        initialBlockHeight_ = block_->getContentSize().height;
        // Until the pillar enters the scene its block keeps standing where
        // the level put it, not on y 0.
        baseY_ = block_->getBottom();
    }

    window_ = engine::ClippingRectangleNode::create(engine::Rect(-WIDTH / 2, 0, WIDTH, FULL_HEIGHT));
    addChild(window_);
    picture_ = Picture::file("images/ice_pilar.png", engine::Size(WIDTH, FULL_HEIGHT));
    picture_->setAnchorPoint(engine::Vec2(0.5f, 1));
    window_->addChild(picture_);

    // Must come after window_ and picture_ are created, since setHeight moves both.
    setHeight(0);
    setCollision(false);
    sendMessage(MSG_STOPPED);
}

float IcePilar::blockHeight() const { return block_ ? block_->getContentSize().height : height_; }

void IcePilar::setBlockHeight(float h) {
    if (!block_) return;
    block_->setRect(block_->getContentSize().width, h);
    block_->setPosition(block_->getPositionX(), baseY_ + h / 2);
}

void IcePilar::setHeight(float h) {
    height_ = h;
    setBlockHeight(h >= FULL_HEIGHT ? RAISED_BLOCK_HEIGHT : h);
    setRect(WIDTH, h);
    setPosition(getPositionX(), baseY_ + h / 2);
    // Cancels the rise of the pillar's centre. With base 100, height 100 puts the centre at 150
    // and the window at -54, and height 260 gives 230 and -134: both are 96, 4 px below the base.
    window_->setPosition(0, -h / 2 - WINDOW_DROP);
    picture_->setPosition(0, h - PICTURE_TOP_GAP);
}

void IcePilar::onEnter() {
    Entity::onEnter();
    baseY_ = getBottom();
    setHeight(height_);
}

void IcePilar::playMoveSound() {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-destruct.ogg", 1, 0);
}

void IcePilar::sendMovingLater(float seconds) {
    delayer_.addDelay(seconds, [this]() { sendMessage(MSG_MOVING); });
}

void IcePilar::open(bool immediately) {
    if (height_ == 0) return;
    if (immediately) {
        motion_ = MOTION_STILL;
        setCollision(false);
        setHeight(0);
        sendMessage(MSG_STOPPED);
        return;
    }
    motion_ = MOTION_SINKING;
    // The sinking starts from the block's height, so the 500 px must go first. Left there, a 5 px
    // step would give 495, which setHeight turns back into 500, and the pillar would never sink.
    if (block_ && blockHeight() == RAISED_BLOCK_HEIGHT) setBlockHeight(initialBlockHeight_);
    playMoveSound();
    sendMessage(MSG_MOVING);
    sendMovingLater(MOVING_REPEAT);
}

void IcePilar::close(bool immediately) {
    if (height_ == FULL_HEIGHT) return;
    setCollision(true);
    if (immediately) {
        motion_ = MOTION_STILL;
        setHeight(FULL_HEIGHT);
        sendMessage(MSG_STOPPED);
        return;
    }
    motion_ = MOTION_RISING;
    playMoveSound();
    sendMessage(MSG_MOVING);
    sendMovingLater(MOVING_REPEAT);
    // A full rise from 0 takes 260 / 600, about 0.43 s, so this second repeat at 0.4 s still falls
    // within it.
    sendMovingLater(2 * MOVING_REPEAT);
}

void IcePilar::update(float dt) {
    delayer_.update(dt);
    Entity::update(dt);
    if (motion_ == MOTION_RISING) {
        float h = blockHeight() + RISE_SPEED * dt;
        const bool done = h >= FULL_HEIGHT;
        if (done) {
            h = FULL_HEIGHT;
            motion_ = MOTION_STILL;
        }
        setHeight(h);
        // Sent after setHeight, so a listener finds the pillar and block at their final size.
        if (done) sendMessage(MSG_STOPPED);
    } else if (motion_ == MOTION_SINKING) {
        float h = blockHeight() - SINK_SPEED * dt;
        const bool done = h <= 0;
        if (done) {
            h = 0;
            motion_ = MOTION_STILL;
            setCollision(false);
        }
        setHeight(h);
        if (done) sendMessage(MSG_STOPPED);
    }
}
