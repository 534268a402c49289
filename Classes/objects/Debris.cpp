/*
 * Carries a picture with the speed and spin given by throwIt until a randomly drawn life runs out,
 * then removes itself once.
 */
#include "Classes/objects/Debris.h"

#include "engine/base/Random.h"

Debris::Debris(engine::Node* picture, float shortest, float longest) {
    setRect(SIZE, SIZE);
    setCollision(false);
    if (picture != nullptr) addChild(picture);
    life_ = engine::random(shortest, longest);
}

void Debris::throwIt(const engine::Vec2& velocity, float spin) {
    setV(velocity);
    setAngularSpeed(spin);
}

void Debris::update(float dt) {
    Entity::update(dt);
    life_ -= dt;
    if (life_ < 0 && !gone_) {
        gone_ = true;
        remove(true);
    }
}
