/*
 * Builds Box2D bodies from pixel measurements, using one world and one pixels-per-metre ratio that
 * init sets for every function here. Polygons and traced PNG outlines take the same path: they are
 * cut into triangles, triangles with very short edges are emptied, and the rest become fixtures of
 * a single body. Bodies made here carry a heap-allocated BodyData in their user data, which can
 * hold a retained node. That data has to be released through freeBodyData before the body is
 * destroyed, since Box2D does not free it.
 */
#include "framework/box2d/Box2dHelper.h"

#include <png.h>

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "framework/ai/DouglasPeucker.h"

namespace {

b2World* sharedWorld = nullptr;
float sharedRatio = 1;

// Largest image side traced; a bigger picture is refused so that a hostile
// file cannot make the tracer allocate without bound.
constexpr int MAX_IMAGE_SIDE = 2048;
// Opaque means an alpha above this.
constexpr unsigned char ALPHA_THRESHOLD = 0;

// Twice the signed area of triangle o, a, b: positive when the path turns left with y up. For
// (0,0), (1,0), (0,1) it is 1; a straight line gives 0.
float cross(const engine::Vec2& o, const engine::Vec2& a, const engine::Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, with the last point joined to the first. Positive means counter-clockwise with y
// up, which triangulate relies on.
float signedArea(const std::vector<engine::Vec2>& polygon) {
    float area = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        const engine::Vec2& a = polygon[i];
        const engine::Vec2& b = polygon[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a vertex that merely
// touches a candidate ear also blocks it.
bool insideTriangle(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

struct Alpha {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    bool solid(int x, int y) const {
        // Outside the image counts as empty, so a shape that touches the border still gets a
        // closed outline, and the tracer can probe corners at -1 or at the full width.
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        // Four bytes per pixel with alpha last: in an image 10 wide, pixel (3, 2) has its alpha at
        // (20 + 3) * 4 + 3 = 95.
        return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] > ALPHA_THRESHOLD;
    }
};

bool readImage(const std::string& file, Alpha& out) {
    const std::vector<unsigned char> data = engine::FileUtils::getInstance()->getDataFromFile(file);
    if (data.empty()) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return false;
    // Checked from the header before any pixel buffer exists; the largest accepted picture needs
    // 2048 * 2048 * 4 bytes, 16 MiB. The early exit has to free what the begin call allocated.
    if (image.width == 0 || image.height == 0 || image.width > MAX_IMAGE_SIDE || image.height > MAX_IMAGE_SIDE) {
        png_image_free(&image);
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which is the layout that solid() indexes.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// Marching squares around the first opaque pixel in reading order. Corners
// are pixel corners in image coordinates (y down); a point is kept where the
// walk turns.
std::vector<engine::Vec2> traceOutline(const Alpha& image) {
    int startX = -1, startY = -1;
    // The inner break leaves just the row, so the outer condition on startX ends the search.
    for (int y = 0; y < image.height && startX < 0; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.solid(x, y)) {
                startX = x;
                startY = y;
                break;
            }
        }
    }
    std::vector<engine::Vec2> outline;
    if (startX < 0) return outline;

    enum Step { NONE, UP, DOWN, LEFT, RIGHT };
    Step previous = NONE;
    int x = startX, y = startY;
    // Four times the number of pixel corners, an upper bound that ends the walk even if it does
    // not come back to the start.
    const size_t limit = static_cast<size_t>(image.width + 1) * (image.height + 1) * 4;
    for (size_t guard = 0; guard < limit; ++guard) {
        // The four pixels around the corner form a number: upper left 1, upper right 2, lower left
        // 4, lower right 8. The walk keeps opaque pixels on its left. A single pixel gives states
        // 8, 2, 1, 4, so the steps are down, right, up, left, and the outline has four points.
        const int state = (image.solid(x - 1, y - 1) ? 1 : 0) | (image.solid(x, y - 1) ? 2 : 0) |
                          (image.solid(x - 1, y) ? 4 : 0) | (image.solid(x, y) ? 8 : 0);
        Step next = NONE;
        switch (state) {
            case 1:
            case 5:
            case 13:
                next = UP;
                break;
            case 2:
            case 3:
            case 7:
                next = RIGHT;
                break;
            case 4:
            case 12:
            case 14:
                next = LEFT;
                break;
            case 8:
            case 10:
            case 11:
                next = DOWN;
                break;
            case 6:
                // Two opaque pixels touch at this corner diagonally, so the state alone does not
                // decide the turn. The previous step does: the walk stays with the pixel it was
                // following, and pixels joined just by a corner count as separate shapes. State 9
                // works the same way.
                next = previous == UP ? LEFT : RIGHT;
                break;
            case 9:
                next = previous == RIGHT ? UP : DOWN;
                break;
            default:
                // States 0 and 15 have no border running through the corner, so there is nothing
                // to follow.
                return outline;
        }
        // A straight run of 100 pixels adds one point. With previous at NONE the start corner is
        // kept as the first point.
        if (next != previous) outline.emplace_back(static_cast<float>(x), static_cast<float>(y));
        previous = next;
        if (next == UP) --y;
        if (next == DOWN) ++y;
        if (next == LEFT) --x;
        if (next == RIGHT) ++x;
        // The start is not added again, so the outline is closed implicitly from its last point to
        // its first.
        if (x == startX && y == startY) break;
    }
    return outline;
}

// Thins a closed outline: split at the point farthest from the first and
// thin both open halves.
std::vector<engine::Vec2> thinClosed(const std::vector<engine::Vec2>& outline, float epsilon) {
    // A triangle or smaller cannot lose a point and stay a shape; an epsilon of 0 or less turns
    // thinning off.
    if (outline.size() < 4 || epsilon <= 0) return outline;
    size_t far = 0;
    float best = -1;
    for (size_t i = 1; i < outline.size(); ++i) {
        const float d = (outline[i] - outline[0]).lengthSquared();
        if (d > best) {
            best = d;
            far = i;
        }
    }
    // Thinning works on open lines and measures from the line between the two ends, which for a
    // closed ring would be one and the same point. The halves share the far point: a square with
    // points 0 to 3 splits at 2 into 0, 1, 2 and 2, 3, 0.
    std::vector<engine::Vec2> first(outline.begin(), outline.begin() + static_cast<long>(far) + 1);
    std::vector<engine::Vec2> second(outline.begin() + static_cast<long>(far), outline.end());
    second.push_back(outline[0]);
    DouglasPeucker thinner;
    std::vector<engine::Vec2> out;
    thinner.simplify(first, epsilon, &out);
    thinner.simplify(second, epsilon, &out);
    return out;
}

}  // namespace

void Box2dHelper::init(b2World* world, float ratio) {
    sharedWorld = world;
    // The ratio is a divisor throughout, so zero, negative and NaN values fall back to 1.
    sharedRatio = ratio > 0 ? ratio : 1;
}

b2World* Box2dHelper::getWorld() { return sharedWorld; }

float Box2dHelper::getRatio() { return sharedRatio; }

b2Body* Box2dHelper::createBody(bool dynamic, const engine::Vec2& positionMetres) {
    // The creators below test for this null and pass it on, so calling them before init gives null
    // rather than a crash.
    if (!sharedWorld) {
        engine::logOnce("Box2dHelper: no world set");
        return nullptr;
    }
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(positionMetres.x, positionMetres.y);
    // Box2D refuses to create bodies while the world is stepping, so do not call this from a
    // contact callback.
    b2Body* body = sharedWorld->CreateBody(&def);
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(new BodyData());
    return body;
}

b2Body* Box2dHelper::createRectangleBody(const engine::Rect& rect, bool dynamic, float density) {
    // The body sits at the middle of the rectangle and SetAsBox takes half sizes. At ratio 32 a 64
    // x 32 rectangle at the origin gives a centre of (1, 0.5) and half sizes 1 and 0.5.
    b2Body* body = createBody(dynamic, engine::Vec2(rect.getMidX(), rect.getMidY()) / sharedRatio);
    if (!body) return nullptr;
    b2PolygonShape box;
    box.SetAsBox(rect.size.width / 2 / sharedRatio, rect.size.height / 2 / sharedRatio);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = density;
    fixture.friction = BOX_FRICTION;
    // CreateFixture copies the shape, so the local one may go out of scope.
    body->CreateFixture(&fixture);
    return body;
}

b2Body* Box2dHelper::createCircleBody(float radius, float density, float friction) {
    // The circle starts at the world origin; placing it is left to the caller.
    b2Body* body = createBody(true, engine::Vec2());
    if (!body) return nullptr;
    b2CircleShape circle;
    circle.m_radius = radius / sharedRatio;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = density;
    fixture.friction = friction;
    fixture.restitution = CIRCLE_RESTITUTION;
    body->CreateFixture(&fixture);
    return body;
}

b2RevoluteJoint* Box2dHelper::createRevoluteJoint(b2Body* bodyA, b2Body* bodyB, const engine::Vec2& anchor,
                                                  float lowerDegrees, float upperDegrees) {
    if (!sharedWorld || !bodyA || !bodyB) return nullptr;
    b2RevoluteJointDef def;
    // Initialize derives the local anchors and the reference angle from where the bodies are now,
    // so position both before making the joint.
    def.Initialize(bodyA, bodyB, b2Vec2(anchor.x / sharedRatio, anchor.y / sharedRatio));
    // Two zeros mean a joint without a limit, not one locked at angle 0. Otherwise degrees become
    // radians: 90 gives 1.57.
    if (lowerDegrees != 0 || upperDegrees != 0) {
        def.enableLimit = true;
        def.lowerAngle = lowerDegrees * 3.14f / 180;
        def.upperAngle = upperDegrees * 3.14f / 180;
    }
    return static_cast<b2RevoluteJoint*>(sharedWorld->CreateJoint(&def));
}

b2Body* Box2dHelper::createBodyFromPolygon(const std::vector<float>& points, bool dynamic, float density,
                                           float friction) {
    std::vector<engine::Vec2> polygon;
    // Numbers are read as x, y pairs; an odd last one is ignored.
    for (size_t i = 0; i + 1 < points.size(); i += 2) polygon.emplace_back(points[i], points[i + 1]);
    return createBodyFromTriangles(triangulate(polygon), dynamic, density, friction);
}

b2Body* Box2dHelper::createBodyFromImage(const std::string& file, bool dynamic, float epsilon, float density) {
    Alpha image;
    if (!readImage(file, image)) {
        engine::logOnce("Box2dHelper: cannot read image %s", file.c_str());
        return nullptr;
    }
    // Thinning happens in image pixels, so epsilon is a distance in pixels and does not depend on
    // the ratio.
    std::vector<engine::Vec2> outline = thinClosed(traceOutline(image), epsilon);
    if (outline.size() < 3) {
        engine::logOnce("Box2dHelper: no opaque outline in %s", file.c_str());
        return nullptr;
    }
    // Image rows run down; the body is centred on the image as a sprite is.
    const float halfW = image.width / 2.0f, halfH = image.height / 2.0f;
    // In a 64 x 32 image the corner (0, 0) becomes (-32, 16) and (64, 32) becomes (32, -16).
    for (engine::Vec2& p : outline) p = engine::Vec2(p.x - halfW, halfH - p.y);
    return createBodyFromTriangles(triangulate(outline), dynamic, density, IMAGE_FRICTION);
}

// Takes the list by value because validation empties rejected triangles. If none survives, the
// result is a body without fixtures, not null.
b2Body* Box2dHelper::createBodyFromTriangles(std::vector<Triangle> triangles, bool dynamic, float density,
                                             float friction) {
    validateTriangles(triangles);
    b2Body* body = createBody(dynamic, engine::Vec2());
    if (!body) return nullptr;
    for (const Triangle& triangle : triangles) {
        // Skips the triangles that validation emptied, and shapes with more vertices than Box2D
        // can store.
        if (triangle.size() < 3 || triangle.size() > b2_maxPolygonVertices) continue;
        std::vector<b2Vec2> vertices;
        for (const engine::Vec2& p : triangle) vertices.emplace_back(p.x / sharedRatio, p.y / sharedRatio);
        std::vector<engine::Vec2> metres;
        for (const b2Vec2& v : vertices) metres.emplace_back(v.x, v.y);
        // Long thin slivers pass the edge test but have no area Box2D can use.
        if (std::fabs(signedArea(metres)) <= MIN_EDGE * MIN_EDGE / 2) continue;
        b2PolygonShape shape;
        shape.Set(vertices.data(), static_cast<int32>(vertices.size()));
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = density;
        fixture.friction = friction;
        fixture.restitution = RESTITUTION;
        body->CreateFixture(&fixture);
    }
    return body;
}

void Box2dHelper::validateTriangles(std::vector<Triangle>& triangles) {
    const float minSquared = MIN_EDGE * MIN_EDGE;
    for (Triangle& triangle : triangles) {
        for (size_t i = 0, n = triangle.size(); i < n; ++i) {
            const engine::Vec2 edge = (triangle[(i + 1) % n] - triangle[i]) / sharedRatio;
            if (edge.lengthSquared() < minSquared) {
                // Emptied rather than erased, so the loop over the list stays valid; one short
                // edge rejects the whole triangle.
                triangle.clear();
                break;
            }
        }
    }
}

// Ear clipping: cuts off a convex corner that contains no other vertex and repeats until three
// points are left. A simple polygon of 6 points with no straight vertices gives 4 triangles.
std::vector<Box2dHelper::Triangle> Box2dHelper::triangulate(const std::vector<engine::Vec2>& polygon) {
    std::vector<Triangle> triangles;
    std::vector<engine::Vec2> ring = polygon;
    if (ring.size() < 3) return triangles;
    // The ear test takes a positive turn as convex, so a clockwise ring is reversed first.
    if (signedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
    size_t misses = 0;
    size_t i = 0;
    // A cut or a dropped vertex resets misses; a full round without either ends the loop, so a
    // ring with no ear left cannot spin forever.
    while (ring.size() > 3 && misses < ring.size()) {
        const size_t n = ring.size();
        const engine::Vec2& a = ring[(i + n - 1) % n];
        const engine::Vec2& b = ring[i % n];
        const engine::Vec2& c = ring[(i + 1) % n];
        const float turn = cross(a, b, c);
        bool ear = turn > 0;
        if (turn == 0) {
            // A straight vertex adds nothing; drop it.
            ring.erase(ring.begin() + static_cast<long>(i % n));
            misses = 0;
            continue;
        }
        for (size_t k = 0; ear && k < n; ++k) {
            if (k == (i + n - 1) % n || k == i % n || k == (i + 1) % n) continue;
            // A ring may pass through the same place twice. Such copies of a corner would count as
            // inside and block a valid ear.
            if (ring[k] == a || ring[k] == b || ring[k] == c) continue;
            if (insideTriangle(ring[k], a, b, c)) ear = false;
        }
        if (ear) {
            // a, b and c refer into the ring, so they are copied into the triangle before the
            // erase shifts them. The index stays put and then names the following vertex; the
            // modulo handles the end of the ring.
            triangles.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<long>(i % n));
            misses = 0;
        } else {
            i = (i + 1) % n;
            ++misses;
        }
    }
    // If the loop gave up with more than three points, the remainder is left out and the triangles
    // found so far are returned.
    if (ring.size() == 3 && cross(ring[0], ring[1], ring[2]) != 0) triangles.push_back(ring);
    return triangles;
}

// The plain mean of the points, not the centre of area: extra points along one side pull the
// result towards it.
engine::Vec2 Box2dHelper::calculateCentroid(const std::vector<engine::Vec2>& points) {
    if (points.empty()) return engine::Vec2();
    engine::Vec2 sum;
    for (const engine::Vec2& p : points) sum = sum + p;
    return sum / static_cast<float>(points.size());
}

engine::Vec2 Box2dHelper::calculateCentroid(const std::vector<float>& points) {
    std::vector<engine::Vec2> pairs;
    for (size_t i = 0; i + 1 < points.size(); i += 2) pairs.emplace_back(points[i], points[i + 1]);
    return calculateCentroid(pairs);
}

// Reads the user data as a BodyData, so it must not be used on a body whose pointer was set to
// something else. Null also means a body without data.
Box2dHelper::BodyData* Box2dHelper::getBodyData(b2Body* body) {
    return body ? reinterpret_cast<BodyData*>(body->GetUserData().pointer) : nullptr;
}

void Box2dHelper::setNode(b2Body* body, engine::Node* node) {
    if (!body) return;
    BodyData* data = getBodyData(body);
    if (!data) {
        data = new BodyData();
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(data);
    }
    // Retaining before releasing matters when the same node is set again: the other order could
    // destroy it in between. A null node just drops the old one.
    if (node) node->retain();
    if (data->node) data->node->release();
    data->node = node;
}

void Box2dHelper::freeBodyData(b2Body* body) {
    BodyData* data = getBodyData(body);
    if (!data) return;
    if (data->node) data->node->release();
    delete data;
    // Clearing the pointer makes a second call return early instead of deleting twice.
    body->GetUserData().pointer = 0;
}
