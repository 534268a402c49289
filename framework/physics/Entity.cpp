/*
 * Gives a scene node a collision shape, simple motion and an optional debug outline. Shapes are
 * kept as points relative to the position, and the contact test adds the position back. Moves and
 * size changes go through the overridden setters, which raise a shared change counter and report
 * static entities through the internal callback. Collision changes, messages and removal also
 * leave through callbacks, while the contact hooks do nothing or little until overridden.
 */
#include "framework/physics/Entity.h"

#include <cmath>

#include "engine/draw/DrawNode.h"
#include "framework/physics/Segment.h"

using engine::Rect;
using engine::Vec2;

int Entity::updateCount = 0;
// Shared by all entities. It grows even when a setter is given the value already held, and
// setRotation does not touch it.
uint64_t Entity::extentChanges_ = 0;
int Entity::drawCount = 0;

namespace {

// pi as the game's angle conversions take it.
constexpr float kPi = 3.14f;
// The development outline: 1 px, opaque black, with a dot ring at the position.
constexpr float kDebugLineWidth = 1;
constexpr float kDebugMarkRadius = 2;
constexpr unsigned kDebugMarkSegments = 12;
const engine::Color4F kDebugColor(0, 0, 0, 1);

}  // namespace

Entity::Entity() = default;

Entity::~Entity() = default;

void Entity::setRect(float w, float h) {
    shapeType_ = SHAPE_RECT;
    setContentSize(engine::Size(w, h));
    setOutline({Vec2(-w / 2, -h / 2), Vec2(-w / 2, h / 2), Vec2(w / 2, h / 2), Vec2(w / 2, -h / 2)});
    redrawDebugIfShown();
}

// The circle is approximated by a square: r = 20 gives 30 x 30, whose corners lie just outside the
// circle. The shape type becomes SHAPE_RECT.
void Entity::setCircle(float r) { setRect(1.5f * r, 1.5f * r); }

void Entity::setChar(float w, float h, float angle) {
    shapeType_ = SHAPE_CHAR;
    setContentSize(engine::Size(w, h));
    float t = std::tan(angle * kPi / 180);
    // Height at which the slanted foot meets the side. For w = 40, h = 80 and 45 degrees, t is
    // about 1, so foot is about -40 + 20 = -20 and the body rectangle below is about 60 high.
    float foot = -h / 2 + t * w / 2;
    charPoints_[0] = Vec2(-w / 2, h / 2);
    charPoints_[1] = Vec2(w / 2, h / 2);
    charPoints_[2] = Vec2(w / 2, foot);
    // The sole is a 2-unit edge at the very bottom; points 3 and 4 are the ones charContactAt
    // tests first.
    charPoints_[3] = Vec2(1, -h / 2);
    charPoints_[4] = Vec2(-1, -h / 2);
    charPoints_[5] = Vec2(-w / 2, foot);
    bodyRect_ = Rect(charPoints_[5], engine::Size(w, h - t * w / 2));
    setOutline(std::vector<Vec2>(charPoints_, charPoints_ + 6));
    redrawDebugIfShown();
}

void Entity::setTriangle(const Vec2& a, const Vec2& b, const Vec2& c) {
    shapeType_ = SHAPE_POLY;
    setOutline({a, b, c});
    setupPolygon();
    redrawDebugIfShown();
}

void Entity::set4angle(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    shapeType_ = SHAPE_POLY;
    setOutline({a, b, c, d});
    setupPolygon();
    redrawDebugIfShown();
}

