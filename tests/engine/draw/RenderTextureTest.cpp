/*
 * Checks what a RenderTexture records between begin and end, without drawing pixels. A pass turns
 * the visited subtree into a list of commands, each with a node and its transform, and holds the
 * nodes until another pass starts. The result is shown by a sprite that belongs to the texture
 * node. Visiting outside a pass records nothing and leaves a log line.
 */
#include "engine/draw/RenderTexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MediaTestFixture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

using namespace engine;

namespace {

class RenderTextureTest : public MediaTest {};

// Reduces the commands to their nodes, in the order they were recorded.
std::vector<Node*> nodesOf(const RenderTexture* rt) {
    std::vector<Node*> nodes;
    for (const auto& command : rt->getCommands()) nodes.push_back(command.node);
    return nodes;
}

TEST_F(RenderTextureTest, RecordsTheSubtreeVisitedBetweenBeginAndEnd) {
    RenderTexture* rt = RenderTexture::create(256, 256);
    Node* root = Node::create();
    root->setPosition(128, 128);
    Sprite* behind = Sprite::create("logo.png");
    Sprite* front = Sprite::create("panel.png");
    Sprite* hidden = Sprite::create("panel.png");
    front->setPosition(5, 6);
    hidden->setVisible(false);
    root->addChild(front, 1);
    root->addChild(behind, -1);
    root->addChild(hidden, 2);

    rt->beginWithClear(0, 0, 0, 0);
    EXPECT_TRUE(rt->isDrawing());
    rt->visitSubtree(root);
    rt->end();

    // The children were added out of order, but drawing goes by z: behind (-1) comes before its
    // parent, front (1) after it. The hidden sprite is left out.
    EXPECT_EQ(nodesOf(rt), (std::vector<Node*>{behind, root, front}));
    EXPECT_TRUE(rt->isCleared());
    EXPECT_EQ(rt->getClearColor(), Color4F(0, 0, 0, 0));
    EXPECT_EQ(rt->getPassCount(), 1u);
    // Positions count in the texture's pixels and the root's own position
    // applies: the 30 x 24 panel centred on (133, 134).
    EXPECT_EQ(rt->getCommands()[2].transform.apply(Vec2()), Vec2(118, 122));

    rt->visitSubtree(root);
    EXPECT_EQ(rt->getCommands().size(), 3u) << "drawing outside a pass is ignored";
    EXPECT_EQ(logCount("RenderTexture: drawing outside begin/end is ignored"), 1);
}

TEST_F(RenderTextureTest, HoldsRecordedNodesUntilTheNextPass) {
    RenderTexture* rt = RenderTexture::create(64, 64);
    Sprite* sprite = Sprite::create("logo.png");
    sprite->retain();
    // Counted after the test's own retain, so the checks below see only what the texture adds or
    // drops.
    unsigned before = sprite->getReferenceCount();
    rt->begin();
    rt->visitSubtree(sprite);
    rt->end();
    // The recorded command holds one reference, so a node can't vanish while the list still names
    // it.
    EXPECT_EQ(sprite->getReferenceCount(), before + 1);
    EXPECT_FALSE(rt->isCleared());
    rt->beginWithClear(0, 0, 0, 0.1f);
    // Starting a new pass drops the old commands and their references, even before anything new is
    // recorded.
    EXPECT_EQ(sprite->getReferenceCount(), before);
    rt->end();
    sprite->release();
}

TEST_F(RenderTextureTest, ShowsItsTextureThroughAFlippedSprite) {
    RenderTexture* rt = RenderTexture::create(256, 128);
    EXPECT_EQ(rt->getPixelsWide(), 256);
    EXPECT_EQ(rt->getPixelsHigh(), 128);
    // This sprite shows the texture, flipped in y and as large as the target. It is not added by
    // the test, yet the visit below reaches it right after the texture node.
    Sprite* sprite = rt->getSprite();
    EXPECT_EQ(sprite->getTexture(), rt->getTexture());
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getContentSize(), Size(256, 128));
    EXPECT_TRUE(rt->getTexture()->isRenderTarget());

    Scene* scene = Scene::create();
    scene->addChild(rt);
    std::vector<Node*> seen;
    scene->visit([&](Node* node, const AffineTransform&) { seen.push_back(node); }, AffineTransform::identity());
    EXPECT_EQ(seen, (std::vector<Node*>{scene, rt, sprite}));
}

}  // namespace
