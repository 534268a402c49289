/*
 * Shows one of two pictures and reports its first push; the gates themselves are moved by whoever
 * receives the message.
 */
#include "Classes/objects/GateSwitch.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

GateSwitch::GateSwitch(int gateId) : gateId_(gateId) {
    setType(EntityType::GATE_SWITCH);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    normal_ = Picture::frame("gate_btn.png", engine::Size(WIDTH, HEIGHT));
    pressed_ = Picture::frame("gate_btn_pushed.png", engine::Size(WIDTH, HEIGHT / 2));
    for (engine::Sprite* look : {normal_, pressed_}) {
        look->setAnchorPoint(engine::Vec2(0.5f, 0));
        // Both pictures are anchored at their bottom edge, 12 px below the centre (6 + 6), so the
        // half-height pressed look rests on the same line as the normal one.
        look->setPositionY(-HEIGHT / 2 - PICTURE_DROP);
        addChild(look);
    }
    pressed_->setVisible(false);
}

void GateSwitch::push() {
    // Pressed once only: no more touches reach it.
    if (pushed_) return;
    // Set before the message goes out, so a push made while it is handled returns early.
    pushed_ = true;
    setCollision(false);
    normal_->setVisible(false);
    pressed_->setVisible(true);
    sendMessage(MSG_PUSHED);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-switch", 1, 0);
}
