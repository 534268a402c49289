// The bar over a hurt enemy: a track and a bar that shrinks toward its left
// end. Built once with the enemy and attached only while shown; it takes
// itself off two seconds after the last refresh.
#pragma once

#include "engine/scene/Node.h"

class EnemyHP : public engine::Node {
public:
    static constexpr float WIDTH = 50;
    static constexpr float HEIGHT = 8;
    static constexpr float SHOW_TIME = 2;

    EnemyHP();
    ~EnemyHP() override;

    /// Fraction of full hit points, 0..1 (below 0 reads as 0).
    void setValue(float fraction);
    float getValue() const { return value; }
    void hide() { removeFromParent(); }
    void resetTime() { hpBarElapsed = 0; }
    float getElapsed() const { return hpBarElapsed; }

    void onEnter() override;
    /// Unmirrors itself against its parent and times itself out.
    void update(float dt) override;

private:
    float hpBarElapsed = 0;
    float hpBarWidth = WIDTH;
    float value = 1;
    engine::Node* track = nullptr;
    engine::Node* bar = nullptr;
};
