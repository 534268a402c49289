/*
 * Lays the blocks out under one pivot node, so that run can tilt them all with a single rotation.
 */
#include "Classes/objects/TrapFloor.h"

#include <algorithm>

#include "Classes/app/Picture.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"

TrapFloor::TrapFloor(int, int blocks) {
    const int n = std::max(blocks, 0);
    const float w = BLOCK * static_cast<float>(n);
    setRect(w, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    // The node turns about its origin, the centre of the rightmost block.
    floor_ = engine::Node::create();
    // With 3 blocks the width is 192: the pivot sits at x = 64 and the blocks land at 64, 0 and
    // -64.
    floor_->setPosition(w / 2 - BLOCK / 2, -BLOCK / 2);
    for (int i = 0; i < n; ++i) {
        engine::Sprite* block = Picture::frame("block6.png", engine::Size(BLOCK, BLOCK));
        block->setPositionX(-BLOCK * static_cast<float>(i));
        floor_->addChild(block);
    }
    addChild(floor_);
}

void TrapFloor::run() {
    // A repeated run drops the old tilt and starts from the current angle.
    floor_->stopAllActions();
    floor_->runAction(
        engine::Sequence::create({engine::EaseInOut::create(engine::RotateTo::create(TILT_TIME, TILT), EASE_RATE),
                                  engine::EaseInOut::create(engine::RotateTo::create(TILT_TIME, 0), EASE_RATE)}));
    // Sent as the tilt begins, not when it ends.
    sendMessage(MSG_TILTED);
}
