// The laser ghost: a shrouded ghost in glasses that, seeing the hero in
// front of it, stops and sweeps a beam from its eyes down and up through the
// hero's side. The beam is a node of its own that the level creates at the
// "laser" event and tests against the hero and TNT; it ends at the first
// solid tile, after its one-second sweep, or when the ghost is hit.
#pragma once

#include "Classes/enemies/Enemy1.h"
#include "framework/ui/NodeCB.h"

class PlatformerWorld;
class ParticleControl;
namespace engine {
class ParticleSystem;
}

class Enemy1Laser : public Enemy1 {
public:
    static constexpr int STATE_MURVEL_LASER = 10001;
    static constexpr int MSG_MURVEL_LASER = 10001;
    static constexpr int COINS = 2;
    static constexpr float RANGE_X = 600;
    static constexpr float RANGE_Y_MIN = -132;
    /// A hero whose feet are this far above the ghost's centre is out of the beam's reach (px).
    static constexpr float REACH_ABOVE = 128;
    static constexpr float LAUGH_AFTER_HURT = 1;

    /// The beam: a holder node that rotates through the sweep and carries the
    /// beam picture, stretched to the distance of the first solid tile.
    class Laser : public NodeCB {
    public:
        static constexpr float START_RIGHT = 60;
        static constexpr float END_RIGHT = 8;
        static constexpr float START_LEFT = 120;
        static constexpr float END_LEFT = 172;
        static constexpr float HOLDER_X = 23;
        static constexpr float HOLDER_Y = 24;
        static constexpr float SWEEP_HALF = 0.5f;
        static constexpr float EASE_RATE = 4;
        static constexpr float MAX_LENGTH = 1400;
        static constexpr float PROBE_STEP = 30;
        static constexpr float PROBE_PRECISION = 2;
        static constexpr float BEAM_HEIGHT = 8;
        static constexpr float PARTICLE_LINGER = 1;
        static constexpr int MSG_END = 0;

        /// Not autoreleased: the maker adds it to its parent and releases it.
        Laser(PlatformerWorld* world, Enemy1Laser* owner, bool facingRight);
        ~Laser() override;

        /// The beam in world points: from its origin at the ghost's eyes to its end.
        void getSegment(engine::Vec2& from, engine::Vec2& to) const;
        Enemy1Laser* getOwner() const { return owner; }
        void setParticle(engine::ParticleSystem* system, ParticleControl* control);
        engine::ParticleSystem* getParticle() const { return particle; }
        float getBeamLength() const { return beamLength; }
        engine::Node* getHolder() const { return beamHolder; }
        bool isEnded() const { return ended; }
        /// Ends the beam now: the sweep stops, the owner hears of it, the
        /// particles fade, and the level is told (code 0).
        void stop();

        void onEnter() override;
        void update(float dt) override;
        void pause() override;
        void resume() override;

    private:
        void setLength();

        float startAngle;
        float endAngle;
        engine::Node* beamHolder = nullptr;
        engine::Node* beam = nullptr;
        engine::Node* edge = nullptr;
        PlatformerWorld* world = nullptr;
        /// Held while the beam lives, so that it never reaches a freed ghost.
        Enemy1Laser* owner = nullptr;
        engine::ParticleSystem* particle = nullptr;
        ParticleControl* control = nullptr;
        float beamLength = 0;
        engine::Vec2 beamEndOffset;
        bool ended = false;
    };

    explicit Enemy1Laser(PlatformerWorld* world);
    ~Enemy1Laser() override;

    /// The beam ended: laugh when it hurt the hero within the last second, else idle.
    void onLaserComplete();
    /// Ends a running beam at once (hits, close attacks, the ghost's removal).
    void stopLaser();
    Laser* getLaser() const { return laser; }
    float getLaserCooldown() const { return laserCooldown; }
    bool isLaserOnLanding() const { return laserOnLanding; }

    using Enemy1::onSeeHero;
    void onSeeHero(Hero* hero, bool heroAttackable) override;
    /// Starts a laser at a hero in front of it, within reach and attackable.
    void onSeeHero() override;
    void updateLife(float dt) override;
    void jump() override;
    using Enemy1::jump;
    void closeAttack(engine::Node* target) override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    void onLanding(Entity* s) override;
    void onStateChanged() override;
    bool isAllowStateChange(int state) override;
    bool allowFlip() override;
    void onAnimationEvent(const std::string& name) override;

protected:
    const char* activationSound() const override { return ""; }
    const char* deathSound() const override { return ""; }
    void startLaser();
    float laserCooldownTime() const;

    Laser* laser = nullptr;
    float laserCooldown = 0;
    bool laserOnLanding = false;

private:
    friend class Laser;
};
