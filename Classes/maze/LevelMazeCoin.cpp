/*
 * Sets up a round touch area with its picture, typed as a coin so the maze recognises it.
 */
#include "Classes/maze/LevelMazeCoin.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

LevelMazeCoin::LevelMazeCoin() {
    setCircle(RADIUS);
    setStaticCollision(false);
    setType(EntityType::COIN);
    addChild(Picture::file(PICTURE, engine::Size(PICTURE_BOX, PICTURE_BOX)));
}
