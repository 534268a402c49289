/*
 * Holds an open and a closed shell picture and shows one at a time. `open` swaps them, enlarges
 * the box and starts the bubbling countdown; `update` then sends bubble messages at random
 * intervals until that countdown ends. Opening is one-way, guarded by `opened_`.
 */
#include "Classes/objects/Clam.h"

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
/// Both shells stand with their lower-left corner here (px from the centre).
constexpr float SHELL_CORNER = -18;
}  // namespace

Clam::Clam() {
    setType(EntityType::CLAM);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    openImage_ = Picture::file("images/clam_open.png", engine::Size(OPEN_SIZE, OPEN_SIZE));
    closedImage_ = Picture::file("images/clam_close.png", engine::Size(SIZE, SIZE));
    for (engine::Sprite* shell : {openImage_, closedImage_}) {
        shell->setAnchorPoint(engine::Vec2(0, 0));
        // -18 is half of the closed 36 px box, so both pictures start at its lower-left corner.
        shell->setPosition(SHELL_CORNER, SHELL_CORNER);
        addChild(shell);
    }
    openImage_->setVisible(false);
}

void Clam::open() {
    if (opened_) return;
    opened_ = true;
    openImage_->setVisible(true);
    closedImage_->setVisible(false);
    sendMessage(MSG_OPENED);
    bubblingTimer_ = BUBBLING_TIME;
    // Read before the resize, because the bottom edge depends on the box's height.
    const float bottom = getBottom();
    setRect(OPEN_SIZE, OPEN_SIZE);
    // With the bottom at 100 the centre moves from 118 to 132, and the taller box still rests at
    // 100.
    setPositionY(bottom + OPEN_SIZE / 2);
    // The box now reaches 32 px below its centre, so the shell drops from -18 to -32 to stay on
    // the bottom.
    openImage_->setPositionY(-OPEN_SIZE / 2);
}

void Clam::update(float dt) {
    Entity::update(dt);
    if (bubblingTimer_ <= 0) return;
    bubblingTimer_ -= dt;
    bubbleTimer_ -= dt;
    // `bubbleTimer_` starts at 0, so the first step after opening already sends a bubble.
    if (bubbleTimer_ >= 0) return;
    bubbleTimer_ = engine::random(BUBBLE_MIN, BUBBLE_MAX);
    sendMessage(MSG_BUBBLE);
}
