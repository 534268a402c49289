#include "Classes/ui/Sign.h"

#include "framework/physics/EntityType.h"

Sign::Sign(const std::string& name, float width, float height) {
    setType(EntityType::SIGN);
    setName(name);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
}

void Sign::update(float dt) {
    Entity::update(dt);
    if (buttonTimer_ > 0) buttonTimer_ -= dt;
}
