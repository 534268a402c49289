/*
 * Times how long an entity stays over the pad, then bounces the block picture and sends the launch
 * message. Contact starts the hold, and the update either ends it when the entity leaves or
 * launches. The cooldown, counted down while nothing is held, blocks the next hold.
 */
#include "Classes/boss/LevelBossStage5Trap2.h"

#include "Classes/app/Picture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

LevelBossStage5Trap2::LevelBossStage5Trap2() {
    setType(EntityType::LEVEL_SPECIAL_2);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    picture = Picture::file("images/b5_block.png", engine::Size(BLOCK, BLOCK));
    picture->setPosition(BLOCK / 2 - WIDTH / 2, BLOCK / 2 - HEIGHT / 2);
    addChild(picture);
}

void LevelBossStage5Trap2::hitHero(Entity* entity) {
    if (cooldown > 0 || held) return;
    standTimer = 0;
    held = entity;
}

void LevelBossStage5Trap2::launch() {
    held = nullptr;
    cooldown = COOLDOWN;
    picture->stopAllActions();
    // MoveBy is relative, so the block returns to its start (x 32 - 64 = -32) first, or
    // interrupted bounces would add up to a drift.
    picture->setPosition(BLOCK / 2 - WIDTH / 2, BLOCK / 2 - HEIGHT / 2);
    picture->runAction(engine::Sequence::create(engine::MoveBy::create(BOUNCE_TIME, engine::Vec2(BOUNCE, 0)),
                                                engine::MoveBy::create(BOUNCE_TIME, engine::Vec2(-BOUNCE, 0)),
                                                nullptr));
    sendMessage(MSG_LAUNCHED);
}

void LevelBossStage5Trap2::update(float dt) {
    Entity::update(dt);
    if (!held) {
        if (cooldown > 0) cooldown -= dt;
        return;
    }
    standTimer += dt;
    const float x = held->getPositionX();
    const bool standing =
        x > getLeft() && x < getRight() && held->getBottom() < getTop() && held->getTop() > getBottom();
    if (!standing) {
        held = nullptr;
        return;
    }
    // With steps of 0.04 s the timer reads 0.12 after three and 0.16 after the fourth, which
    // launches.
    if (standTimer > STAND_TIME) launch();
}
