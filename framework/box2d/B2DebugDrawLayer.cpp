/*
 * Draws a Box2D world as coloured primitives in a draw node that is a child of the layer. On each
 * visible visit the layer lends its Drawer to the world, DebugDraw calls back into it for the
 * kinds of data selected by the flags, and the base visit follows. The Drawer scales positions and
 * lengths from metres to pixels by the ratio given at creation. The world is borrowed, so it must
 * outlive the visits of the layer.
 */
#include "framework/box2d/B2DebugDrawLayer.h"

#include <box2d/box2d.h>

#include <vector>

#include "engine/draw/DrawNode.h"

namespace {

engine::Color4F toColor(const b2Color& c, float alpha) { return engine::Color4F(c.r, c.g, c.b, alpha); }

constexpr float OUTLINE_ALPHA = 1.0f;
constexpr float FILL_ALPHA = 0.5f;
constexpr unsigned CIRCLE_SEGMENTS = 16;
// Scaled by the ratio like other lengths: at 32 pixels per metre an axis is 12.8 pixels long.
constexpr float TRANSFORM_AXIS = 0.4f;  // metres

}  // namespace

// Receives Box2D's drawing callbacks. It keeps a plain pointer to the draw node and does not own
// it.
class B2DebugDrawLayer::Drawer : public b2Draw {
public:
    Drawer(engine::DrawNode* node, float ratio) : node_(node), ratio_(ratio) {}

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override {
        const std::vector<engine::Vec2> points = toPixels(vertices, count);
        node_->drawPoly(points.data(), static_cast<unsigned>(points.size()), true, toColor(color, OUTLINE_ALPHA));
    }
    // The half transparent fill keeps overlapping shapes visible, while the opaque outline marks
    // the exact edge.
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override {
        const std::vector<engine::Vec2> points = toPixels(vertices, count);
        node_->drawPolygon(points.data(), static_cast<int>(points.size()), toColor(color, FILL_ALPHA), 1,
                           toColor(color, OUTLINE_ALPHA));
    }
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override {
        node_->drawCircle(toPixel(center), radius * ratio_, 0, CIRCLE_SEGMENTS, false, toColor(color, OUTLINE_ALPHA));
    }
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override {
        node_->drawCircle(toPixel(center), radius * ratio_, 0, CIRCLE_SEGMENTS, false, toColor(color, OUTLINE_ALPHA));
        // The line from the centre to the rim follows the body's axis, which makes the rotation of
        // a circle visible.
        node_->drawLine(toPixel(center), toPixel(center + radius * axis), toColor(color, OUTLINE_ALPHA));
    }
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override {
        node_->drawLine(toPixel(p1), toPixel(p2), toColor(color, OUTLINE_ALPHA));
    }
    void DrawTransform(const b2Transform& xf) override {
        node_->drawLine(toPixel(xf.p), toPixel(xf.p + TRANSFORM_AXIS * xf.q.GetXAxis()), engine::Color4F::RED);
        node_->drawLine(toPixel(xf.p), toPixel(xf.p + TRANSFORM_AXIS * xf.q.GetYAxis()), engine::Color4F::GREEN);
    }
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override {
        // The size is not multiplied by the ratio, so dots look the same at any scale; it is
        // halved because the node is given a radius.
        node_->drawDot(toPixel(p), size / 2, toColor(color, OUTLINE_ALPHA));
    }

private:
    engine::Vec2 toPixel(const b2Vec2& v) const { return engine::Vec2(v.x * ratio_, v.y * ratio_); }
    std::vector<engine::Vec2> toPixels(const b2Vec2* vertices, int32 count) const {
        std::vector<engine::Vec2> points;
        for (int32 i = 0; i < count; ++i) points.push_back(toPixel(vertices[i]));
        return points;
    }

    engine::DrawNode* node_;
    float ratio_;
};

B2DebugDrawLayer* B2DebugDrawLayer::create(b2World* world, float ratio, int mode) {
    // visit uses the world without a check, so a null one is refused here.
    if (!world) return nullptr;
    auto* layer = new B2DebugDrawLayer(world, ratio, mode);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The draw node has to exist before the Drawer, which stores its pointer.
B2DebugDrawLayer::B2DebugDrawLayer(b2World* world, float ratio, int mode) : world_(world), ratio_(ratio) {
    drawNode_ = engine::DrawNode::create();
    addChild(drawNode_);
    drawer_ = std::make_unique<Drawer>(drawNode_, ratio_);
    drawer_->SetFlags(flagsForMode(mode));
}

// Defined here because unique_ptr needs the complete Drawer type to delete it; the header only
// declares that class.
B2DebugDrawLayer::~B2DebugDrawLayer() = default;

// Modes are presets, not bit masks: mode 3 shows bounding boxes alone, and mode 0 falls to the
// default of shapes and joints.
unsigned B2DebugDrawLayer::flagsForMode(int mode) {
    constexpr unsigned shape = b2Draw::e_shapeBit, joint = b2Draw::e_jointBit, aabb = b2Draw::e_aabbBit,
                       pair = b2Draw::e_pairBit, mass = b2Draw::e_centerOfMassBit;
    switch (mode) {
        case 1:
            return shape;
        case 2:
            return joint;
        case 3:
            return aabb;
        case 4:
            return pair;
        case 5:
            return mass;
        case 6:
            return shape | aabb;
        case 7:
            return shape | mass;
        case 8:
            return shape | joint | mass;
        case 9:
            return shape | joint | aabb | pair | mass;
        default:
            return shape | joint;
    }
}

void B2DebugDrawLayer::visit(const Visitor& visitor, const engine::AffineTransform& parentWorld) {
    if (!isVisible()) return;
    // A hidden layer returns before this line and keeps the transform of its last visible visit.
    captured_ = parentWorld.concat(getNodeToParentTransform());
    // Without this the primitives of earlier frames would pile up in the node.
    drawNode_->clear();
    // The world may be drawn by more than one layer; each brings its drawer.
    world_->SetDebugDraw(drawer_.get());
    world_->DebugDraw();
    // Leaves the world without a pointer to this Drawer, which dies with the layer.
    world_->SetDebugDraw(nullptr);
    engine::Layer::visit(visitor, parentWorld);
}
