// The pick-up effect: the item's icon rises 100 px with a back-out ease,
// fades out, and the effect takes itself out of its world after 0.7 s.
#pragma once

#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

namespace engine {
class Sprite;
}
class PickableItem;

class PickableItemAnim : public Entity {
public:
    static constexpr float RISE = 100;
    static constexpr float RISE_TIME = 0.3f;
    static constexpr float FADE_TIME = 0.3f;
    static constexpr float LIFE_TIME = 0.7f;

    /// Around the icon of the item's record.
    explicit PickableItemAnim(PickableItem* item);
    /// Around the given picture; without one it only waits and goes.
    explicit PickableItemAnim(engine::Sprite* picture);

    /// Advances the removal timer (s).
    void update(float dt) override;

private:
    void start(engine::Sprite* picture);

    Delayer delayer_;
};
