/*
 * Builds autoreleased rectangle clipping nodes, so a caller that wants to keep one must retain it
 * or add it to a parent.
 */
#include "engine/draw/ClippingRectangleNode.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create() { return create(Rect()); }

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    auto* node = new ClippingRectangleNode();
    node->init();
    node->setClippingRegion(clippingRegion);
    node->autorelease();
    return node;
}

}  // namespace engine
