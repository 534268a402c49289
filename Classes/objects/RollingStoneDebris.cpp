/*
 * Builds one piece with a random life and starting angle, and counts that life down in update
 * until the piece removes itself.
 */
#include "Classes/objects/RollingStoneDebris.h"

#include <string>

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

RollingStoneDebris::RollingStoneDebris(int n) : life_(engine::random(LIFE_MIN, LIFE_MAX)) {
    setRect(SIZE, SIZE);
    setCollision(false);
    setStaticCollision(true);
    setGravityRatio(1);
    restitution_ = RESTITUTION;
    engine::Sprite* piece = Picture::frame("stone_d" + std::to_string(n) + ".png", engine::Size(SIZE, SIZE));
    piece->setRotation(engine::random(0.0f, 360.0f));
    addChild(piece);
}

void RollingStoneDebris::update(float dt) {
    Entity::update(dt);
    // Once the life has run out nothing more is counted, so remove is not asked for again.
    if (life_ <= 0) return;
    life_ -= dt;
    if (life_ < 0) remove(true);
}
