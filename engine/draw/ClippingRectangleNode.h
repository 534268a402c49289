// Shows its children only inside a rectangle of its own space, while
// clipping is enabled. Headless, the visit still walks every child; the
// drawing backend applies the region (`getClippingRegion` through the node's
// world transform; rotation is not supported, as with a scissor box).
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    void setClippingRegion(const Rect& region) { clippingRegion_ = region; }
    const Rect& getClippingRegion() const { return clippingRegion_; }
    void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }

    /// The region in world space for the given world transform of this node.
    Rect getWorldClippingRegion(const AffineTransform& world) const { return world.applyToRect(clippingRegion_); }

    const char* getDescription() const override { return "ClippingRectangleNode"; }

private:
    Rect clippingRegion_;
    bool clippingEnabled_ = true;
};

}  // namespace engine
