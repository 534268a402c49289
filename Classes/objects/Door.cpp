#include "Classes/objects/Door.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

Door::Door(const std::string& map, int doorId, int type) : map_(map), doorId_(doorId), type_(type) {
    setType(EntityType::DOOR);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    // The door itself is drawn by the map; the button stands on its top edge.
    engine::Sprite* button = Picture::file("images/enter_btn.png", engine::Size(BUTTON_SIZE, BUTTON_SIZE));
    button->setPositionY(button->getContentSize().height / 2 + HEIGHT / 2);
    button->setVisible(false);
    addChild(button);
    button_ = button;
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
    button_->setVisible(true);
}

void Door::reset() {
    opened_ = false;
    buttonTimer_ = 0;
}

void Door::update(float dt) {
    Entity::update(dt);
    if (buttonTimer_ > 0) buttonTimer_ -= dt;
    button_->setVisible(type_ == TYPE_BUTTON && buttonTimer_ > 0);
}
