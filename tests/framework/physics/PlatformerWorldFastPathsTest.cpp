// The world's point queries look points up in the static grids, and the
// outline tests take the static's edges four at a time; each must answer as
// the plain form written out here does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "framework/physics/PlatformerWorld.h"
#include "tests/framework/physics/WorldFixture.h"

using engine::Vec2;

namespace {

class FastPathsTest : public WorldTest {
protected:
    Entity* own(Entity* e) {
        owned.push_back(e);
        return e;
    }
    void TearDown() override {
        for (Entity* e : owned) e->release();
        WorldTest::TearDown();
    }
    std::vector<Entity*> owned;
    std::mt19937 rng{20261227};
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
};

// The world queries walked the whole list (of all statics or the active
// ones) at every sample.
Entity* plainInLand(const std::vector<Entity*>& list, const Vec2& p) {
    for (Entity* s : list) {
        if (PlatformerWorld::isInLand(p, s)) return s;
    }
    return nullptr;
}

float plainDistance(const std::vector<Entity*>& list, const Vec2& from, const Vec2& dir, float step, float max,
                    float precision) {
    const Vec2 u = dir.getNormalized() * step;
    for (Vec2 p = from; (p - from).length() < max; p = p + u) {
        if (Entity* s = plainInLand(list, p)) {
            return PlatformerWorld::calculateDistanceToStatic(from, dir, s, step, max, precision);
        }
        if (u.x == 0 && u.y == 0) break;
    }
    return -1;
}

bool plainLOS(const std::vector<Entity*>& list, const Vec2& a, const Vec2& b, float step, float maxDist) {
    const float length = (b - a).length();
    if (length > maxDist) return false;
    const Vec2 u = (b - a).getNormalized();
    for (int k = 0;; ++k) {
        const Vec2 p = a + u * (step * static_cast<float>(k));
        if (!((p - a).length() < length)) break;
        if (plainInLand(list, p)) return false;
        if (u.x == 0 && u.y == 0) break;
    }
    return true;
}

// The distance into one static: samples every step until one is in land,
// then halving, each sample tested.
float plainDistanceTo(const Vec2& from, const Vec2& dir, const Entity* s, float step, float max, float precision) {
    const Vec2 u = dir.getNormalized() * step;
    if (max * max <= 0) return -1;
    Vec2 p = from;
    while (!PlatformerWorld::isInLand(p, s)) {
        if (u.x == 0 && u.y == 0) return -1;
        const Vec2 q = p + u;
        if ((q - from).lengthSquared() >= max * max) return -1;
        p = q;
    }
    Vec2 lo = p - u;
    Vec2 hi = p;
    Vec2 mid = lo + (hi - lo) / 2;
    for (int i = 0; i < 200 && (mid - lo).lengthSquared() > precision * precision; ++i) {
        if (PlatformerWorld::isInLand(mid, s)) {
            hi = mid;
        } else {
            lo = mid;
        }
        mid = lo + (hi - lo) / 2;
    }
    return (mid - from).length();
}

// A convex outline of any length, in world points.
class Outline : public Entity {
public:
    explicit Outline(const std::vector<Vec2>& points) {
        shapeType_ = SHAPE_POLY;
        setOutline(points);
        setupPolygon();
    }
};

// The crossing test with both parameters worked out, as written first.
bool plainCrosses(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4) {
    const Vec2 r = p2 - p1;
    const Vec2 s = p4 - p3;
    const float d = r.x * s.y - r.y * s.x;
    if (d == 0) return false;
    const Vec2 q = p3 - p1;
    const float t = (q.x * s.y - q.y * s.x) / d;
    const float u = (q.x * r.y - q.y * r.x) / d;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

// Even-odd count of the edges a ray from p towards +x crosses, one edge
// at a time.
bool plainInsidePoly(const std::vector<Vec2>& points, const Vec2& p, const Vec2& offset) {
    const float px = p.x - offset.x;
    const float py = p.y - offset.y;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2& a = points[i];
        const Vec2& b = points[j];
        if ((a.y > py) != (b.y > py) && a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y) > px) inside = !inside;
    }
    return inside;
}

