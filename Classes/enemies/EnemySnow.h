// The snow ambusher: hides in the snow, pops up to throw a clod at the spot
// where it saw the hero and hides again. Not an `Enemy`: no hit points, no
// enemy states. Messages to the level: 1 sight check (answer `onSeeHero`),
// 2 it saw the hero (dust), 3 throw towards `getTarget()`.
#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"
#include "framework/ui/Clip.h"

class EnemySnow : public Entity {
public:
    static constexpr int SNOW_HIDDEN = 0;
    static constexpr int SNOW_SEEN = 1;
    static constexpr int SNOW_ATTACK = 2;
    static constexpr int MSG_CHECK_HERO = 1;
    static constexpr int MSG_DUST = 2;
    static constexpr int MSG_THROW = 3;
    static constexpr float WIDTH = 60;
    static constexpr float HEIGHT = 30;
    /// Sight limits (px): sideways, and of the hero's feet above its own.
    static constexpr float SIGHT_X = 640;
    static constexpr float SIGHT_UP = 192;
    static constexpr float SIGHT_DOWN = -4;
    /// Seconds between seeing the hero and popping up.
    static constexpr float POP_UP_DELAY = 0.3f;
    /// Its picture strip: tiles of TILE_WIDTH x TILE_HEIGHT px played at CLIP_FPS.
    static constexpr int TILE_WIDTH = 70;
    static constexpr int TILE_HEIGHT = 50;
    static constexpr int CLIP_FPS = 12;
    static constexpr float CLIP_Y = 2;

    /// 0 to 3, from the map property `agr`.
    explicit EnemySnow(int aggressivity);
    int getAggressivity() const { return aggressivity; }
    int getPhase() const { return phase; }

    /// The level's answer to a sight check; none leaves it hidden.
    void onSeeHero(Entity* hero);
    /// Pops up: visible to collisions.
    virtual void attack();
    /// Hides again.
    virtual void idle();
    /// The hero's position when it was seen (px).
    const engine::Vec2& getTarget() const { return target; }
    Entity* getHero() const { return hero; }
    Clip* getClip() const { return clip; }

    void update(float dt) override;

protected:
    /// Random seconds to the next sight check, shorter when more aggressive.
    float nextCheckTime() const;
    /// A clip of the strip `file` at `y` px, hidden, replacing any earlier one.
    void makeClip(const char* file, float y);
    /// What the clip reports: a newly shown tile, or the end of a list.
    virtual void onClip(Clip::ClipStateType state, int frame);

    Clip* clip = nullptr;
    int phase = SNOW_HIDDEN;
    std::vector<int> attackFrames{0, 1, 1, 1, 2, 3, 4, 4, 5, 5, 2, 1, 1, 0, 0};
    std::vector<int> missFrames{4, 4, 3, 3, 2, 2, 1, 0};
    int throwTile = 5;
    Delayer delayer;
    float checkTimer = 0;
    Entity* hero = nullptr;
    engine::Vec2 target;
    int aggressivity = 0;
};
