// One spray drop of the raft ride: one of three pictures at a random scale,
// flying up and falling through everything for a random short lifetime,
// then message LIFE_OVER (the scene returns it to the pool). Each time it
// enters the running scene it draws new values.
#pragma once

#include <vector>

#include "Classes/raft/LevelRaft.h"
#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}

class LevelRaft::Splash : public Entity {
public:
    static constexpr int LIFE_OVER = 1;
    static constexpr float SCALE_MIN = 0.8f;
    static constexpr float SCALE_MAX = 1.7f;
    /// Seconds.
    static constexpr float LIFE_MIN = 0.1f;
    static constexpr float LIFE_MAX = 1.0f;
    /// Activity margin, px: a drop is stepped until its life is over even
    /// after it fell below the view, or it would never go back to the pool.
    static constexpr float ACTIVE_MARGIN = 1500;
    static constexpr const char* FRAMES[3] = {"water_splash1.png", "water_splash2.png", "water_splash3.png"};

    Splash();

    /// Picks the picture, its scale and the lifetime.
    void onEnter() override;
    void update(float dt) override;

    float getLifetime() const { return lifetime_; }
    /// The shown picture, or null when no picture could be made.
    engine::Sprite* getShownPicture() const;

private:
    std::vector<engine::Sprite*> pictures_;
    float lifetime_ = 0;
};
