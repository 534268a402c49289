// The colosseum's rise on the world map, once per save when the story
// reaches its phase, and the map's frame step that drives it. The picture
// climbs out of a masked hole for 6 s while it shakes and throws up dust;
// the place buttons ignore clicks meanwhile. Puffs made during the rise
// finish their short life after it.
#include <algorithm>

#include "Classes/app/Picture.h"
#include "Classes/map/GameMap.h"
#include "Classes/map/GameMapButton.h"
#include "Classes/map/GameMapDust.h"
#include "Classes/map/GameMapEvent.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/draw/ClippingNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/audio/MediaMap.h"

namespace {

constexpr const char* RUMBLE = "abs-rumbling2.ogg";
const engine::Size COLO_SIZE(128, 112);
const engine::Size SHADOW_SIZE(150, 40);

void rumble() {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(RUMBLE, 1, 0);
}

}  // namespace

void GameMap::startColoAnim() {
    // The standing colosseum's tiles wait for the end of the rise; shown
    // now they would hide the picture climbing out of the ground.
    setLayerVisible("colo", false);
    if (MediaMap* media = MediaMap::getInstance()) media->stopMusicFade(MUSIC, MUSIC_FADE);
    engine::Vec2 at;
    if (GameMapButton* place = getButton(PLACE_COLOSSEUM)) at = place->getPosition();
    at += engine::Vec2(COLO_DX, COLO_DY);

    coloShadow_ = Picture::file("images/colo_shadow.png", SHADOW_SIZE);
    coloShadow_->setPosition(at + engine::Vec2(COLO_SHADOW_DX, COLO_SHADOW_DY));
    addChild(coloShadow_);

    coloPicture_ = Picture::file("images/colo.png", COLO_SIZE);
    coloPicture_->setPosition(0, COLO_START_Y);
    engine::Sprite* mask = Picture::file("images/colo_mask.png", COLO_SIZE);
    coloClip_ = engine::ClippingNode::create(mask);
    coloClip_->setAlphaThreshold(COLO_MASK_THRESHOLD);
    coloClip_->setPosition(at);
    coloClip_->addChild(coloPicture_);
    addChild(coloClip_);
    coloPicture_->runAction(engine::MoveTo::create(COLO_RISE_TIME, engine::Vec2(0, 0)));

    mapDelayer_.addDelay(
        COLO_RISE_TIME,
        [this] {
            coloClip_->setVisible(false);
            coloShadow_->setVisible(false);
            coloPicture_->stopAllActions();
            coloPicture_->setPosition(0, 0);
            stopColoAnim();
        },
        -1);
    coloAnimRunning_ = true;
    coloPosition_ = at;
    rumble();
    for (int i = 1; i < COLO_RUMBLES; ++i) mapDelayer_.addDelay(COLO_RUMBLE_EVERY * i, rumble, -1);
}

void GameMap::stopColoAnim() {
    coloAnimRunning_ = false;
    coloOpen_ = true;
    coloAnimPending_ = false;
    playMusic();
    setLayerVisible("colo", true);
    hiliteButtonId(PLACE_COLOSSEUM);
    enableButtonId(PLACE_COLOSSEUM, 0);
    call(GameMapEvent::SAVE, -1);
}

void GameMap::update(float dt) {
    StageGame::update(dt);
    mapDelayer_.update(dt, false);
    if (coloAnimRunning_) updateColoAnim(dt);
    updateDust(dt);
}

void GameMap::updateColoAnim(float dt) {
    shakeCountdown_ -= dt;
    if (shakeCountdown_ < 0) {
        shakeCountdown_ = SHAKE_STEP;
        const float x =
            coloPicture_->getPositionX() > 0 ? engine::random(-SHAKE_REACH, 0.0f) : engine::random(0.0f, SHAKE_REACH);
        coloPicture_->setPositionX(x);
    }
    dustCountdown_ -= dt;
    if (dustCountdown_ < 0) {
        dustCountdown_ = engine::random(DUST_MIN_EVERY, DUST_MAX_EVERY);
        GameMapDust* puff = GameMapDust::create();
        puff->setPosition(coloPosition_.x + engine::random(-DUST_SPREAD, DUST_SPREAD), coloPosition_.y - DUST_BELOW);
        puff->vy = engine::random(DUST_MIN_VY, DUST_MAX_VY);
        puff->life = DUST_LIFE;
        puff->vx = puff->getPositionX() > coloPosition_.x ? engine::random(0.0f, DUST_MAX_VX)
                                                          : engine::random(-DUST_MAX_VX, 0.0f);
        addChild(puff);
        dust_.push_back(puff);
    }
}

void GameMap::updateDust(float dt) {
    std::vector<GameMapDust*> expired;
    for (GameMapDust* puff : dust_) {
        puff->vy += DUST_GRAVITY * dt;
        puff->setPosition(puff->getPosition() + engine::Vec2(puff->vx, puff->vy) * dt);
        puff->life -= dt;
        if (puff->life < 0) expired.push_back(puff);
    }
    for (GameMapDust* puff : expired) {
        dust_.erase(std::find(dust_.begin(), dust_.end(), puff));
        puff->removeFromParentAndCleanup(true);
    }
}
