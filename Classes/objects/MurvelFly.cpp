/*
 * Builds a ghost shot that ignores gravity and animates as a looping clip. Launching and flipping
 * set velocity and facing together, a wall leads to explode(), and explode() only sends a message.
 */
#include "Classes/objects/MurvelFly.h"

#include "Classes/app/Picture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/Clip.h"

namespace {
/// The flying ghost's frames (px), their rate and where they hang.
constexpr int FLY_FRAME_W = 110;
constexpr int FLY_FRAME_H = 54;
constexpr int FLY_FPS = 12;
constexpr float FLY_X = -30;
}  // namespace

MurvelFly::MurvelFly() {
    setType(EntityType::MURVEL_FLY);
    setCircle(RADIUS);
    setGravityRatio(0);
    Clip* fly = Clip::create(Picture::frame("murvel_fly.png", engine::Size(FLY_FRAME_W, FLY_FRAME_H)), FLY_FRAME_W,
                             FLY_FRAME_H);
    fly->setFPS(FLY_FPS);
    fly->playAllFrames(true);
    fly->updateClip(0);
    fly->setDraw();
    fly->setPositionX(FLY_X);
    fly->setCascadeOpacityEnabled(true);
    // The fade runs from the current opacity, so this has to be 0 before the action starts.
    fly->setOpacity(0);
    fly->runAction(engine::FadeTo::create(FADE_IN, OPACITY));
    addChild(fly);
    look_ = fly;
}

void MurvelFly::launch(const engine::Vec2& velocity) {
    setV(velocity);
    setScaleX(velocity.x < 0 ? -1 : 1);
}

void MurvelFly::flip() {
    ++flips_;
    setVX(-getV().x);
    // Reads the velocity after its reversal, so the picture faces the new way.
    setScaleX(getV().x < 0 ? -1 : 1);
}

void MurvelFly::explode() { sendMessage(MSG_EXPLODE); }

void MurvelFly::onHitWall(Entity*) { explode(); }

void MurvelFly::update(float dt) {
    Entity::update(dt);
    // Counts from the first update, not from launch(), and a flip does not restart it.
    flightTime_ += dt;
}
