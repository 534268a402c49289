/*
 * Checks when a node wrapped in a NodeRTT is drawn straight to the screen and when it goes through
 * a render texture first. The fixture puts a wrapped sprite on the running screen; the tests
 * change an opacity, step frames and look at whether container or picture is visible. The mode is
 * settled during a frame step, so an opacity change needs a step before the checks mean anything.
 */
#include "framework/ui/NodeRTT.h"

#include <gtest/gtest.h>

#include "engine/actions/ActionInterval.h"
#include "engine/draw/RenderTexture.h"
#include "engine/sprite/Sprite.h"
#include "tests/framework/ui/UiFixture.h"

namespace {

// A 256 x 256 wrapper around a sprite, in the running screen.
class NodeRTTTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        body = engine::Sprite::create();
        wrapper = NodeRTT::create(body, 256, 256);
        wrapper->setPosition(480, 270);
        screen->addChild(wrapper);
    }
    // Both helpers want the flag and the two visibilities to agree, so a half-switched wrapper
    // fails both, and the negation of one does not prove the other.
    bool drawsDirectly() const {
        return !wrapper->isRendering() && wrapper->getContainer()->isVisible() && !wrapper->getPicture()->isVisible();
    }
    bool drawsThroughTexture() const {
        return wrapper->isRendering() && !wrapper->getContainer()->isVisible() && wrapper->getPicture()->isVisible();
    }

    engine::Sprite* body = nullptr;
    NodeRTT* wrapper = nullptr;
};

TEST_F(NodeRTTTest, BuiltInRenderingModeAroundItsOrigin) {
    EXPECT_TRUE(drawsThroughTexture());
    // Half of 256 back from the origin; the body's +128 below cancels it, so the sprite sits on
    // the wrapper's origin.
    EXPECT_EQ(wrapper->getContainer()->getPosition(), engine::Vec2(-128, -128));
    EXPECT_EQ(body->getParent(), wrapper->getContainer());
    EXPECT_EQ(body->getPosition(), engine::Vec2(128, 128));
    EXPECT_TRUE(wrapper->getPicture()->isFlippedY());
    EXPECT_EQ(wrapper->getRenderTexture()->getPixelsWide(), 256);
    // Odd sizes are halved in whole numbers: 255 gives 127 and 101 gives 50.
    EXPECT_EQ(NodeRTT::create(engine::Sprite::create(), 255, 101)->getContainer()->getPosition(),
              engine::Vec2(-127, -50));
}

TEST_F(NodeRTTTest, PartlyTransparentDrawsThroughTheTexture) {
    driver.step(1, FRAME);
    EXPECT_TRUE(drawsDirectly()) << "opaque";
    const unsigned passes = wrapper->getRenderTexture()->getPassCount();

    wrapper->setOpacity(128);
    driver.step(1, FRAME);
    EXPECT_TRUE(drawsThroughTexture()) << "switched the same frame";
    engine::RenderTexture* texture = wrapper->getRenderTexture();
    EXPECT_EQ(texture->getPassCount(), passes + 1);
    EXPECT_TRUE(texture->isCleared());
    EXPECT_EQ(texture->getClearColor(), engine::Color4F(0, 0, 0, 0));
    ASSERT_FALSE(texture->getCommands().empty());
    EXPECT_EQ(texture->getCommands()[0].node, body);
    EXPECT_EQ(body->getDisplayedOpacity(), 255) << "drawn whole into the texture";
    EXPECT_EQ(wrapper->getPicture()->getDisplayedOpacity(), 128) << "the picture carries the fade";
    EXPECT_EQ(wrapper->getPicture()->getTexture(), texture->getTexture());

    driver.step(3, FRAME);
    EXPECT_EQ(texture->getPassCount(), passes + 4) << "redrawn every frame";

    // Zero goes back to direct drawing just as 255 does.
    wrapper->setOpacity(0);
    driver.step(1, FRAME);
    EXPECT_TRUE(drawsDirectly());
    EXPECT_EQ(texture->getPassCount(), passes + 4) << "nothing drawn the frame it switches back";
    EXPECT_EQ(body->getDisplayedOpacity(), 0) << "opacity reaches the subtree again";
}

TEST_F(NodeRTTTest, FadeInRunsThroughTheTextureUntilItEnds) {
    wrapper->setOpacity(100);
    wrapper->runAction(engine::FadeIn::create(1));
    // Half of the 60 frames the fade lasts; the 40 below bring it to 70, past the end.
    driver.step(30, FRAME);
    EXPECT_TRUE(drawsThroughTexture());
    driver.step(40, FRAME);
    EXPECT_EQ(wrapper->getOpacity(), 255);
    EXPECT_TRUE(drawsDirectly());
}

TEST_F(NodeRTTTest, AncestorOpacityCountsAndPauseReachesTheNode) {
    driver.step(1, FRAME);
    screen->getStage()->setCascadeOpacityEnabled(true);
    // The wrapper's own opacity stays 255; the 200 reaches it through the cascade switched on
    // above.
    screen->getStage()->setOpacity(200);
    driver.step(1, FRAME);
    EXPECT_TRUE(drawsThroughTexture());

    wrapper->pause();
    EXPECT_TRUE(body->isPaused());
    wrapper->resume();
    EXPECT_FALSE(body->isPaused());

    // Keeps the wrapper alive once its parent lets go of it; the release at the end balances this.
    wrapper->retain();
    wrapper->removeFromParentAndCleanup(false);
    const unsigned passes = wrapper->getRenderTexture()->getPassCount();
    driver.step(2, FRAME);
    EXPECT_EQ(wrapper->getRenderTexture()->getPassCount(), passes) << "no frame step outside the scene";
    wrapper->release();
}

}  // namespace
