/*
 * Creates all the bolt pictures up front and swaps a single one in as child at each flicker, while
 * a separate countdown ends the flash.
 */
#include "Classes/objects/Thunder.h"

#include <string>

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float BOLT_WIDTH = 32;
constexpr float BOLT_HEIGHT = 64;
}  // namespace

Thunder::Thunder() {
    setCollision(false);
    setStaticCollision(false);
    setGravityRatio(0);
    for (size_t i = 0; i < bolts_.size(); ++i) {
        bolts_[i] = Picture::file("images/th" + std::to_string(i + 1) + ".png", engine::Size(BOLT_WIDTH, BOLT_HEIGHT));
        // Bolts spend most of their time without a parent, so this reference keeps them alive
        // until the destructor releases it.
        bolts_[i]->retain();
        bolts_[i]->setAnchorPoint(engine::Vec2(0.5f, 0));
        bolts_[i]->setScale(BOLT_SCALE);
    }
}

Thunder::~Thunder() {
    for (engine::Sprite* bolt : bolts_) bolt->release();
}

void Thunder::update(float dt) {
    Entity::update(dt);
    flicker_ -= dt;
    if (flicker_ < 0) {
        flicker_ = FLICKER;
        const int pick = engine::random(0, static_cast<int>(bolts_.size()) - 1);
        // The old bolt leaves first because the same one may be picked again, and a node can have
        // only one parent.
        if (shown_ >= 0) bolts_[static_cast<size_t>(shown_)]->removeFromParent();
        shown_ = pick;
        addChild(bolts_[static_cast<size_t>(pick)]);
    }
    life_ -= dt;
    if (life_ < 0) remove(true);
}
