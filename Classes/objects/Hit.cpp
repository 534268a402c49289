/*
 * Shows a randomly turned spark that counts its life down in update and detaches itself from its
 * parent. create returns an autoreleased node, so the caller must add it to a parent to keep it.
 */
#include "Classes/objects/Hit.h"

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float SPARK_SIZE = 40;
constexpr float TURN_MAX = 180;
}  // namespace

Hit* Hit::create() {
    auto* hit = new Hit();
    if (!hit->init()) {
        delete hit;
        return nullptr;
    }
    hit->autorelease();
    return hit;
}

bool Hit::init() {
    if (!engine::Node::init()) return false;
    engine::Sprite* spark = Picture::frame("hit.png", engine::Size(SPARK_SIZE, SPARK_SIZE));
    spark->setRotation(engine::random(0.0f, TURN_MAX));
    addChild(spark);
    scheduleUpdate();
    return true;
}

void Hit::update(float dt) {
    engine::Node::update(dt);
    life_ -= dt;
    // Detaching may free this node, so nothing may touch members after it.
    if (life_ < 0) removeFromParent();
}
