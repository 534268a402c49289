/*
 * Holds the wrapped node in a container and, beside it, a sprite of the render texture, and shows
 * one of the two. update compares the displayed opacity with rendering_ each frame, switches
 * through setRendering when they disagree, and redraws the texture while the fade lasts.
 */
#include "framework/ui/NodeRTT.h"

#include "engine/draw/RenderTexture.h"
#include "engine/sprite/Sprite.h"

NodeRTT* NodeRTT::create(engine::Node* node, int width, int height) {
    if (!node) return nullptr;
    auto* wrapper = new NodeRTT(node, width, height);
    wrapper->autorelease();
    return wrapper;
}

NodeRTT::NodeRTT(engine::Node* node, int width, int height) : width_(width), height_(height), node_(node) {
    init();
    renderTexture_ = engine::RenderTexture::create(width, height);
    renderTexture_->retain();

    container_ = engine::Node::create();
    // The two offsets cancel on screen, for a width of 101 as -50 + 50 = 0, while the node's own
    // position puts it at the middle of the texture.
    container_->setPosition(static_cast<float>(-(width / 2)), static_cast<float>(-(height / 2)));
    addChild(container_);
    node_->setPosition(static_cast<float>(width / 2), static_cast<float>(height / 2));
    container_->addChild(node_);

    picture_ = engine::Sprite::createWithTexture(renderTexture_->getTexture());
    // The texture keeps its rows bottom-up.
    picture_->setFlippedY(true);
    addChild(picture_);

    setCascadeOpacityEnabled(true);
    container_->setCascadeOpacityEnabled(false);
    // Matches the initial rendering_ of true; the first step at full opacity then switches to
    // direct drawing.
    container_->setVisible(false);
    picture_->setVisible(true);
}

NodeRTT::~NodeRTT() { engine::safeRelease(renderTexture_); }

void NodeRTT::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void NodeRTT::onExit() {
    unscheduleUpdate();
    engine::Node::onExit();
}

void NodeRTT::pause() {
    engine::Node::pause();
    node_->pause();
}

void NodeRTT::resume() {
    engine::Node::resume();
    node_->resume();
}

void NodeRTT::setRendering(bool rendering) {
    rendering_ = rendering;
    // Drawn into the texture at full opacity; the picture carries the fade.
    container_->setCascadeOpacityEnabled(!rendering);
    picture_->setVisible(rendering);
    container_->setVisible(!rendering);
}

void NodeRTT::update(float) {
    const uint8_t opacity = getDisplayedOpacity();
    const bool partial = opacity > 0 && opacity < 255;
    // Falls through to the drawing below, so the texture is filled in the same step that reveals
    // the picture.
    if (partial && !rendering_) setRendering(true);
    if (!partial && rendering_) {
        setRendering(false);
        return;
    }
    if (!rendering_) return;
    renderTexture_->beginWithClear(0, 0, 0, 0);
    // Visits the node itself, not the container, which is hidden in this mode.
    renderTexture_->visitSubtree(node_);
    renderTexture_->end();
    picture_->setTexture(renderTexture_->getTexture());
}
