// The long-haired boss's knife, thrown by the colosseum: a longer blade that
// may wait hidden for its launch (the knife rain) and drags an afterimage
// trail while it flies. The trail leaves with the knife.
#pragma once

#include "Classes/objects/Knife.h"

class Enemy3BossKnife : public Knife {
public:
    static constexpr float WIDTH = 100;
    static constexpr float HEIGHT = 30;
    static constexpr float VIEW_TOLERANCE = 600;
    static constexpr int STUCK_Z_ORDER = 10;

    /// Thrown by `owner` at `velocity` (px/s) after `delay` s; with a delay
    /// above 0 it waits still and hidden.
    Enemy3BossKnife(Entity* owner, const engine::Vec2& velocity, float delay);
    ~Enemy3BossKnife() override;

    /// Attaches the trail node (kept referenced) that follows the knife.
    void setTrail(engine::Node* node);
    engine::Node* getTrail() const { return trail; }
    /// Takes the trail out of its parent and lets it go.
    void removeTrail();
    /// The thrower left the world: the knife no longer refers to it.
    void forgetOwner() { owner_ = nullptr; }
    float getLaunchDelay() const { return launchDelay; }
    bool isTrailFollowing() const { return trailFollows; }

    void update(float dt) override;
    void bounce() override;
    void onHitStatic(Entity* s) override;

private:
    engine::Node* trail = nullptr;
    bool trailFollows = true;
    float launchDelay = 0;
    engine::Vec2 launchVelocity;
};
