// A layer that shows the shapes of a Box2D world for debugging. Each time
// the layer is drawn it captures the transform it is drawn with and turns
// the world's debug data (metres) into primitives of its draw node (pixels).
#pragma once

#include <memory>

#include "engine/scene/Scene.h"

class b2World;

namespace engine {
class DrawNode;
}

class B2DebugDrawLayer : public engine::Layer {
public:
    /// `ratio` is pixels per metre; `mode` 1 to 9 picks a preset of debug
    /// flags, any other value draws shapes and joints. Null when the layer
    /// cannot be set up.
    static B2DebugDrawLayer* create(b2World* world, float ratio, int mode);
    ~B2DebugDrawLayer() override;

    /// The Box2D debug flags of a mode.
    static unsigned flagsForMode(int mode);

    void visit(const Visitor& visitor, const engine::AffineTransform& parentWorld) override;

    engine::DrawNode* getDrawNode() const { return drawNode_; }
    const engine::AffineTransform& getCapturedTransform() const { return captured_; }
    const char* getDescription() const override { return "B2DebugDrawLayer"; }

private:
    class Drawer;

    B2DebugDrawLayer(b2World* world, float ratio, int mode);

    b2World* world_;
    float ratio_;
    std::unique_ptr<Drawer> drawer_;
    engine::DrawNode* drawNode_ = nullptr;
    engine::AffineTransform captured_;
};
