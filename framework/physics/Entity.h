// Base of every object of a PlatformerWorld, statics included.
//
// An entity is an engine node with an axis-aligned collision shape. The
// engine never steps it: its world calls `update(dt)` and then moves and
// collides it, so `scheduleUpdate` does nothing here. Rotation is visual
// only; shapes never rotate. Positions are the centre of rectangles and
// characters and the centroid of polygons; y points up; units are px, px/s.
#pragma once

#include <cstdint>
#include <cstring>

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "framework/physics/Segment.h"

class Entity : public engine::Node {
public:
    static constexpr int SHAPE_RECT = 0;
    /// Reserved: `setCircle` makes a rectangle, so no entity has this shape.
    static constexpr int SHAPE_CIRCLE = 1;
    static constexpr int SHAPE_CHAR = 2;
    static constexpr int SHAPE_POLY = 3;

    /// Code given to the internal callback when the collision flag changed.
    static constexpr int INTERNAL_COLLISION_CHANGED = 1;
    /// Code given to the internal callback of a static whose position, size
    /// or outline changed.
    static constexpr int INTERNAL_STATIC_MOVED = 2;

    using MessageCallback = std::function<void(Entity*, int)>;
    using RemoveCallback = std::function<void(Entity*, bool)>;
    using InternalCallback = std::function<void(Entity*, int code, int value)>;

    /// Diagnostics, written only: entities stepped in the current world step.
    static int updateCount;
    /// Diagnostics, written only: non-static entities drawn since the last step.
    static int drawCount;
    /// Counts every change of any entity's position, size or outline bounds
    /// (the only things its extent is made of): equal counts before and
    /// after some code mean that no extent changed in between.
    static uint64_t getExtentChanges() { return extentChanges_; }

    Entity();
    ~Entity() override;

    // --- shape ------------------------------------------------------------
    /// Rectangle of w x h px centred on the position.
    void setRect(float w, float h);
    /// A square of side 1.5 x r (shape code stays SHAPE_RECT).
    void setCircle(float r);
    /// Walking-character shape w x h px whose foot corners are cut at
    /// `angle` degrees.
    void setChar(float w, float h, float angle);
    /// Convex polygons from points in world coordinates, in outline order;
    /// the entity moves to their centroid.
    void setTriangle(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c);
    void set4angle(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c, const engine::Vec2& d);
    int getShapeType() const { return shapeType_; }
    /// Outline points relative to the position.
    const std::vector<engine::Vec2>& getPoly() const { return outline_; }
    /// The outline's edges placed at the position, as
    /// `Segment::PlacedEdges(getPoly(), getPosition())` places them. They
    /// are kept while the position stays the same bit for bit and the
    /// outline is not set again, and placed afresh otherwise.
    const Segment::PlacedEdges& _getPlacedEdges() const {
        if (!(placedValid_ && sameBits(placedAt_, position_))) placeEdges();
        return placedEdges_;
    }
    const engine::Rect& getCharBodyrect() const { return bodyRect_; }
    /// Six character points relative to the position (P0..P5).
    const engine::Vec2* getCharPoints() const { return charPoints_; }
    float getRadius() const { return shapeType_ == SHAPE_CIRCLE ? radius_ : 0; }

    /// World extent of the shape, px.
    float getLeft() const { return getLeftAt(position_); }
    float getRight() const { return getRightAt(position_); }
    float getTop() const { return getTopAt(position_); }
    float getBottom() const { return getBottomAt(position_); }
    /// The extent the shape would have at `pos`, px.
    float getLeftAt(const engine::Vec2& pos) const;
    float getRightAt(const engine::Vec2& pos) const;
    float getTopAt(const engine::Vec2& pos) const;
    float getBottomAt(const engine::Vec2& pos) const;

    /// Centroid of the outline as stored (world points before `setupPolygon`).
    engine::Vec2 findCentroid() const;
    void setupPolygon();
    void calculatePolyBound();

    /// True when a world rectangle meets this character; `code` tells how:
    /// 0 a sole end inside, 1 the body, 2 only a foot segment, -1 no hit.
    bool isCharCollide(const engine::Rect& r, int& code);
    /// The code `isCharCollide` would give with this character at `pos`,
    /// without changing anything.
    int charContactAt(const engine::Vec2& pos, const engine::Rect& r) const;
    /// Leaves the body rectangle's origin as a rectangle test made with
    /// this character at `pos` leaves it.
    void _placeCharBody(const engine::Vec2& pos) { bodyRect_.origin = pos + charPoints_[5]; }

