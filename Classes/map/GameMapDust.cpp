/*
 * Builds a puff around one picture of random opacity and size; its speeds and life stay zero until
 * the creator sets them.
 */
#include "Classes/map/GameMapDust.h"

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

namespace {
const engine::Size DUST_SIZE(24, 24);
}

GameMapDust* GameMapDust::create() {
    auto* dust = new GameMapDust();
    dust->init();
    dust->autorelease();
    dust->setup();
    return dust;
}

void GameMapDust::setup() {
    picture_ = Picture::file(PICTURE, DUST_SIZE);
    // The cast loses nothing, as the range 100 to 255 fits a byte.
    picture_->setOpacity(static_cast<uint8_t>(engine::random(MIN_OPACITY, MAX_OPACITY)));
    picture_->setScale(engine::random(MIN_SCALE, MAX_SCALE));
    addChild(picture_);
}
