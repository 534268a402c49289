/*
 * Forwards the scene's enter, exit and cleanup calls by hand to a retained stencil, since the base
 * class only reaches children. Entering runs the node first and then the stencil; leaving runs the
 * stencil first. Swapping stencils replays these calls so that the new one matches the node's
 * running state.
 */
#include "engine/draw/ClippingNode.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->init();
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() {
    if (stencil_) {
        if (stencil_->isRunning()) {
            stencil_->onExitTransitionDidStart();
            stencil_->onExit();
        }
        stencil_->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // Retained before the old stencil is released, because the old one may hold the last reference
    // to the new one, for example as its parent.
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning()) {
            stencil_->onExitTransitionDidStart();
            stencil_->onExit();
        }
        stencil_->release();
    }
    stencil_ = stencil;
    if (stencil_ && running_ && !stencil_->isRunning()) {
        // The node entered earlier and will not forward these calls again, so both are made here
        // at once.
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

bool ClippingNode::isContentShown() const {
    bool stencilShown = stencil_ && stencil_->isVisible();
    return stencilShown || inverted_;
}

void ClippingNode::visit(const Visitor& visitor, const AffineTransform& parentWorld) {
    if (!visible_) return;
    if (isContentShown()) {
        Node::visit(visitor, parentWorld);
        return;
    }
    // With the content hidden the visitor still gets this node, but none of its children.
    visitor(this, parentWorld.concat(getNodeToParentTransform()));
}

void ClippingNode::visitStencil(const Visitor& visitor, const AffineTransform& world) {
    if (stencil_) stencil_->visit(visitor, world);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (stencil_) stencil_->cleanup();
}

}  // namespace engine
