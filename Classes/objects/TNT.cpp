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
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    engine::Sprite* barrel = Picture::frame("barrel.png", engine::Size(SIZE, SIZE));
    barrel->setPositionY(-BARREL_DROP);
    addChild(barrel);
}

void TNT::explode() {
    if (exploded_) return;
    exploded_ = true;
    sendMessage(MSG_EXPLODE);
    remove(true);
}
