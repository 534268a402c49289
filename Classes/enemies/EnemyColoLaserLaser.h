// The laser boss's beam: grows from where the colosseum placed it along its
// direction at 3000 px/s up to its full length and then keeps it. The
// colosseum tests the hero along `getShape()` and removes the beam on the
// boss's messages.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine
class ParticleControl;

class EnemyColoLaserLaser : public Entity {
public:
    static constexpr float GROW_SPEED = 3000;
    static constexpr float VIEW_TOLERANCE = 1000;
    static constexpr float EDGE_SIZE = 32;
    static constexpr float BODY_HEIGHT = 24;
    /// Seconds the tip effect lingers after the beam is gone.
    static constexpr float EFFECT_LINGER = 1;

    /// A beam of `length` px along `direction` (any non-zero length; a zero
    /// direction points right).
    EnemyColoLaserLaser(float length, const engine::Vec2& direction);
    ~EnemyColoLaserLaser() override;

    /// The tip effect and its control, made by the colosseum; the effect
    /// moves to the beam's position at once. Both are kept referenced until
    /// the beam goes, which then asks the control to remove the effect.
    void setParticle(engine::ParticleSystem* effect, ParticleControl* control);
    /// From the beam's position to its tip (px).
    const engine::Vec2& getShape() const { return beam; }
    bool isGrowing() const { return growing; }
    float getFullLength() const { return fullLength; }
    engine::Sprite* getBody() const { return body; }
    engine::Sprite* getTipEdge() const { return tipEdge; }

    void update(float dt) override;

private:
    bool growing = true;
    engine::Vec2 direction;
    engine::Vec2 beam;
    engine::Sprite* startEdge = nullptr;
    engine::Sprite* tipEdge = nullptr;
    engine::Sprite* body = nullptr;
    float fullLength = 0;
    float bodyWidth = 1;
    engine::ParticleSystem* effect = nullptr;
    ParticleControl* control = nullptr;
};
