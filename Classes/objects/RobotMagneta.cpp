#include "Classes/objects/RobotMagneta.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

namespace {
/// The battery gauge's parts (px): the robot icon, and the battery beside it.
constexpr float INDICATOR_ICON = 40;
constexpr float INDICATOR_BATTERY_W = 16;
constexpr float INDICATOR_BATTERY_H = 40;
constexpr float INDICATOR_BATTERY_X = 30;
constexpr float INDICATOR_BATTERY_Y = -7;
}  // namespace

bool RobotMagneta::Indicator::init() {
    if (!engine::Node::init()) return false;
    addChild(Picture::frame("mag_battery_ind.png", engine::Size(INDICATOR_ICON, INDICATOR_ICON)));
    engine::Sprite* battery = Picture::frame("mag_battery.png", engine::Size(INDICATOR_BATTERY_W, INDICATOR_BATTERY_H));
    battery->setPosition(INDICATOR_BATTERY_X, INDICATOR_BATTERY_Y);
    addChild(battery);
    engine::Sprite* fill =
        Picture::frame("mag_battery_fill.png", engine::Size(INDICATOR_BATTERY_W - 4, INDICATOR_BATTERY_H - 4));
    fill->setAnchorPoint(engine::Vec2(0.5f, 0));
    fill->setPosition(INDICATOR_BATTERY_X, INDICATOR_BATTERY_Y - battery->getContentSize().height / 2 + 2);
    addChild(fill);
    fill_ = fill;
    setValue(value_);
    return true;
}

void RobotMagneta::Indicator::setValue(float fraction) {
    value_ = fraction;
    if (fill_) fill_->setScaleY(fraction < 0 ? 0 : fraction);
}

RobotMagneta::Indicator* RobotMagneta::Indicator::create() {
    auto* node = new Indicator();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

RobotMagneta::RobotMagneta(PlatformerWorld* world, float battery) : Robot(battery), world_(world) {
    setRect(WIDTH, HEIGHT);
    setContentSize(engine::Size(WIDTH, HEIGHT));
    addChild(Picture::skeleton("magneta", engine::Size(WIDTH, HEIGHT)));
}

void RobotMagneta::update(float dt) {
    Robot::update(dt);
    routeTimer_ -= dt;
    if (routeTimer_ < 0) {
        routeTimer_ = ROUTE_PERIOD;
        sendMessage(MSG_ROUTE);
    }
    lookTimer_ -= dt;
    if (lookTimer_ < 0) {
        lookTimer_ = LOOK_PERIOD;
        sendMessage(MSG_LOOK);
    }
}
