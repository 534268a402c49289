#include "Classes/objects/Pendulum.h"

#include "framework/physics/EntityType.h"

Pendulum::Pendulum(Entity* ball, float length) : ball_(ball), length_(length) {
    setType(EntityType::PENDULUM);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    if (ball_) ball_->setTag(1);
}