// Point tests of the origins, then every edge against every edge.
bool plainPolyPoly(const Entity* a, const Entity* b) {
    const std::vector<Vec2>& pa = a->getPoly();
    const std::vector<Vec2>& pb = b->getPoly();
    const Vec2& oa = a->getPosition();
    const Vec2& ob = b->getPosition();
    if (plainInsidePoly(pb, oa, ob) || plainInsidePoly(pa, ob, oa)) return true;
    for (size_t i = 0; i < pa.size(); ++i) {
        const Vec2 a1 = oa + pa[i];
        const Vec2 a2 = oa + pa[(i + 1) % pa.size()];
        for (size_t j = 0; j < pb.size(); ++j) {
            if (plainCrosses(a1, a2, ob + pb[j], ob + pb[(j + 1) % pb.size()])) return true;
        }
    }
    return false;
}

// The sole ends of the character, then the outlines.
bool plainWalkPoly(const Entity* c, const Entity* p) {
    const float bottom = c->getBottom();
    const float x = c->getPositionX();
    if (plainInsidePoly(p->getPoly(), Vec2(x + 1, bottom), p->getPosition()) ||
        plainInsidePoly(p->getPoly(), Vec2(x - 1, bottom), p->getPosition())) {
        return true;
    }
    return plainPolyPoly(c, p);
}

TEST_F(FastPathsTest, OutlineTestsMatchTheirPlainForm) {
    // Outlines of 3 to 12 corners, boxes and characters, placed on a coarse
    // grid so that corners meet corners and edges lie along edges, and
    // anywhere; some far from the origin, where a float step is coarse.
    auto regular = [&](int corners, float radius, float turn) {
        std::vector<Vec2> points;
        for (int k = 0; k < corners; ++k) {
            const float angle = turn + 6.2831853f * static_cast<float>(k) / static_cast<float>(corners);
            points.push_back(Vec2(radius * std::cos(angle), radius * std::sin(angle)));
        }
        return points;
    };
    std::vector<Entity*> shapes;
    for (int corners : {3, 4, 5, 8, 9, 12}) {
        shapes.push_back(own(new Outline(regular(corners, uniform(8, 60), uniform(0, 3)))));
    }
    shapes.push_back(own(new Outline({Vec2(0, 0), Vec2(32, 0), Vec2(32, 32)})));
    shapes.push_back(own(new Outline({Vec2(0, 0), Vec2(64, 0), Vec2(64, 32), Vec2(0, 32)})));
    auto* box = own(new Entity());
    box->setRect(32, 16);
    shapes.push_back(box);
    std::vector<Entity*> characters;
    for (float angle : {0.0f, 35.0f, 45.0f}) {
        auto* c = own(new Entity());
        c->setChar(uniform(20, 48), uniform(40, 96), angle);
        characters.push_back(c);
    }
    shapes.insert(shapes.end(), characters.begin(), characters.end());

    int hits = 0, pairs = 0;
    for (int round = 0; round < 6000; ++round) {
        Entity* a = shapes[round % shapes.size()];
        Entity* b = shapes[(round / shapes.size() + round) % shapes.size()];
        if (a == b) continue;
        const Vec2 base = round % 3 == 0 ? Vec2(uniform(-1, 1) * 40000, uniform(-1, 1) * 40000) : Vec2(500, 300);
        const Vec2 offset = round % 2 ? Vec2(std::round(uniform(-3, 3)) * 16, std::round(uniform(-3, 3)) * 16)
                                      : Vec2(uniform(-70, 70), uniform(-70, 70));
        a->setPosition(base);
        b->setPosition(base + offset);
        ++pairs;
        const bool plain = plainPolyPoly(a, b);
        hits += plain;
        ASSERT_EQ(PlatformerWorld::isCollidedPolyPoly(a, b), plain) << round;
        // b's edges placed once, as a push-out's probes test against them.
        const Segment::PlacedEdges placed(b->getPoly(), b->getPosition());
        ASSERT_EQ(PlatformerWorld::isOverlapAt(a, a->getPosition(), b, placed),
                  PlatformerWorld::isOverlapAt(a, a->getPosition(), b))
            << round;
        // Points about b's corners, some on them and on its edges' lines.
        const std::vector<Vec2>& corners = b->getPoly();
        if (!corners.empty()) {
            const Vec2 corner = b->getPosition() + corners[round % corners.size()];
            for (const Vec2& p : {corner, corner + Vec2(uniform(-4, 4), uniform(-4, 4)),
                                  Vec2(corner.x + uniform(-40, 40), corner.y), a->getPosition()}) {
                ASSERT_EQ(PlatformerWorld::isPointInsidePoly(corners, p, b->getPosition()),
                          plainInsidePoly(corners, p, b->getPosition()))
                    << round;
            }
        }
        if (a->getShapeType() == Entity::SHAPE_CHAR && b->getShapeType() == Entity::SHAPE_POLY) {
            ASSERT_EQ(PlatformerWorld::isCollidedWalkPoly(a, b), plainWalkPoly(a, b)) << round;
        }
    }
    // Both answers are common.
    EXPECT_GT(hits, pairs / 5);
    EXPECT_LT(hits, pairs * 4 / 5);
}

