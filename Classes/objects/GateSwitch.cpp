#include "Classes/objects/GateSwitch.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {
/// Picture size (px) when the sheet lacks the frames.
constexpr float PICTURE_WIDTH = 32;
constexpr float PICTURE_HEIGHT = 20;
}  // namespace

GateSwitch::GateSwitch(int gateId) : gateId_(gateId) {
    setType(EntityType::GATE_SWITCH);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    auto place = [this](engine::Sprite* picture) {
        picture->setAnchorPoint(engine::Vec2(0.5f, 0));
        picture->setPositionY(-HEIGHT / 2 - PICTURE_SINK);
        addChild(picture);
        return picture;
    };
    normal_ = place(Picture::frame("gate_btn.png", engine::Size(PICTURE_WIDTH, PICTURE_HEIGHT)));
    pressed_ = place(Picture::frame("gate_btn_pushed.png", engine::Size(PICTURE_WIDTH, PICTURE_HEIGHT / 2)));
    pressed_->setVisible(false);
}

void GateSwitch::push() {
    if (pushed_) return;
    pushed_ = true;
    setCollision(false);
    normal_->setVisible(false);
    pressed_->setVisible(true);
    sendMessage(MSG_PRESSED);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-switch", 1, 0);
}
