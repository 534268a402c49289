// The small bouncing bomb the hero (and some bosses) throw. It only flies,
// bounces at every landing, blinks and reports its explosion (message 1);
// the level makes the blast.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}

class HeroBomb : public Entity {
public:
    static constexpr int MSG_EXPLODE = 1;
    static constexpr float SIZE = 18;
    /// Every landing sends the bomb up again at this speed (px/s).
    static constexpr float BOUNCE_SPEED = 300;
    static constexpr float BLINK_PERIOD = 0.1f;
    /// The highlight is lit while the blink clock is below this (s).
    static constexpr float BLINK_LIT = 0.05f;

    HeroBomb();

    /// Message 1 to the callback, then out of the world with clean-up; once.
    void explode();
    bool isExploded() const { return exploded_; }
    /// True for bombs thrown by an enemy: they hurt the hero instead of enemies.
    bool isEnemySide() const { return enemySide_; }
    void setEnemySide() { enemySide_ = true; }
    void setEnemySide(bool enemySide) { enemySide_ = enemySide; }
    engine::Sprite* getHighlight() const { return highlight_; }

    void update(float dt) override;
    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;

private:
    engine::Sprite* highlight_ = nullptr;
    float blinkClock_ = 0;
    bool exploded_ = false;
    bool enemySide_ = false;
};
