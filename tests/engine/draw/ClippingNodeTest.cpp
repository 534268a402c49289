/*
 * Checks which nodes a clip offers for drawing, without drawing pixels. Content is reached by
 * visit() and the stencil by visitStencil(), so the tests collect nodes and transforms from both
 * walks. The stencil has no parent, yet it starts and stops running together with its clip. The
 * last test covers the rectangle clip, which keeps a region in its own space and converts it to
 * world space on request.
 */
#include "engine/draw/ClippingNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/ClippingRectangleNode.h"
#include "engine/render/MediaTestFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

using namespace engine;

namespace {

class ClippingNodeTest : public MediaTest {};

// Lists the visited nodes in drawing order. The transforms are ignored, so the identity will do as
// a start.
std::vector<Node*> visitAll(Node* root) {
    std::vector<Node*> seen;
    root->visit([&](Node* node, const AffineTransform&) { seen.push_back(node); }, AffineTransform::identity());
    return seen;
}

TEST_F(ClippingNodeTest, ChildrenShowWhenTheStencilDrawsOrTheClipIsInverted) {
    struct Row {
        bool stencil;
        bool stencilVisible;
        bool inverted;
        bool shown;
    };
    // Content is shown when the clip is inverted or when it has a stencil that is visible. A
    // hidden stencil counts the same as none: both hide the content normally and show it when
    // inverted.
    const Row rows[] = {
        {true, true, false, true}, {true, true, true, true},     {true, false, false, false},
        {true, false, true, true}, {false, false, false, false}, {false, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.stencil << row.stencilVisible << row.inverted);
        Sprite* stencil = Sprite::create("panel.png");
        stencil->setVisible(row.stencilVisible);
        ClippingNode* clip = ClippingNode::create(row.stencil ? stencil : nullptr);
        clip->setInverted(row.inverted);
        Sprite* content = Sprite::create("logo.png");
        clip->addChild(content);
        EXPECT_EQ(clip->isContentShown(), row.shown);
        // The clip itself is visited in both cases; only its children drop out.
        std::vector<Node*> expected = row.shown ? std::vector<Node*>{clip, content} : std::vector<Node*>{clip};
        EXPECT_EQ(visitAll(clip), expected) << "the stencil is never part of the content";
    }
}

TEST_F(ClippingNodeTest, TheStencilIsVisitedApartInTheClipsSpace) {
    Sprite* mask = Sprite::create("panel.png");
    // With the anchor in the corner, the mask's local origin falls on the clip's origin, so the
    // point recorded below equals the clip's position. A centred anchor would shift it by half the
    // panel's size.
    mask->setAnchorPoint(Vec2(0, 0));
    ClippingNode* clip = ClippingNode::create(mask);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(4.3f, 17.3f);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
    EXPECT_EQ(mask->getParent(), nullptr);

    std::vector<Vec2> origins;
    // The mask has no parent to take a position from, so the clip's transform has to be handed to
    // visitStencil().
    AffineTransform world = clip->getNodeToParentTransform();
    clip->visitStencil([&](Node*, const AffineTransform& t) { origins.push_back(t.apply(Vec2())); }, world);
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_FLOAT_EQ(origins[0].x, 4.3f);
    EXPECT_FLOAT_EQ(origins[0].y, 17.3f);
}

TEST_F(ClippingNodeTest, TheStencilJoinsAndLeavesTheSceneWithTheClip) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Sprite* first = Sprite::create("panel.png");
    ClippingNode* clip = ClippingNode::create(first);
    EXPECT_FALSE(first->isRunning());
    scene->addChild(clip);
    EXPECT_TRUE(first->isRunning());

    Sprite* second = Sprite::create("logo.png");
    clip->setStencil(second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    // Removing the clip can destroy it and let go of its stencil. This reference keeps the stencil
    // alive for the check that follows.
    second->retain();
    clip->removeFromParent();
    EXPECT_FALSE(second->isRunning());
    second->release();
}

TEST_F(ClippingNodeTest, RectangleClipKeepsItsRegion) {
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(-32, 0, 64, 260));
    EXPECT_TRUE(clip->isClippingEnabled());
    EXPECT_EQ(clip->getClippingRegion(), Rect(-32, 0, 64, 260));
    clip->setClippingEnabled(false);
    EXPECT_FALSE(clip->isClippingEnabled());
    clip->setPosition(100, 10);
    // The node's position moves the region: -32 + 100 = 68 and 0 + 10 = 10, with the size
    // unchanged. The region is still answered while clipping is switched off.
    EXPECT_EQ(clip->getWorldClippingRegion(clip->getNodeToWorldTransform()), Rect(68, 10, 64, 260));
    Node* child = Node::create();
    clip->addChild(child);
    EXPECT_EQ(visitAll(clip), (std::vector<Node*>{clip, child}));
}

}  // namespace