    // --- motion -----------------------------------------------------------
    /// Velocity in px/s, y up; changeable in place.
    engine::Vec2& getV() { return velocity_; }
    const engine::Vec2& getV() const { return velocity_; }
    void setV(float vx, float vy) { velocity_ = engine::Vec2(vx, vy); }
    void setV(const engine::Vec2& v) { velocity_ = v; }
    void setVX(float vx) { velocity_.x = vx; }
    void setVY(float vy) { velocity_.y = vy; }
    const engine::Vec2& getLastV() const { return lastVelocity_; }
    void _setLastV() { lastVelocity_ = velocity_; }
    const engine::Vec2& _getLastPosition() const { return lastPosition_; }
    /// Degrees per second added to the rotation at every move.
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float getAngularSpeed() const { return angularSpeed_; }
    /// Multiplier of the world gravity; 0 or less = none.
    void setGravityRatio(float ratio) { gravityRatio_ = ratio; }
    float getGravityRatio() const { return gravityRatio_; }
    /// Cap of the falling speed in px/s while in the air; 0 = none.
    void setMaxFallSpeed(float speed) { maxFallSpeed_ = speed; }
    float getFriction() const { return friction_; }
    float getAirFrictionX() const { return airFrictionX_; }
    float getRestitution() const { return restitution_; }
    /// Ground slope under a walking character, radians, positive rising right.
    void _setSlope(float radians) { slope_ = radians; }
    float getSlope() const { return slope_; }
    /// Moves by the velocity over dt seconds (see the fall-speed cap).
    void _updatePosition(float dt);

    // --- flags ------------------------------------------------------------
    bool isOnGround() const { return onGround_; }
    void _setOnGround(bool onGround) { onGround_ = onGround; }
    /// In view at the last test and active.
    bool isInView() const { return inView_ && active_; }
    void _setInView(bool inView) { inView_ = inView; }
    float _getInViewTolerance() const { return inViewTolerance_; }
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }
    /// Own activity margin in px, used when larger than the world's.
    void setMaxUpdateDist(float distance) { maxUpdateDistance_ = distance; }
    float getMaxUpdateDist() const { return maxUpdateDistance_; }
    void setStatic(bool isStatic) { static_ = isStatic; }
    bool isStatic() const { return static_; }
    void setCollision(bool collision);
    /// Collision flag set and node visible.
    bool isAllowCollision() const { return collision_ && isVisible(); }
    void setStaticCollision(bool collision) { staticCollision_ = collision; }
    bool isAllowStaticCollision() const { return staticCollision_; }
    void _setStandOn(Entity* s) { standOn_ = s; }
    Entity* _getStandOn() const { return standOn_; }
    Entity* _getEdgeStatic() const { return edgeStatic_; }
    /// Where the world's static lookups last filed this static: its index in
    /// the static list and in the active static list (-1 = not filed).
    void _setStaticSlots(int listIndex, int activeIndex) {
        staticSlot_ = listIndex;
        activeSlot_ = activeIndex;
    }
    int _getStaticSlot() const { return staticSlot_; }
    int _getActiveSlot() const { return activeSlot_; }
    void _setEdgeStatic(Entity* s) { edgeStatic_ = s; }

    // --- identity ---------------------------------------------------------
    int getType() const { return type_; }
    void setType(int type) { type_ = type; }
    int getTID() const { return tid_; }
    void _setTID(int tid) { tid_ = tid; }

    // --- callbacks --------------------------------------------------------
    void setCallback(const MessageCallback& callback) { messageCallback_ = callback; }
    /// Reports `code` to the message callback; nothing when none is set.
    void sendMessage(int code);
    /// Asks the owning world to take this entity out at the end of its step.
    void remove(bool cleanup);
    void _setRemoveCallback(const RemoveCallback& callback) { removeCallback_ = callback; }
    void _setInternalCallback(const InternalCallback& callback) { internalCallback_ = callback; }

    // --- hooks, called only from the world step ---------------------------
    /// Before gravity and the move of each step. Default: slope := 0.
    /// Overrides must call the base.
    virtual void _reset();
    /// A static stopped the horizontal move. Default: nothing.
    virtual void onHitWall(Entity* s);
    /// Came to rest on a static after being off the ground. Default: nothing.
    virtual void onLanding(Entity* s);
    /// Hit a static from below after being off the ground. Default: nothing.
    virtual void onHitCeilling(Entity* s);
    /// A static stopped the move on any side. Default: nothing.
    virtual void onHitStatic(Entity* s);
    /// A static rectangle is touched only by a sloped foot segment. Default:
    /// records it as the edge static and returns true (a collision).
    virtual bool onEdge(Entity* s);

    /// The engine never schedules an entity; its world steps it.
    void scheduleUpdate() {}

    void setRotation(float degrees) override;
    using engine::Node::setPosition;
    /// Also tells the world that a static moved.
    void setPosition(const engine::Vec2& position) override;
    void setContentSize(const engine::Size& size) override;
    /// Draws only while active and in view.
    void visit(const Visitor& visitor, const engine::AffineTransform& parentWorld) override;

    /// Replaces the debug outline with a fresh one of the current shape.
    void _drawDebug();
    engine::Node* getDebugNode() const { return debugNode_; }

