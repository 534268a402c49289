#include "Classes/objects/GatePWD.h"

#include "Classes/app/Picture.h"
#include "Classes/objects/GatePWDSensor.h"
#include "engine/sprite/Sprite.h"

namespace {
/// The gate's picture stands this far (px) below its bottom.
constexpr float PICTURE_DROP = 6;
}  // namespace

GatePWD::GatePWD(float height, GatePWDSensor* sensor) : height_(height), sensor_(sensor) {
    setRect(WIDTH, height);
    if (sensor_) sensor_->setOwner(this);
    engine::Sprite* gate = Picture::file("images/gate_pwd.png", engine::Size(WIDTH, height));
    gate->setAnchorPoint(engine::Vec2(0.5f, 0));
    gate->setPositionY(-height / 2 - PICTURE_DROP);
    addChild(gate);
}

void GatePWD::hitHero() {
    if (!opened_) sendMessage(MSG_SHOW_KEYPAD);
}
