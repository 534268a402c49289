// The picture of the lantern being recharged: the lantern icon fades in, a
// battery gauge shows under it and its bar grows from the old charge to the
// new one, then everything fades out and the entity removes itself. Its
// steps run on its own timer, advanced only while the world steps it.
#pragma once

#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine

class LampChargeAnim : public Entity {
public:
    static constexpr float ICON_SCALE = 1.3f;
    static constexpr float ICON_FADE_IN = 0.3f;
    static constexpr float GAUGE_AT = 0.3f;
    static constexpr float GROW_TIME = 0.7f;
    static constexpr float FADE_AT = 1.1f;
    static constexpr float FADE_TIME = 0.5f;
    static constexpr float GONE_AT = 1.6f;
    static constexpr float TRACK_W = 70;
    static constexpr float TRACK_H = 12;
    static constexpr float TRACK_Y = -70;
    static constexpr float BAR_W = 62;
    static constexpr float BAR_H = 4;
    static constexpr float BAR_INSET = 4;

    /// Charges 0 to 100.
    LampChargeAnim(float from, float to);

    /// The entity's own step, then its timer.
    void update(float dt) override;

    engine::Sprite* getIcon() const { return icon_; }
    /// Null until the gauge shows.
    engine::Scale9Sprite* getBar() const { return bar_; }

private:
    void showGauge();

    Delayer delayer_;
    engine::Sprite* icon_ = nullptr;
    engine::Scale9Sprite* bar_ = nullptr;
    float from_ = 0;
    float to_ = 0;
};
