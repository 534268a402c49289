/*
 * Recycles short-lived puffs through one shared pool. create takes a puff, redraws its state and
 * installs its removal callback; update then counts the life down and reports the end.
 */
#include "Classes/objects/Dust.h"

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

DustPool Dust::pool;

Dust::Dust() {
    setRect(SIZE, SIZE);
    setCollision(false);
    setStaticCollision(false);
    setGravityRatio(0);
    // Lets the opacity drawn in reset reach both child pictures.
    setCascadeOpacityEnabled(true);
    dust_ = Picture::frame("dust.png", engine::Size(SIZE, SIZE));
    snow_ = Picture::frame("dust_snow.png", engine::Size(SIZE, SIZE));
    addChild(dust_);
    addChild(snow_);
    setDustType(LOOK_DUST);
}

Dust* Dust::create() {
    Dust* dust = pool.obtain();
    // reset leaves the look alone, so a recycled snow puff stays snow until setDustType is called.
    dust->reset();
    dust->setCallback([](Entity* e, int code) {
        if (code == MSG_FINISHED) e->remove(false);
    });
    return dust;
}

void Dust::prepare(int n) { pool.prepare(n); }

void Dust::setDustType(int look) {
    look_ = look;
    dust_->setVisible(look == LOOK_DUST);
    snow_->setVisible(look == LOOK_SNOW);
}

void Dust::reset() {
    setOpacity(static_cast<uint8_t>(engine::random(OPACITY_MIN, OPACITY_MAX)));
    setRotation(engine::random(0.0f, ROTATION_MAX));
    setGravityRatio(engine::random(0.0f, GRAVITY_RATIO_MAX));
    setV(0, 0);
    life_ = engine::random(LIFE_MIN, LIFE_MAX);
    finished_ = false;
}

void Dust::update(float dt) {
    Entity::update(dt);
    // A puff that was never reset has life 0 and is not marked finished here.
    if (life_ > 0) {
        life_ -= dt;
        if (life_ <= 0) finished_ = true;
    }
    if (finished_) sendMessage(MSG_FINISHED);
}
