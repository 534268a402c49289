#include "Classes/objects/Glue.h"

#include "framework/physics/EntityType.h"

Glue::Glue(float seconds) : time_(seconds) {
    setType(EntityType::GLUE);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}

void Glue::update(float dt) {
    Entity::update(dt);
    if (liveTime_ <= 0) return;
    liveTime_ -= dt;
    if (liveTime_ <= 0) remove(true);
}
