#include "Classes/objects/Door.h"

#include "framework/physics/EntityType.h"

Door::Door(const std::string& map, int doorId, int type) : map_(map), doorId_(doorId), type_(type) {
    setType(EntityType::DOOR);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}

void Door::heroPresent() {
    if (locked_) return;
    if (type_ == TYPE_PASS) {
        if (opened_) return;
        opened_ = true;
        sendMessage(MSG_ENTER);
        return;
    }
    buttonTimer_ = BUTTON_TIME;
}

void Door::reset() {
    opened_ = false;
    buttonTimer_ = 0;
}

void Door::update(float dt) {
    Entity::update(dt);
    if (buttonTimer_ > 0) buttonTimer_ -= dt;
}
