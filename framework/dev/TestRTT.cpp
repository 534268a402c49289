/*
 * Shows an animated skeleton through a fader node, which is what gets the opacity and the fade
 * action. The snapshot in drawT is separate and made on demand from the same skeleton.
 */
#include "framework/dev/TestRTT.h"

#include "engine/actions/ActionInterval.h"
#include "engine/draw/RenderTexture.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "framework/ui/NodeRTT.h"

TestRTT::TestRTT() {
    addBackground(engine::Sprite::create("images/bg.png"), true, true);
    skeleton_ = spine::SkeletonAnimation::createWithJsonFile("anim/hero.json", "anim/hero.atlas", 1);
    skeleton_->update(0);
    skeleton_->setAnimation(0, "run", true);
    skeleton_->setTimeScale(RUN_TIME_SCALE);
    fader_ = NodeRTT::create(skeleton_, SIZE, SIZE);
    addChild(fader_);
    centerActorXY(fader_);
    // Set before the fade is run, since this is the opacity it rises from.
    fader_->setOpacity(START_OPACITY);
    fader_->runAction(engine::FadeIn::create(FADE_TIME));
}

engine::Sprite* TestRTT::drawT() {
    engine::RenderTexture* texture = engine::RenderTexture::create(SIZE, SIZE);
    engine::Sprite* first = engine::Sprite::create("images/img1.png");
    // The middle of the 256 px texture; the second image sits 10 px right of it and 30 px higher.
    first->setPosition(128, 128);
    engine::Sprite* second = engine::Sprite::create("images/img2.png");
    second->setPosition(138, 158);
    texture->beginWithClear(0, 0, 0, 0.1f);
    // Visiting draws the nodes without making them children of the texture. The order sets the
    // layering, with the second image on top.
    texture->visitSubtree(skeleton_);
    texture->visitSubtree(first);
    texture->visitSubtree(second);
    texture->end();

    engine::Sprite* shot = engine::Sprite::createWithTexture(texture->getTexture());
    centerActorXY(shot);
    shot->setScaleY(-1);
    addChild(shot);
    return shot;
}
