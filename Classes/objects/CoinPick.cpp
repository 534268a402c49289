/*
 * Plays the sparkle clip once and removes the entity when the clip reports its end or the life
 * timer runs out, whichever comes first.
 */
#include "Classes/objects/CoinPick.h"

#include <algorithm>

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/ui/Clip.h"

CoinPick::CoinPick() {
    setCircle(RADIUS);
    setGravityRatio(0);
    setCollision(false);
    setStaticCollision(false);
    engine::Sprite* sheet = Picture::frame("coin_pick.png", engine::Size(CLIP_FRAME, CLIP_FRAME));
    // A sheet smaller than one frame is shown whole as the only frame.
    const engine::Size size = sheet->getContentSize();
    const int w = std::max(1, std::min(CLIP_FRAME, static_cast<int>(size.width)));
    const int h = std::max(1, std::min(CLIP_FRAME, static_cast<int>(size.height)));
    clip_ = Clip::create(sheet, w, h);
    clip_->setFPS(CLIP_FPS);
    clip_->playAllFrames(false);
    clip_->updateClip(0);
    clip_->setDraw();
    clip_->setListener([this](Clip::ClipStateType state, int) {
        if (state == Clip::CLIP_END) finish();
    });
    addChild(clip_);
    // Six frames at 12 per second give 0.5 s; a clip with no frames counts as one and lasts about
    // 0.08 s.
    life_ = static_cast<float>(std::max(1, clip_->getFramesCount())) / CLIP_FPS;
}

void CoinPick::update(float dt) {
    Entity::update(dt);
    life_ -= dt;
    if (life_ < 0) finish();
}

void CoinPick::finish() {
    // The clip's listener and the timer can both get here, so the flag lets remove run only once.
    if (done_) return;
    done_ = true;
    remove(true);
}
