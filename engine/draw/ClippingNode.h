// Shows its children only where the stencil node draws (or, inverted, only
// where it does not). With an alpha threshold below 1 only the stencil's
// pixels whose alpha exceeds the threshold count, so a picture's shape can
// serve as the mask.
//
// The stencil is not a child: it is positioned in the clipping node's space,
// joins and leaves the running scene with it, and is visited by the drawing
// backend through `visitStencil`. A non-inverted clipping node without a
// visible stencil shows nothing; an inverted one then shows everything.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    /// 0..1; 1 (the default) lets every drawn stencil pixel count.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    /// Whether the children are drawn at all (see the top of the file).
    bool isContentShown() const;
    /// Visits this node and, when shown, its children; the stencil is left
    /// to `visitStencil`.
    void visit(const Visitor& visitor, const AffineTransform& parentWorld) override;
    /// Visits the stencil's visible subtree in this node's world space.
    void visitStencil(const Visitor& visitor, const AffineTransform& world);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    const char* getDescription() const override { return "ClippingNode"; }

private:
    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine
