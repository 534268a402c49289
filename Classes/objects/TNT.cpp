/*
 * Sets up a solid barrel that falls to the ground, and lets explode run only once.
 */
#include "Classes/objects/TNT.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
/// The barrel stands this far (px) below the centre.
constexpr float BARREL_DROP = 24;
}  // namespace

TNT::TNT() {
    setType(EntityType::TNT);
    setRect(WIDTH, HEIGHT);
    setContentSize(engine::Size(WIDTH, HEIGHT));
    setGravityRatio(1);
    setStaticCollision(true);
    setCollision(true);
    engine::Sprite* barrel = Picture::frame("barrel.png", engine::Size(WIDTH, HEIGHT / 2));
    barrel->setPositionY(-BARREL_DROP);
    addChild(barrel);
}

void TNT::explode() {
    if (exploded_) return;
    // Set before the message goes out, so a blast that comes back to this barrel finds the flag
    // and stops.
    exploded_ = true;
    sendMessage(MSG_EXPLODE);
    remove(true);
}