Vec2 Entity::findCentroid() const {
    size_t n = outline_.size();
    if (n == 0) return Vec2();
    Vec2 mean;
    for (const Vec2& p : outline_) mean += p;
    mean = mean / static_cast<float>(n);
    // For a triangle the mean of the corners already is the area centroid.
    if (n == 3) return mean;
    float area = 0;
    float cx = 0;
    float cy = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p = outline_[i];
        const Vec2& q = outline_[(i + 1) % n];
        // Cross product of neighbouring corners, summing to twice the signed area. Either winding
        // works, as the sign cancels in the final division. The square (0,0), (2,0), (2,2), (0,2)
        // gives area 4 and cx 24, so x = 24 / 24 = 1.
        float c = p.x * q.y - q.x * p.y;
        area += c;
        cx += (p.x + q.x) * c;
        cy += (p.y + q.y) * c;
    }
    area /= 2;
    // A flat outline has no area centroid; its mean point stands in.
    if (area == 0) return mean;
    return Vec2(cx / (6 * area), cy / (6 * area));
}

// Expects corners in the parent's coordinates. The centroid becomes the position and is subtracted
// from each corner, so the shape stays where it was given.
void Entity::setupPolygon() {
    Vec2 c = findCentroid();
    setPosition(c);
    for (Vec2& p : outline_) p -= c;
    // The placed edges were built from the unshifted corners, and the bounds must be taken after
    // the shift.
    dropPlacedEdges();
    calculatePolyBound();
}

void Entity::placeEdges() const {
    placedEdges_ = Segment::PlacedEdges(outline_, position_);
    // Records the position these edges are valid for, as they hold absolute coordinates.
    placedAt_ = position_;
    placedValid_ = true;
}

void Entity::calculatePolyBound() {
    ++extentChanges_;
    if (outline_.empty()) {
        bounds_[0] = bounds_[1] = bounds_[2] = bounds_[3] = 0;
        if (static_) reportStaticMoved();
        return;
    }
    float minX = outline_[0].x, maxX = minX, minY = outline_[0].y, maxY = minY;
    for (const Vec2& p : outline_) {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    // The order is left, right, top, bottom, relative to the position: (-1,-1), (2,-1), (-1,2)
    // gives -1, 2, 2, -1.
    bounds_[0] = minX;
    bounds_[1] = maxX;
    bounds_[2] = maxY;
    bounds_[3] = minY;
    if (static_) reportStaticMoved();
}

bool Entity::isCharCollide(const Rect& r, int& code) {
    code = charContactAt(position_, r);
    // Past the sole test, the body rectangle keeps this world origin.
    if (code != 0) _placeCharBody(position_);
    return code >= 0;
}

// Returns 0 for the sole, 1 for the body rectangle, 2 for a foot edge and -1 for no contact. The
// order matters: an entity whose sole point is inside r reports 0 even if its body overlaps r too.
int Entity::charContactAt(const Vec2& pos, const Rect& r) const {
    if (r.containsPoint(pos + charPoints_[3]) || r.containsPoint(pos + charPoints_[4])) return 0;
    if (r.intersectsRect(Rect(pos + charPoints_[5], bodyRect_.size))) return 1;
    float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    const Vec2 edges[4][2] = {{Vec2(x, y), Vec2(x, y + h)},
                              {Vec2(x, y + h), Vec2(x + w, y + h)},
                              {Vec2(x + w, y + h), Vec2(x + w, y)},
                              {Vec2(x + w, y), Vec2(x, y)}};
    const Vec2 feet[3][2] = {{pos + charPoints_[2], pos + charPoints_[3]},
                             {pos + charPoints_[3], pos + charPoints_[4]},
                             {pos + charPoints_[4], pos + charPoints_[5]}};
    // Catches what the two tests above miss, such as a corner of r poking into a slanted foot edge
    // below the body rectangle.
    for (const auto& edge : edges) {
        for (const auto& foot : feet) {
            if (Segment::crosses(edge[0], edge[1], foot[0], foot[1])) return 2;
        }
    }
    return -1;
}

void Entity::_updatePosition(float dt) {
    // Recorded even when the entity stands still, so it holds the position before this step.
    lastPosition_ = position_;
    if (velocity_.x != 0 || velocity_.y != 0) {
        // Limits falling only, and only in the air; a limit of 0 or less turns it off. With a
        // limit of 600, a vertical velocity of -700 becomes -600 before the move.
        if (maxFallSpeed_ > 0 && !onGround_ && velocity_.y < -maxFallSpeed_) velocity_.y = -maxFallSpeed_;
        setPosition(position_ + velocity_ * dt);
    }
    if (angularSpeed_ != 0) setRotation(rotation_ + angularSpeed_ * dt);
}

void Entity::setCollision(bool collision) {
    // Repeating the current value must not call back; the callback hears real changes only, with
    // the new flag already stored.
    if (collision == collision_) return;
    collision_ = collision;
    if (internalCallback_) {
        // Copied: the callback may replace itself.
        InternalCallback callback = internalCallback_;
        callback(this, INTERNAL_COLLISION_CHANGED, collision ? 1 : 0);
    }
}

void Entity::sendMessage(int code) {
    if (messageCallback_) {
        MessageCallback callback = messageCallback_;
        callback(this, code);
    }
}

// The entity does not detach itself: the callback has to do it, and without one the call has no
// effect.
void Entity::remove(bool cleanup) {
    if (removeCallback_) {
        // The world clears the callback while it runs.
        RemoveCallback callback = removeCallback_;
        callback(this, cleanup);
    }
}

void Entity::_reset() { slope_ = 0; }

void Entity::onHitWall(Entity*) {}

void Entity::onLanding(Entity*) {}

void Entity::onHitCeilling(Entity*) {}

void Entity::onHitStatic(Entity*) {}

// Remembers the static entity it was called with; overrides that skip this leave edgeStatic_
// unchanged.
bool Entity::onEdge(Entity* s) {
    edgeStatic_ = s;
    return true;
}

void Entity::setPosition(const Vec2& position) {
    engine::Node::setPosition(position);
    ++extentChanges_;
    if (static_) reportStaticMoved();
}

void Entity::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    ++extentChanges_;
    if (static_) reportStaticMoved();
}

