/*
 * Builds a post with a marker that stays hidden until activation. `hitHero` reports the first
 * touch and passes on to `setActivated`, which sets the state and reveals the marker without any
 * sound. The sound is a separate call, so restoring a state stays quiet.
 */
#include "Classes/objects/CheckPoint.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

// Only the normal kind allows a reward; port and boss posts do not.
CheckPoint::CheckPoint(int kind) : kind_(kind), allowReward_(kind == KIND_NORMAL) {
    setType(EntityType::CHECKPOINT);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    setLook(kind == KIND_PORT ? "cp_port.png" : "check_point.png", "check_point_bird.png", MARKER_RISE);
}

void CheckPoint::setLook(const std::string& post, const std::string& marker, float markerRise) {
    if (post_) post_->removeFromParent();
    if (marker_) marker_->removeFromParent();
    engine::Sprite* postSprite = Picture::frame(post, engine::Size(WIDTH, HEIGHT));
    // Aligns by the bottom edge whatever the picture's height: 128 px gives y = -4, 160 px gives y
    // = 12, both ending 68 px below the centre.
    postSprite->setPositionY(postSprite->getContentSize().height / 2 - HEIGHT / 2 - POST_SINK);
    addChild(postSprite);
    post_ = postSprite;
    engine::Sprite* markerSprite = Picture::frame(marker, engine::Size(WIDTH / 2, WIDTH / 2));
    markerSprite->setPositionY(-HEIGHT / 2 + markerRise);
    // Follows the current state, so changing the look of an activated post keeps its marker
    // showing.
    markerSprite->setVisible(activated_);
    addChild(markerSprite);
    marker_ = markerSprite;
}

bool CheckPoint::hitHero() {
    // Also false after a restore through `setActivated`, so such a post does not count as newly
    // touched.
    if (activated_) return false;
    setActivated();
    return true;
}

void CheckPoint::setActivated() {
    activated_ = true;
    if (marker_) marker_->setVisible(true);
}

void CheckPoint::playSound() {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(soundKey_, 1, 0);
}
