#include "Classes/objects/RollingStone.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

RollingStone::RollingStone(bool rollsLeft) : WalkEntity(SIZE, SIZE, FOOT_ANGLE), speed(rollsLeft ? -SPEED : SPEED) {
    setType(EntityType::ROLLING_STONE);
    setGravityRatio(1);
    setStaticCollision(true);
    setCollision(false);
    friction_ = 0;
    inViewTolerance_ = IN_VIEW_TOLERANCE;
    addChild(Picture::frame("stone.png", engine::Size(SIZE, SIZE)));
}
