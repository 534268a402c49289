// A parachute bringing an enemy or an item down in a boss stage. It sinks
// (gravity 0.2, at most 100 px/s), sways after a random delay, asks its stage
// for its height every 0.3 s (message 1) and lands (message 2, then leaves)
// once it is between 0 and its landing height (64 to 200 px) above ground.
#pragma once

#include <string>

#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}

class Parachute : public Entity {
public:
    static constexpr float WIDTH = 60;
    static constexpr float HEIGHT = 80;
    static constexpr float GRAVITY = 0.2f;
    static constexpr float MAX_FALL = 100;
    static constexpr float SWAY_DELAY_MIN = 0.01f;
    static constexpr float SWAY_DELAY_MAX = 2.0f;
    static constexpr float SWAY_ANGLE = 20;
    static constexpr float SWAY_TIME = 1;
    static constexpr float HEIGHT_PERIOD = 0.3f;
    static constexpr int LANDING_MIN = 64;
    static constexpr int LANDING_MAX = 200;
    static constexpr int MSG_HEIGHT = 1;
    static constexpr int MSG_LANDED = 2;

    Parachute();
    void setEnemy(int kind, int aggressivity, const std::string& specials);
    void setPickable(int id) { pickableId_ = id; }
    void getData(int& kind, int& aggressivity, int& pickableId, std::string& specials) const;
    /// The stage's answer to message 1 (px above ground; 0 or less: none found).
    void onGetHeight(float height);
    bool isLanded() const { return landed_; }
    int getLandingHeight() const { return landingHeight_; }
    void setLandingHeight(int px) { landingHeight_ = px; }
    bool isSwaying() const { return swayDelay_ <= 0; }

    void update(float dt) override;

private:
    engine::Sprite* canopy_ = nullptr;
    float swayDelay_;
    float heightTimer_ = 0;
    int landingHeight_;
    bool landed_ = false;
    int enemyKind_ = 0;
    int aggressivity_ = 0;
    std::string specials_;
    int pickableId_ = 0;
};
