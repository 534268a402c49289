/*
 * Creates the drop's pictures once, in the constructor, so that a pooled drop can be shown again
 * without making sprites. Each onEnter then picks one picture to show and sets a lifetime for
 * update to count down.
 */
#include "Classes/raft/Splash.h"

#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"

LevelRaft::Splash::Splash() {
    setStaticCollision(false);
    setCollision(false);
    setMaxUpdateDist(ACTIVE_MARGIN);
    for (const char* frame : FRAMES) {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
        // A frame that gives no sprite is left out, so the list may be shorter than FRAMES or
        // empty.
        if (!picture) continue;
        addChild(picture);
        pictures_.push_back(picture);
    }
}

void LevelRaft::Splash::onEnter() {
    Entity::onEnter();
    if (!pictures_.empty()) {
        const int shown = engine::random(0, static_cast<int>(pictures_.size()) - 1);
        for (size_t i = 0; i < pictures_.size(); ++i) pictures_[i]->setVisible(static_cast<int>(i) == shown);
        pictures_[static_cast<size_t>(shown)]->setScale(engine::random(SCALE_MIN, SCALE_MAX));
    }
    lifetime_ = engine::random(LIFE_MIN, LIFE_MAX);
}

void LevelRaft::Splash::update(float dt) {
    Entity::update(dt);
    lifetime_ -= dt;
    // Repeats on each further update, since only onEnter sets the lifetime again.
    if (lifetime_ < 0) sendMessage(LIFE_OVER);
}

engine::Sprite* LevelRaft::Splash::getShownPicture() const {
    for (engine::Sprite* picture : pictures_)
        if (picture->isVisible()) return picture;
    return nullptr;
}
