// A bubble rising in deep water. Bubbles come from the run-wide
// `Bubble::pool`, which owns each one's creation reference; the deep-water
// zone raises them and takes them out without clean-up, and the world's
// removal hook gives them back. A bubble reports MSG_CHECK at its first step
// and then every 0.5 s, so the level can flag one that rose into ground.
#pragma once

#include "Classes/objects/BubblePool.h"
#include "framework/physics/Entity.h"

class Bubble : public Entity {
public:
    static constexpr int MSG_CHECK = 1;
    static constexpr float CHECK_INTERVAL = 0.5f;
    static constexpr float SIZE = 24;
    static constexpr float SCALE_MIN = 1;
    static constexpr float SCALE_MAX = 2;
    static constexpr int OPACITY_MIN = 100;
    static constexpr int OPACITY_MAX = 255;

    static BubblePool pool;

    /// A bubble from the pool (a new one when it is empty).
    static Bubble* create();
    /// Back to the pool.
    static void free(Bubble* bubble);

    Bubble();

    /// Asks the deep-water zone to take the bubble out.
    void reqRemove() { removeRequested_ = true; }
    bool isRemoveRequested() const { return removeRequested_; }
    engine::Node* getPicture() const { return picture_; }

    void onEnter() override;
    void update(float dt) override;

private:
    engine::Node* picture_ = nullptr;
    float timer_ = 0;
    bool removeRequested_ = false;
};
