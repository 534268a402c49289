// A screen whose world layer is driven by a Box2D world (gravity (0, -10)
// m/s², `ratio` pixels per metre). Frame step: the screen's own step, then,
// unless paused, the world steps (dt capped at 0.03 s, 4 velocity and 2
// position iterations), the bodies queued with `destroyBody` are destroyed,
// and every body's node is placed at the body's position and turned to its
// angle.
//
// Bodies must not be destroyed inside the contact hooks (Box2D is stepping
// then); queue them with `destroyBody`. A body's user data belongs to its
// `Box2dHelper::BodyData` record (made by the builders or by
// `Box2dHelper::setNode`); nothing else may be stored there.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "framework/scene/StageGame.h"

class B2DebugDrawLayer;

class StageBox2D : public StageGame, public b2ContactListener {
public:
    static constexpr float GRAVITY_Y = -10;
    static constexpr float MAX_STEP = 0.03f;
    static constexpr int VELOCITY_ITERATIONS = 4;
    static constexpr int POSITION_ITERATIONS = 2;
    static constexpr int DEBUG_DRAW_Z = 10;

    /// `ratio` is pixels per metre; with `debugDraw` the shapes are drawn
    /// by a `B2DebugDrawLayer` in the world layer.
    StageBox2D(float ratio, bool debugDraw);
    /// Frees the bodies' records; the world goes with the screen.
    ~StageBox2D() override;

    // --- contact hooks: called while the world steps; do nothing here ------
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    /// Called for each queued body right before it is destroyed; does
    /// nothing here; overrides need not call the base.
    virtual void onBodyDestroyed(b2Body* body);

    /// Frame step (s); overrides call this first.
    void update(float dt) override;

    void pausePhysic() { paused_ = true; }
    void resumePhysic() { paused_ = false; }
    bool isPhysicPaused() const { return paused_; }

    /// Queues the body (once) for destruction after the next step.
    void destroyBody(b2Body* body);
    /// Destroys the queued bodies, telling `onBodyDestroyed` first.
    void checkRemovedBody();

    b2World* getWorld() const { return world_.get(); }
    float getRatio() const { return ratio_; }
    bool isDebugDraw() const { return debugDraw_; }
    B2DebugDrawLayer* getDebugLayer() const { return debugLayer_; }

protected:
    /// Places and turns the nodes of the bodies.
    void syncNodes();

    std::unique_ptr<b2World> world_;
    float ratio_;
    bool debugDraw_;
    bool paused_ = false;
    std::vector<b2Body*> bodiesToDestroy_;
    B2DebugDrawLayer* debugLayer_ = nullptr;
};