void Entity::reportStaticMoved() {
    if (internalCallback_) internalCallback_(this, INTERNAL_STATIC_MOVED, 0);
}

void Entity::setRotation(float degrees) {
    engine::Node::setRotation(degrees);
    // Turning the outline back by the same angle keeps it upright, matching charContactAt, which
    // ignores rotation.
    if (debugNode_) debugNode_->setRotation(-degrees);
}

void Entity::visit(const Visitor& visitor, const engine::AffineTransform& parentWorld) {
    // Returning here skips the children as well, the debug outline included, and leaves drawCount
    // alone.
    if (!active_ || !inView_ || !isVisible()) return;
    if (!static_) ++drawCount;
    engine::Node::visit(visitor, parentWorld);
}

void Entity::redrawDebugIfShown() {
    if (debugNode_) _drawDebug();
}

void Entity::_drawDebug() {
    // The old outline goes first, so repeated calls replace it instead of stacking nodes.
    if (debugNode_) {
        removeChild(debugNode_, true);
        debugNode_ = nullptr;
    }
    engine::DrawNode* outline = engine::DrawNode::create(kDebugLineWidth);
    switch (shapeType_) {
        case SHAPE_RECT: {
            const engine::Size& size = getContentSize();
            outline->drawRect(Vec2(-size.width / 2, -size.height / 2), Vec2(size.width / 2, size.height / 2),
                              kDebugColor);
            break;
        }
        case SHAPE_CHAR:
            outline->drawPoly(charPoints_, 6, true, kDebugColor);
            break;
        case SHAPE_POLY:
            if (!outline_.empty())
                outline->drawPoly(outline_.data(), static_cast<unsigned>(outline_.size()), true, kDebugColor);
            break;
        default:
            break;
    }
    outline->drawCircle(Vec2(), kDebugMarkRadius, 0, kDebugMarkSegments, false, kDebugColor);
    debugNode_ = outline;
    debugNode_->setName("debugOutline");
    // A new node starts unrotated, so the correction setRotation applies has to be repeated for
    // the current angle.
    debugNode_->setRotation(-rotation_);
    addChild(debugNode_);
}
