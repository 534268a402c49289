/*
 * Builds a row of blocks hung on one pivot and runs a small hold-then-launch cycle. A contact
 * stores the hero, the per-frame update times the hold and drops it when the hero leaves, and a
 * launch swings the row, starts the cooldown and sends the message. The hold and the cooldown
 * exclude each other.
 */
#include "Classes/boss/LevelBossStage5Trap1.h"

#include "Classes/app/Picture.h"
#include "Classes/hero/Hero.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

LevelBossStage5Trap1::LevelBossStage5Trap1(int count, bool leftwards) : leftwards(leftwards) {
    setType(EntityType::LEVEL_SPECIAL);
    const float width = static_cast<float>(count) * BLOCK;
    setRect(width, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    // The pivot sits on the end block's centre; the row turns about it.
    pivot = engine::Node::create();
    const float half = BLOCK / 2;
    // With count 3 the width is 192: a leftwards row has its pivot at x 64 and blocks at 64, 0 and
    // -64 from the centre.
    pivot->setPosition(leftwards ? width / 2 - half : half - width / 2, half - HEIGHT / 2);
    addChild(pivot);
    for (int i = 0; i < count; ++i) {
        engine::Sprite* block = Picture::file("images/b5_block.png", engine::Size(BLOCK, BLOCK));
        block->setPosition((leftwards ? -BLOCK : BLOCK) * static_cast<float>(i), 0);
        pivot->addChild(block);
    }
}

void LevelBossStage5Trap1::hitHero(Hero* hero) {
    if (!enabled || cooldown > 0 || held) return;
    standTimer = 0;
    held = hero;
}

void LevelBossStage5Trap1::launch() {
    held = nullptr;
    cooldown = COOLDOWN;
    // The free end swings up: clockwise first for a leftwards row.
    const float up = leftwards ? SWING_ANGLE : -SWING_ANGLE;
    pivot->stopAllActions();
    // RotateBy is relative, so a swing cut short would otherwise leave a lasting tilt.
    pivot->setRotation(0);
    pivot->runAction(engine::Sequence::create(engine::RotateBy::create(SWING_TIME, up),
                                              engine::RotateBy::create(SWING_TIME, -up), nullptr));
    sendMessage(MSG_LAUNCHED);
}

void LevelBossStage5Trap1::update(float dt) {
    Entity::update(dt);
    if (!held) {
        if (cooldown > 0) cooldown -= dt;
        return;
    }
    standTimer += dt;
    const float x = held->getPositionX();
    // Any overlap in height counts, not just feet on the top edge.
    const bool standing = held->isAttackable() && x > getLeft() && x < getRight() && held->getBottom() < getTop() &&
                          held->getTop() > getBottom();
    if (!standing) {
        held = nullptr;
        return;
    }
    if (standTimer > STAND_TIME) launch();
}
