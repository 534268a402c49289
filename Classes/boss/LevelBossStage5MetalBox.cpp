/*
 * Draws a metal box that asks its owner for leave to move and slides left once when told to.
 */
#include "Classes/boss/LevelBossStage5MetalBox.h"

#include "Classes/app/Picture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"

LevelBossStage5MetalBox::LevelBossStage5MetalBox() {
    setRect(SIZE, SIZE);
    engine::Sprite* look = Picture::file("images/metal_block.png", engine::Size(SIZE, SIZE));
    addChild(look);
}

void LevelBossStage5MetalBox::move() {
    // Set first, as it ends the checks in update().
    moved = true;
    runAction(engine::MoveBy::create(MOVE_TIME, engine::Vec2(-STEP, 0)));
    delayer.addDelay(
        MOVED_AFTER, [this]() { sendMessage(MSG_MOVED); }, -1);
}

void LevelBossStage5MetalBox::update(float dt) {
    Entity::update(dt);
    // Must run before the return below, or a moved box would never send MSG_MOVED.
    delayer.update(dt);
    if (moved) return;
    checkTimer -= dt;
    if (checkTimer < 0) {
        checkTimer = CHECK_EVERY;
        sendMessage(MSG_CHECK);
    }
}
