/*
 * Builds a gauge whose two bars lie on each other inside a clipping mask; `setData` picks the
 * visible one and scales both.
 */
#include "Classes/ui/GunIndicator.h"

#include "Classes/app/Picture.h"
#include "Classes/ui/HudPicture.h"
#include "engine/draw/ClippingNode.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float BOX_W = 64;
constexpr float BOX_H = 60;
constexpr float MASK_THRESHOLD = 0.5f;
}  // namespace

GunIndicator* GunIndicator::create() {
    auto* gauge = new GunIndicator();
    gauge->init();
    gauge->autorelease();
    engine::Sprite* frame = Picture::frame("gun_indicator.png", engine::Size(BOX_W, BOX_H));
    gauge->addChild(frame);
    gauge->setContentSize(frame->getContentSize());
    // The mask picture serves as a stencil: the bars show only where its alpha is above the
    // threshold of 0.5.
    engine::ClippingNode* clip =
        engine::ClippingNode::create(Picture::frame("gun_indicator_mask.png", engine::Size(BAR_W, BAR_H)));
    clip->setAlphaThreshold(MASK_THRESHOLD);
    clip->setPosition(CLIP_X, CLIP_Y);
    gauge->addChild(clip);
    auto makeBar = [clip](const char* name) {
        engine::Scale9Sprite* bar = HudPicture::frame9(name, engine::Rect(2, 2, 2, 6), engine::Size(BAR_W, BAR_H));
        // Anchored at the left edge, so scaling shortens a bar from the right. At 0.5 it runs from
        // -27 to 0.
        bar->setAnchorPoint(engine::Vec2(0, 0.5f));
        bar->setPositionX(-BAR_W / 2);
        clip->addChild(bar);
        return bar;
    };
    gauge->water_ = makeBar("gun_indicator_water.png");
    gauge->lava_ = makeBar("gun_indicator_lava.png");
    return gauge;
}

void GunIndicator::setData(float value, int kind) {
    if (kind == 0 || kind == 1) {
        water_->setVisible(kind == 0);
        lava_->setVisible(kind == 1);
    }
    // Both bars are scaled, hidden or not, so they stay at the same fill when the liquid changes.
    water_->setScaleX(value);
    lava_->setScaleX(value);
}
