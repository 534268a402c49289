#include "Classes/objects/Scorpio.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
/// The skeleton stands this far (px) below the centre.
constexpr float SKELETON_DROP = 4;
}  // namespace

Scorpio::Scorpio(bool pass) : pass(pass) {
    setType(EntityType::SCORPIO);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(1);
    setStaticCollision(true);
    setCollision(false);
    engine::Node* scorpion = Picture::skeleton("scorpion", engine::Size(WIDTH, HEIGHT));
    if (!Picture::isPlaceholder(dynamic_cast<engine::Sprite*>(scorpion))) scorpion->setPositionY(-SKELETON_DROP);
    addChild(scorpion);
}
