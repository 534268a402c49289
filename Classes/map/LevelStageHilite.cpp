/*
 * Runs the marker's hop from a countdown in update, moving only the child picture so that the
 * marker node itself stays where it was placed.
 */
#include "Classes/map/LevelStageHilite.h"

#include "Classes/app/Picture.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"

namespace {
const engine::Vec2 PICTURE_AT(0, 26);
const engine::Size PICTURE_SIZE(48, 64);
}  // namespace

LevelStageHilite* LevelStageHilite::create() {
    auto* marker = new LevelStageHilite();
    marker->setName("LevelStageHilite");
    marker->picture_ = Picture::file("images/hero_loc_big.png", PICTURE_SIZE);
    marker->picture_->setAnchorPoint(engine::Vec2(0.5f, 0));
    marker->picture_->setPosition(PICTURE_AT);
    marker->addChild(marker->picture_);
    marker->scheduleUpdate();
    marker->autorelease();
    return marker;
}

void LevelStageHilite::update(float dt) {
    timer_ -= dt;
    if (timer_ >= 0) return;
    timer_ = HOP_PERIOD;
    // The two moves cancel out, so the picture lands where it began. They take 0.6 s of the 1 s
    // period; a period shorter than that would let hops overlap.
    picture_->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveBy::create(HOP_SECONDS, engine::Vec2(0, HOP_HEIGHT)), HOP_EASE),
        engine::EaseOut::create(engine::MoveBy::create(HOP_SECONDS, engine::Vec2(0, -HOP_HEIGHT)), HOP_EASE)));
}
