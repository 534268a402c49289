/*
 * Draws a small hit-point bar from two pieces, a track and a bar on top of it that setValue
 * scales. Entering the scene restarts its clock, and update detaches it once SHOW_TIME has passed
 * without a resetTime.
 */
#include "Classes/enemies/EnemyHP.h"

#include <algorithm>

#include "engine/draw/DrawNode.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {
constexpr const char* TRACK_FRAME = "enemy_hp_track.png";
constexpr const char* BAR_FRAME = "enemy_hp_bar.png";
const engine::Rect TRACK_INSETS(1.8f, 1.8f, 4.5f, 6.5f);
const engine::Rect BAR_INSETS(1, 1, 4.2f, 6);

/// The sheet's 9-slice picture stretched to the bar's width; a drawn
/// rectangle of the same size when the sheet lacks it.
engine::Node* piece(const char* frame, const engine::Rect& insets, float width, float height,
                    const engine::Color4F& colour) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
        engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithSpriteFrameName(frame, insets);
        // Only the width is stretched; the picture keeps its own height, so the height argument
        // matters just for the drawn rectangle.
        sprite->setContentSize(engine::Size(width, sprite->getContentSize().height));
        return sprite;
    }
    engine::DrawNode* box = engine::DrawNode::create();
    box->setContentSize(engine::Size(width, height));
    box->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(width, height), colour);
    return box;
}
}  // namespace

EnemyHP::EnemyHP() {
    setCascadeOpacityEnabled(true);
    track = piece(TRACK_FRAME, TRACK_INSETS, hpBarWidth, HEIGHT, engine::Color4F(0.1f, 0.1f, 0.1f, 1));
    track->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(track);
    bar = piece(BAR_FRAME, BAR_INSETS, hpBarWidth, HEIGHT - 2, engine::Color4F(0.9f, 0.15f, 0.1f, 1));
    // The anchor at the left end makes scaling shrink the bar toward that end: 50 px wide, it
    // starts at x = -25 and at value 0.5 ends at 0.
    bar->setAnchorPoint(engine::Vec2(0, 0.5f));
    bar->setPosition(-hpBarWidth / 2, 0);
    addChild(bar);
}

EnemyHP::~EnemyHP() = default;

void EnemyHP::setValue(float fraction) {
    value = std::max(fraction, 0.0f);
    bar->setScaleX(value);
}

void EnemyHP::onEnter() {
    engine::Node::onEnter();
    hpBarElapsed = 0;
    scheduleUpdate();
}

void EnemyHP::update(float dt) {
    // Under a parent mirrored with scale -1 the bar takes -1 too, and the product of 1 keeps it
    // emptying toward the left.
    if (engine::Node* parent = getParent()) setScaleX(parent->getScaleX());
    hpBarElapsed += dt;
    if (hpBarElapsed > SHOW_TIME) removeFromParent();
}