// An outline set again in place, its position kept.
class Reshaped : public Entity {
public:
    void reshape(const std::vector<Vec2>& points) {
        shapeType_ = SHAPE_POLY;
        setOutline(points);
        setupPolygon();
    }
};

TEST_F(FastPathsTest, KeptEdgesFollowEveryReshapeAndMove) {
    // A static keeps its edges placed between tests: each change below,
    // some leaving the position as it was and some moving it by the least
    // step a float takes, must be seen by the next test after the last
    // change filled the kept edges.
    auto* s = new Reshaped();
    own(s);
    auto square = [](float h) { return std::vector<Vec2>{Vec2(-h, -h), Vec2(-h, h), Vec2(h, h), Vec2(h, -h)}; };
    auto* c = own(new Entity());
    c->setChar(24, 48, 35);
    auto* box = own(new Entity());
    box->setRect(20, 12);
    auto* wedge = own(new Outline({Vec2(0, 0), Vec2(18, 0), Vec2(18, 10)}));
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"small square", [&] { s->reshape(square(16)); }},
        {"large square, same centre", [&] { s->reshape(square(40)); }},
        {"to -0", [&] { s->setPosition(Vec2(-0.0f, 0)); }},
        {"flat box, same centre", [&] { s->setRect(80, 8); }},
        {"triangle", [&] { s->setTriangle(Vec2(-30, -20), Vec2(30, -20), Vec2(30, 25)); }},
        {"one float step", [&] { s->setPosition(Vec2(std::nextafter(s->getPositionX(), 1e9f), s->getPositionY())); }},
        {"character outline", [&] { s->setChar(40, 60, 45); }},
        {"square of eight corners",
         [&] {
             s->reshape({Vec2(-20, -20), Vec2(-20, 0), Vec2(-20, 20), Vec2(0, 20), Vec2(20, 20), Vec2(20, 0),
                         Vec2(20, -20), Vec2(0, -20)});
         }},
        {"square of nine corners",
         [&] {
             s->reshape({Vec2(-30, -30), Vec2(-30, 0), Vec2(-30, 30), Vec2(0, 30), Vec2(30, 30), Vec2(30, 0),
                         Vec2(30, -30), Vec2(15, -30), Vec2(0, -30)});
         }},
        {"back to the small square", [&] { s->reshape(square(16)); }},
    };
    auto probe = [&](const char* what) {
        int hits = 0;
        for (float x = -64; x <= 64; x += 4) {
            for (float y = -64; y <= 64; y += 4) {
                for (Entity* e : {c, box, static_cast<Entity*>(wedge)}) {
                    e->setPosition(Vec2(x, y));
                    const bool plain =
                        e == c && s->getShapeType() == Entity::SHAPE_POLY ? plainWalkPoly(e, s) : plainPolyPoly(e, s);
                    const bool fast = e == c && s->getShapeType() == Entity::SHAPE_POLY
                                          ? PlatformerWorld::isCollidedWalkPoly(e, s)
                                          : PlatformerWorld::isCollidedPolyPoly(e, s);
                    ASSERT_EQ(fast, plain) << what << " at " << x << ", " << y;
                    hits += plain;
                }
            }
        }
        EXPECT_GT(hits, 0) << what;
    };
    s->reshape(square(24));
    probe("first outline");
    for (const Change& change : changes) {
        change.apply();
        probe(change.what);
    }
}

