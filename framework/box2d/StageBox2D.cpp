/*
 * Runs a Box2D world inside a stage and lets its bodies move scene nodes. The constructor shares
 * the world and ratio with `Box2dHelper`; the destructor takes them back. Each unpaused frame
 * steps the world, then removes the queued bodies, then places the nodes, so a body removed in a
 * frame no longer moves its node. While paused, queued bodies wait.
 */
#include "framework/box2d/StageBox2D.h"

#include <algorithm>

#include "framework/box2d/B2DebugDrawLayer.h"
#include "framework/box2d/Box2dHelper.h"

// A ratio of 0 or less becomes 1; with 0, `syncNodes` would put every node at the origin.
StageBox2D::StageBox2D(float ratio, bool debugDraw)
    : world_(std::make_unique<b2World>(b2Vec2(0, GRAVITY_Y))), ratio_(ratio > 0 ? ratio : 1), debugDraw_(debugDraw) {
    world_->SetContactListener(this);
    Box2dHelper::init(world_.get(), ratio_);
    if (debugDraw_) {
        debugLayer_ = B2DebugDrawLayer::create(world_.get(), ratio_, 0);
        if (debugLayer_) stage_->addChild(debugLayer_, DEBUG_DRAW_Z);
    }
}

StageBox2D::~StageBox2D() {
    world_->SetContactListener(nullptr);
    // Box2D frees the bodies with the world but not what their user data points to, so the records
    // go first.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) Box2dHelper::freeBodyData(body);
    // The builders must not go on adding to a world that is gone.
    if (Box2dHelper::getWorld() == world_.get()) Box2dHelper::init(nullptr, 1);
    // The debug layer may outlive the world in the node tree; it must no
    // longer draw it.
    if (debugLayer_) {
        debugLayer_->removeFromParent();
        debugLayer_ = nullptr;
    }
}

void StageBox2D::BeginContact(b2Contact*) {}

void StageBox2D::EndContact(b2Contact*) {}

void StageBox2D::PreSolve(b2Contact*, const b2Manifold*) {}

void StageBox2D::PostSolve(b2Contact*, const b2ContactImpulse*) {}

void StageBox2D::onBodyDestroyed(b2Body*) {}

void StageBox2D::update(float dt) {
    StageGame::update(dt);
    if (paused_) return;
    world_->Step(std::min(dt, MAX_STEP), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    checkRemovedBody();
    syncNodes();
}

void StageBox2D::destroyBody(b2Body* body) {
    // A body queued twice, say by two contacts in one step, would otherwise be destroyed twice.
    if (!body || std::find(bodiesToDestroy_.begin(), bodiesToDestroy_.end(), body) != bodiesToDestroy_.end()) return;
    bodiesToDestroy_.push_back(body);
}

void StageBox2D::checkRemovedBody() {
    // The hook may queue more bodies; those wait for the next step.
    std::vector<b2Body*> queued;
    queued.swap(bodiesToDestroy_);
    for (b2Body* body : queued) {
        onBodyDestroyed(body);
        // Must come before `DestroyBody`, which leaves the pointer invalid.
        Box2dHelper::freeBodyData(body);
        world_->DestroyBody(body);
    }
}

void StageBox2D::syncNodes() {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        Box2dHelper::BodyData* data = Box2dHelper::getBodyData(body);
        if (!data || !data->node) continue;
        const b2Vec2& p = body->GetPosition();
        data->node->setPosition(p.x * ratio_, p.y * ratio_);
        // Radians become degrees with the sign turned: an angle of 1.57 gives -90.
        data->node->setRotation(-(body->GetAngle() * 180 / 3.14f));
    }
}
