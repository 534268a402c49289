/*
 * Stores the launch speed and sets up a weightless pad of the level-special type.
 */
#include "Classes/challenge/DuckJump.h"

#include "framework/physics/EntityType.h"

DuckJump::DuckJump(float vx, float vy) : jumpVX(vx), jumpVY(vy) {
    setName("DuckJump");
    setType(EntityType::LEVEL_SPECIAL);
    setStaticCollision(false);
    setGravityRatio(0);
}