TEST_F(FastPathsTest, DistanceProbesIntoOneStaticMatchTheirPlainForm) {
    // Slopes and boxes, probed upright (as the slope and ground probes
    // are) from beside, above, below and within their bounds, up and down,
    // and along any direction; some far from the origin.
    std::vector<Entity*> shapes;
    auto* ramp = own(new Entity());
    ramp->setTriangle(Vec2(0, 0), Vec2(128, 0), Vec2(128, 64));
    shapes.push_back(ramp);
    auto* hill = own(new Entity());
    hill->set4angle(Vec2(0, 0), Vec2(64, 48), Vec2(128, 48), Vec2(192, 0));
    shapes.push_back(hill);
    auto* box = own(new Entity());
    box->setRect(96, 40);
    shapes.push_back(box);
    int hits = 0, probes = 0;
    for (int round = 0; round < 6000; ++round) {
        Entity* s = shapes[round % shapes.size()];
        const Vec2 base = round % 5 == 0 ? Vec2(uniform(-1, 1) * 300000, uniform(-1, 1) * 300000) : Vec2(800, 200);
        s->setPosition(base);
        const float w = s->getRight() - s->getLeft(), h = s->getTop() - s->getBottom();
        // On the bounds' edges now and then, where a probe just meets them.
        float x = s->getLeft() + uniform(-0.3f, 1.3f) * w;
        if (round % 7 == 0) x = round % 2 ? s->getLeft() : s->getRight();
        float y = s->getBottom() + uniform(-0.8f, 1.8f) * h;
        if (round % 11 == 0) y = round % 2 ? s->getTop() + 32 : s->getBottom() - 0.5f;
        const Vec2 dir = round % 6 == 5 ? Vec2(uniform(-1, 1), uniform(-1, 1)) : Vec2(0, round % 6 == 4 ? 1 : -1);
        const float step = round % 3 == 0 ? 3 : (round % 3 == 1 ? 2 : 0.2f);
        const float max = round % 4 == 0 ? 4 : 32;
        const float got = PlatformerWorld::calculateDistanceToStatic(Vec2(x, y), dir, s, step, max, 0.04f);
        const float plain = plainDistanceTo(Vec2(x, y), dir, s, step, max, 0.04f);
        ++probes;
        hits += plain >= 0;
        // The same floats, so compared bit for bit.
        ASSERT_EQ(std::memcmp(&got, &plain, sizeof got), 0) << round << ": " << got << " vs " << plain;
    }
    EXPECT_GT(hits, probes / 10);
    EXPECT_LT(hits, probes * 9 / 10);
}

TEST_F(FastPathsTest, WorldQueriesMatchAWalkOverTheWholeList) {
    // Overlapping boxes and slopes over 6000 px, some of them beyond the
    // active area, some moved after the lookups were built, one added late.
    std::vector<Entity*> boxes;
    for (int i = 0; i < 120; ++i) {
        const float x = uniform(0, 6000), y = uniform(0, 600);
        if (i % 3 == 0) {
            auto* s = new Entity();
            s->setTriangle(Vec2(0, 0), Vec2(uniform(20, 200), 0), Vec2(uniform(0, 200), uniform(10, 120)));
            s->setPosition(x, y);
            world->addStatic(s);
        } else {
            boxes.push_back(addBox(x, y, uniform(10, 300), uniform(10, 200)));
        }
    }
    step();
    const std::vector<Entity*>& all = world->getStaticList();
    const std::vector<Entity*>& active = world->getActiveStatics();
    ASSERT_LT(active.size(), all.size());
    ASSERT_FALSE(active.empty());

    auto compare = [&](int round) {
        for (int probe = 0; probe < 300; ++probe) {
            const Vec2 from(uniform(-100, 6100), uniform(-100, 800));
            const Vec2 dir = probe % 4 ? Vec2(0, -1) : Vec2(uniform(-1, 1), uniform(-1, 1));
            const float step = probe % 7 ? 3 : 0.7f, max = probe % 2 ? 32 : 400;
            ASSERT_EQ(world->isInLand(from), plainInLand(all, from)) << round;
            ASSERT_EQ(world->isInLand2(from), plainInLand(active, from)) << round;
            // Exactly the same floats, so compared bit for bit.
            ASSERT_EQ(world->calculateDistanceToStatic(from, dir, step, max, 0.04f, false),
                      plainDistance(all, from, dir, step, max, 0.04f))
                << round;
            ASSERT_EQ(world->calculateDistanceToStatic(from, dir, step, max, 0.04f, true),
                      plainDistance(active, from, dir, step, max, 0.04f))
                << round;
            const Vec2 to = from + Vec2(uniform(-500, 500), uniform(-200, 200));
            ASSERT_EQ(world->isLOS(from, to, 32, 450), plainLOS(all, from, to, 32, 450)) << round;
        }
    };
    compare(0);
    for (int i = 0; i < 10; ++i) boxes[i]->setPosition(uniform(0, 6000), uniform(0, 600));
    boxes[10]->setContentSize(engine::Size(500, 40));
    compare(1);
    addBox(3000, 300, 400, 400);
    compare(2);
    step();
    compare(3);
}

}  // namespace
