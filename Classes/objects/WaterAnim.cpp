/*
 * Lays copies of one sprite frame side by side in a strip node and slides that node to the left
 * for a positive speed. The constructor builds the clip and the tiles and records the tile width.
 * After onEnter has scheduled updates, update shifts the strip and wraps the shift by that width,
 * so the tiles keep their places within it.
 */
#include "Classes/objects/WaterAnim.h"

#include "engine/draw/ClippingNode.h"
#include "engine/draw/ClippingRectangleNode.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

WaterAnim::WaterAnim(float width, const std::string& frame, const std::string& mask, float speed)
    : frame_(frame), mask_(mask), speed_(speed) {
    autorelease();
    setContentSize(engine::Size(width, HEIGHT));

    // The band's rectangle always bounds the strip: a backend that cannot
    // draw through a picture mask still keeps the surface inside its pool.
    engine::Node* band = engine::ClippingRectangleNode::create(engine::Rect(0, 0, width, BAND_HEIGHT));
    addChild(band);
    engine::Node* clip = band;
    if (!mask.empty()) {
        engine::Scale9Sprite* stencil = engine::Scale9Sprite::create(mask);
        if (stencil) {
            stencil->setAnchorPoint(engine::Vec2(0, 0));
            stencil->setContentSize(engine::Size(width, BAND_HEIGHT));
        }
        engine::ClippingNode* masked = engine::ClippingNode::create(stencil);
        masked->setAlphaThreshold(MASK_ALPHA_THRESHOLD);
        band->addChild(masked);
        clip = masked;
    }
    strip_ = engine::Node::create();
    clip->addChild(strip_);

    // For a width of 100 px and 64 px tiles the limit is 228, so tiles start at 0, 64, 128 and
    // 192.
    for (float x = 0; x < width + OVERHANG;) {
        engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName(frame);
        const float w = tile ? tile->getContentSize().width : 0;
        // A missing or tiny frame gives no strip rather than no end.
        if (!(w >= MIN_TILE_WIDTH)) break;
        tile->setAnchorPoint(engine::Vec2(0, 0));
        tile->setPosition(engine::Vec2(x, 0));
        strip_->addChild(tile);
        tiles_.push_back(tile);
        tileWidth_ = w;
        x += w;
    }
}

void WaterAnim::setColor(const engine::Color3B& color) {
    engine::Node::setColor(color);
    for (engine::Sprite* tile : tiles_) tile->setColor(color);
}

void WaterAnim::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void WaterAnim::update(float dt) {
    // Without tiles the width stays 0 and the wrapping loop below would never end.
    if (tileWidth_ <= 0) return;
    // With 64 px tiles, an offset of -66 wraps to -2, which looks the same because the tiles are
    // equal.
    offset_ -= speed_ * dt;
    while (offset_ <= -tileWidth_) offset_ += tileWidth_;
    strip_->setPositionX(offset_);
}
