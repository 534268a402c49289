// A node of simple shapes in its own space, kept as a list of primitives in
// the order they were drawn; the drawing backend strokes and fills them.
// `clear` empties the list.
#pragma once

#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    enum class Kind { DOT, LINE, SEGMENT, RECT, SOLID_RECT, CIRCLE, POLYGON, SOLID_POLYGON, POLY };

    struct Primitive {
        Kind kind = Kind::DOT;
        /// The corners, ends or centre, in the node's space.
        std::vector<Vec2> points;
        /// Dot and circle radius; half the thickness of a segment.
        float radius = 0;
        /// Line thickness of outlines and lines (points).
        float lineWidth = 1;
        Color4F fillColor{0, 0, 0, 0};
        Color4F lineColor{0, 0, 0, 0};
        /// Circle: the start angle (radians), the number of segments, a line
        /// to the centre. Poly: whether the outline closes.
        float angle = 0;
        unsigned segments = 0;
        bool flag = false;
    };

    static DrawNode* create(float defaultLineWidth = 1);

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    /// A line of the current line width.
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// A thick line with round ends, `radius` points on each side.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /// Outline of the axis-aligned rectangle between two corners.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// Outline of a circle of `segments` sides starting at `angle` radians,
    /// with a line to the centre when asked.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    /// A filled polygon with an outline of `borderWidth` (0: none).
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, unsigned int count, const Color4F& color);
    /// An outline through the points, closed when asked.
    void drawPoly(const Vec2* vertices, unsigned int count, bool closePolygon, const Color4F& color);
    void clear();

    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }
    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    const std::vector<Primitive>& getPrimitives() const { return primitives_; }

    const char* getDescription() const override { return "DrawNode"; }

private:
    explicit DrawNode(float lineWidth) : lineWidth_(lineWidth) {}
    Primitive& add(Kind kind);

    float lineWidth_;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<Primitive> primitives_;
};

}  // namespace engine
