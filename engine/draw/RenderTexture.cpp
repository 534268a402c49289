/*
 * Records the nodes drawn in a pass as a list of commands and shows the resulting texture through
 * a sprite it owns. A pass runs from begin through visitSubtree to end, with drawing_ marking it
 * open and passCount_ rising as it closes. Each command holds one reference to its node, given
 * back when the list is dropped.
 */
#include "engine/draw/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/Sprite.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture(width, height);
    rt->init();
    rt->autorelease();
    return rt;
}

RenderTexture::RenderTexture(int width, int height) {
    texture_ = Texture2D::createRenderTarget(width, height);
    texture_->retain();
    sprite_ = Sprite::createWithTexture(texture_);
    sprite_->retain();
    sprite_->setFlippedY(true);
}

RenderTexture::~RenderTexture() {
    releaseCommands();
    safeRelease(sprite_);
    safeRelease(texture_);
}

// The list is swapped out first, so commands_ is already empty if releasing a node runs code that
// comes back to this object.
void RenderTexture::releaseCommands() {
    std::vector<DrawCommand> commands;
    commands.swap(commands_);
    for (DrawCommand& command : commands) command.node->release();
}

int RenderTexture::getPixelsWide() const { return texture_->getPixelsWide(); }

int RenderTexture::getPixelsHigh() const { return texture_->getPixelsHigh(); }

void RenderTexture::begin() {
    releaseCommands();
    cleared_ = false;
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Outside a pass the clear opens and closes its own, adding one to the pass count; inside one
    // it leaves the pass open.
    bool own = !drawing_;
    if (own) begin();
    // A clear wipes whatever this pass drew before it.
    releaseCommands();
    cleared_ = true;
    clearColor_ = Color4F(r, g, b, a);
    if (own) end();
}

void RenderTexture::visitSubtree(Node* node) {
    if (!node) return;
    if (!drawing_) {
        logOnce("RenderTexture: drawing outside begin/end is ignored");
        return;
    }
    node->visit(
        [this](Node* visited, const AffineTransform& world) {
            // One retain per command, so a node drawn twice is retained twice and later released
            // twice.
            visited->retain();
            commands_.push_back(DrawCommand{visited, world});
        },
        AffineTransform::identity());
}

void RenderTexture::end() {
    // An end without a begin must not count as a pass.
    if (!drawing_) return;
    drawing_ = false;
    ++passCount_;
}

void RenderTexture::visit(const Visitor& visitor, const AffineTransform& parentWorld) {
    if (!visible_) return;
    const AffineTransform world = parentWorld.concat(getNodeToParentTransform());
    size_t i = 0;
    // Stops at the first child with z of 0 or more, which relies on children being sorted by z.
    // Children at -1, 0 and 2 give: -1, this node, the sprite, 0, 2.
    for (; i < children_.size() && children_[i]->getLocalZOrder() < 0; ++i) children_[i]->visit(visitor, world);
    visitor(this, world);
    sprite_->visit(visitor, world);
    for (; i < children_.size(); ++i) children_[i]->visit(visitor, world);
}

}  // namespace engine
