// The fireball-shell pick-up: shown as a glowing particle effect (owned by
// the world layer, not by the item), running only while the item is in view.
// Without a glow (or when its effect file did not load) the shell's picture
// shows instead.
#pragma once

#include "Classes/hero/PickableItem.h"

namespace engine {
class ParticleSystemQuad;
}

class PickableKame : public PickableItem {
public:
    static constexpr float IN_VIEW_TOLERANCE = 100;
    static constexpr const char* PICTURE_FRAME = "kame.png";
    /// Side of the box shown when the sheets lack the picture (px).
    static constexpr float PICTURE_SIZE = 32;

    explicit PickableKame(engine::ParticleSystemQuad* glow);

    engine::ParticleSystemQuad* getGlow() const { return glow_; }
    /// Dropped-item test, then the glow follows the in-view state.
    void update(float dt) override;
    /// Removes the glow from its parent and forgets it.
    void onPicked() override;

private:
    engine::ParticleSystemQuad* glow_;
};
