/*
 * Turns a node into a window-space rectangle and tests points against it, so contains() accepts
 * exactly the area that hitRect() reports.
 */
#include "framework/ui/TouchArea.h"

#include "engine/scene/Node.h"

engine::Rect TouchArea::hitRect(const engine::Node* node) {
    engine::Rect rect = node->getBoundingBox();
    const engine::Size& size = node->getContentSize();
    rect.origin = rect.origin - engine::Vec2(size.width / 2, size.height / 2);
    // The walk starts at the parent because the bounding box already includes the node's own
    // position.
    for (const engine::Node* p = node->getParent(); p; p = p->getParent()) rect.origin = rect.origin + p->getPosition();
    return rect;
}

bool TouchArea::contains(const engine::Node* node, const engine::Vec2& point) {
    const engine::Rect rect = hitRect(node);
    return point.x >= rect.getMinX() && point.x <= rect.getMaxX() && point.y >= rect.getMinY() &&
           point.y <= rect.getMaxY();
}