protected:
    float restitution_ = 0;
    float friction_ = 0.5f;
    float slope_ = 0;
    float airFrictionX_ = 0;
    float maxFallSpeed_ = 0;
    float inViewTolerance_ = 16;
    bool inView_ = true;
    int tid_ = -1;
    Entity* standOn_ = nullptr;
    Entity* edgeStatic_ = nullptr;
    bool static_ = false;
    int type_ = -1;
    MessageCallback messageCallback_;
    RemoveCallback removeCallback_;
    InternalCallback internalCallback_;
    bool collision_ = true;
    bool staticCollision_ = true;
    engine::Node* debugNode_ = nullptr;
    int shapeType_ = SHAPE_RECT;
    float radius_ = 0;
    engine::Vec2 charPoints_[6];
    /// min x, max x, max y, min y of a polygon outline, relative.
    float bounds_[4] = {0, 0, 0, 0};
    engine::Rect bodyRect_;
    engine::Vec2 velocity_;
    engine::Vec2 lastVelocity_;
    engine::Vec2 lastPosition_;
    bool onGround_ = false;
    float angularSpeed_ = 0;
    float gravityRatio_ = 1;
    bool active_ = true;
    float maxUpdateDistance_ = 0;
    int staticSlot_ = -1;
    int activeSlot_ = -1;

    /// Replaces the outline points (relative to the position, or world
    /// points before `setupPolygon`); the placed edges are placed afresh.
    void setOutline(std::vector<engine::Vec2> points) {
        outline_ = std::move(points);
        dropPlacedEdges();
    }

private:
    /// Whatever writes it calls `dropPlacedEdges`.
    std::vector<engine::Vec2> outline_;
    /// Forgets the placed edges: the outline changed.
    void dropPlacedEdges() { placedValid_ = false; }
    static uint64_t extentChanges_;
    mutable Segment::PlacedEdges placedEdges_;
    mutable engine::Vec2 placedAt_;
    mutable bool placedValid_ = false;
    static bool sameBits(const engine::Vec2& a, const engine::Vec2& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    void placeEdges() const;
    void redrawDebugIfShown();
    void reportStaticMoved();
};

inline float Entity::getLeftAt(const engine::Vec2& pos) const {
    switch (shapeType_) {
        case SHAPE_RECT:
        case SHAPE_CHAR:
            return pos.x - contentSize_.width / 2;
        case SHAPE_POLY:
            return pos.x + bounds_[0];
        default:
            return pos.x;
    }
}

inline float Entity::getRightAt(const engine::Vec2& pos) const {
    switch (shapeType_) {
        case SHAPE_RECT:
        case SHAPE_CHAR:
            return pos.x + contentSize_.width / 2;
        case SHAPE_POLY:
            return pos.x + bounds_[1];
        default:
            return pos.x;
    }
}

inline float Entity::getTopAt(const engine::Vec2& pos) const {
    switch (shapeType_) {
        case SHAPE_RECT:
        case SHAPE_CHAR:
            return pos.y + contentSize_.height / 2;
        case SHAPE_POLY:
            return pos.y + bounds_[2];
        default:
            return pos.y;
    }
}

inline float Entity::getBottomAt(const engine::Vec2& pos) const {
    switch (shapeType_) {
        case SHAPE_RECT:
        case SHAPE_CHAR:
            return pos.y - contentSize_.height / 2;
        case SHAPE_POLY:
            return pos.y + bounds_[3];
        default:
            return pos.y;
    }
}
