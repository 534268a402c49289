/*
 * Counts down a delay with the picture hidden, then shows it, counts down its life and leaves its
 * parent. The sprite's visibility is the state that tells the two phases apart. `create` returns
 * an autoreleased node, or null when `init` fails.
 */
#include "Classes/objects/RacketSpark.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float SPARK_SIZE = 48;
}  // namespace

RacketSpark* RacketSpark::create(float delay) {
    auto* spark = new RacketSpark(delay);
    if (!spark->init()) {
        delete spark;
        return nullptr;
    }
    spark->autorelease();
    return spark;
}

bool RacketSpark::init() {
    if (!engine::Node::init()) return false;
    setCascadeOpacityEnabled(true);
    spark_ = Picture::frame("racket_spark.png", engine::Size(SPARK_SIZE, SPARK_SIZE));
    spark_->setVisible(false);
    addChild(spark_);
    scheduleUpdate();
    return true;
}

bool RacketSpark::isShown() const { return spark_->isVisible(); }

void RacketSpark::update(float dt) {
    engine::Node::update(dt);
    if (spark_->isVisible()) {
        life_ -= dt;
        // The parent's reference may be the last one, so nothing touches the node after this.
        if (life_ <= 0) removeFromParent();
        return;
    }
    delay_ -= dt;
    if (delay_ <= 0) spark_->setVisible(true);
}
