/*
 * Turns each draw call into a stored primitive and paints nothing itself. The draw methods go
 * through add, which appends an entry with the current line width, and then fill in the fields
 * their kind needs. Fields left alone keep their defaults, so an unused colour stays fully
 * transparent. Entries pile up until clear, so a shape redrawn every frame needs a clear first.
 */
#include "engine/draw/DrawNode.h"

namespace engine {

DrawNode* DrawNode::create(float defaultLineWidth) {
    auto* node = new DrawNode(defaultLineWidth);
    node->init();
    node->autorelease();
    return node;
}

// The returned reference points into the vector and holds only until the next add, which may move
// the storage. The line width is copied now, so a later setLineWidth changes new primitives only.
DrawNode::Primitive& DrawNode::add(Kind kind) {
    primitives_.emplace_back();
    Primitive& p = primitives_.back();
    p.kind = kind;
    p.lineWidth = lineWidth_;
    return p;
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    Primitive& p = add(Kind::DOT);
    p.points = {position};
    p.radius = radius;
    p.fillColor = color;
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Primitive& p = add(Kind::LINE);
    p.points = {origin, destination};
    p.lineColor = color;
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Primitive& p = add(Kind::SEGMENT);
    p.points = {from, to};
    p.radius = radius;
    p.fillColor = color;
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Primitive& p = add(Kind::RECT);
    // Corners run around the rectangle: (1,2) and (5,6) give (1,2), (5,2), (5,6), (1,6). Joining
    // them in order never crosses the middle.
    p.points = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    p.lineColor = color;
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Primitive& p = add(Kind::SOLID_RECT);
    p.points = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    p.fillColor = color;
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          const Color4F& color) {
    Primitive& p = add(Kind::CIRCLE);
    // Only the centre is stored; the rim is left to be worked out from radius, angle and segments.
    p.points = {center};
    p.radius = radius;
    p.angle = angle;
    p.segments = segments;
    p.flag = drawLineToCenter;
    p.lineColor = color;
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // The count is signed here, so a negative one is turned away before it becomes a bad pointer
    // range.
    if (!vertices || count <= 0) return;
    Primitive& p = add(Kind::POLYGON);
    p.points.assign(vertices, vertices + count);
    p.fillColor = fillColor;
    // Replaces the node's line width that add filled in.
    p.lineWidth = borderWidth;
    p.lineColor = borderColor;
}

void DrawNode::drawSolidPoly(const Vec2* vertices, unsigned int count, const Color4F& color) {
    if (!vertices || count == 0) return;
    Primitive& p = add(Kind::SOLID_POLYGON);
    p.points.assign(vertices, vertices + count);
    p.fillColor = color;
}

void DrawNode::drawPoly(const Vec2* vertices, unsigned int count, bool closePolygon, const Color4F& color) {
    if (!vertices || count == 0) return;
    Primitive& p = add(Kind::POLY);
    // The points are copied, so the caller's array may go away after the call.
    p.points.assign(vertices, vertices + count);
    p.flag = closePolygon;
    p.lineColor = color;
}

void DrawNode::clear() { primitives_.clear(); }

}  // namespace engine
