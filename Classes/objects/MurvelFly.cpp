#include "Classes/objects/MurvelFly.h"

#include "framework/physics/EntityType.h"

MurvelFly::MurvelFly() {
    setType(EntityType::MURVEL_FLY);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
}

void MurvelFly::launch(const engine::Vec2& velocity) {
    setV(velocity);
    if (velocity.x < 0) setScaleX(-1);
}

void MurvelFly::flip() {
    ++flips_;
    setVX(-getV().x);
    setScaleX(-getScaleX());
}
