// Builders of Box2D bodies from pixel geometry. They work on one shared
// world and pixels-per-metre ratio set by `init` (the rigid-body scene sets
// them when it is built). Every body made here carries a `Box2dHelper::BodyData`
// record as its user data, pointing to the node that shows it (none at first);
// the scene that owns the world frees the records.
//
// Polygons and traced image outlines are cut into triangles by ear
// clipping; triangles with an edge shorter than 0.05 m are dropped so that
// Box2D never sees a degenerate polygon.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

class b2Body;
class b2RevoluteJoint;
class b2World;

namespace engine {
class Node;
}

class Box2dHelper {
public:
    /// User data of a body: the node placed and turned after each step.
    /// The record holds a reference on its node.
    struct BodyData {
        engine::Node* node = nullptr;
    };

    using Triangle = std::vector<engine::Vec2>;

    /// Shortest edge a triangle may have, in metres.
    static constexpr float MIN_EDGE = 0.05f;
    static constexpr float RESTITUTION = 0.3f;
    static constexpr float IMAGE_FRICTION = 0.5f;
    static constexpr float BOX_FRICTION = 0.5f;
    static constexpr float CIRCLE_RESTITUTION = 0.3f;

    /// Sets the shared world and ratio (pixels per metre).
    static void init(b2World* world, float ratio);
    static b2World* getWorld();
    static float getRatio();

    /// A static or dynamic box of the rectangle (pixels) at its centre.
    static b2Body* createRectangleBody(const engine::Rect& rect, bool dynamic, float density);
    /// A dynamic circle of `radius` pixels at the origin.
    static b2Body* createCircleBody(float radius, float density, float friction);
    /// A revolute joint at `anchor` (pixels); limits in degrees, switched on
    /// when either is not 0.
    static b2RevoluteJoint* createRevoluteJoint(b2Body* bodyA, b2Body* bodyB, const engine::Vec2& anchor,
                                                float lowerDegrees, float upperDegrees);
    /// `points` is x0, y0, x1, y1, ... in pixels (a simple polygon, either
    /// winding).
    static b2Body* createBodyFromPolygon(const std::vector<float>& points, bool dynamic, float density, float friction);
    /// The outline of the image's opaque pixels, thinned by `epsilon` pixels;
    /// null (logged) when the image cannot be read or has no opaque pixel.
    static b2Body* createBodyFromImage(const std::string& file, bool dynamic, float epsilon, float density);
    /// One fixture per triangle of at least three points (pixels).
    static b2Body* createBodyFromTriangles(std::vector<Triangle> triangles, bool dynamic, float density,
                                           float friction);
    /// Empties every triangle with two consecutive vertices closer than
    /// `MIN_EDGE` metres.
    static void validateTriangles(std::vector<Triangle>& triangles);
    /// Ear clipping of a simple polygon (pixels); empty for fewer than three
    /// points.
    static std::vector<Triangle> triangulate(const std::vector<engine::Vec2>& polygon);

    static engine::Vec2 calculateCentroid(const std::vector<engine::Vec2>& points);
    /// `points` is x0, y0, x1, y1, ...
    static engine::Vec2 calculateCentroid(const std::vector<float>& points);

    /// The record of a body made here, or null.
    static BodyData* getBodyData(b2Body* body);
    /// Makes `node` show the body (replacing any earlier node).
    static void setNode(b2Body* body, engine::Node* node);
    /// Frees the body's record (and its node reference); the body stays.
    static void freeBodyData(b2Body* body);

private:
    static b2Body* createBody(bool dynamic, const engine::Vec2& positionMetres);
};
