/*
 * Drives a cloud picture with a random scale and speed, and sends a recycle request on a timer.
 * Moving the bank is left to the receiver, as reset changes no position.
 */
#include "Classes/objects/Fog.h"

#include <string>

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

Fog::Fog(int n) : look_(n) {
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    maxUpdateDistance_ = UPDATE_DISTANCE;
    image_ = Picture::file("images/fog" + std::to_string(n) + ".png", engine::Size(WIDTH, HEIGHT));
    addChild(image_);
    reset();
}

void Fog::reset() {
    const float scale = engine::random(SCALE_MIN, SCALE_MAX);
    image_->setScale(scale);
    const engine::Size size = image_->getContentSize();
    // Works from the picture's content size, not the old box, so scales do not pile up: 512 x 256
    // at scale 2 gives 1024 x 512.
    setRect(size.width * scale, size.height * scale);
    setContentSize(engine::Size(size.width * scale, size.height * scale));
    setV(static_cast<float>(-engine::random(SPEED_MIN, SPEED_MAX)), 0);
}

void Fog::update(float dt) {
    Entity::update(dt);
    messageTimer_ -= dt;
    if (messageTimer_ < 0) {
        // Restarts at the full period; any time past 0 is dropped.
        messageTimer_ = MESSAGE_PERIOD;
        sendMessage(MSG_RECYCLE);
    }
}
