/*
 * Builds a weightless patch that carries a hold time for others to read, and removes itself if
 * given a live time.
 */
#include "Classes/objects/Glue.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
/// The puddle's picture sits this far (px) below the box's bottom edge.
constexpr float PICTURE_DROP = 9;
}  // namespace

// Only exactly 0 is replaced; a negative time is kept as given.
Glue::Glue(float seconds) : time_(seconds == 0 ? DEFAULT_TIME : seconds) {
    setType(EntityType::GLUE);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    engine::Sprite* puddle = Picture::frame("glue.png", engine::Size(WIDTH, HEIGHT));
    puddle->setAnchorPoint(engine::Vec2(0.5f, 0));
    puddle->setPositionY(-HEIGHT / 2 - PICTURE_DROP);
    addChild(puddle);
}

void Glue::update(float dt) {
    Entity::update(dt);
    // Tells a patch without a limit from one running out; the latter crosses 0 below, so remove is
    // called once per live time.
    if (liveTime_ <= 0) return;
    liveTime_ -= dt;
    if (liveTime_ <= 0) remove(true);
}
