#include "Classes/objects/RobotMagneta.h"

#include "Classes/app/Picture.h"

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
