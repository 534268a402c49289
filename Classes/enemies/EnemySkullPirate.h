// The colosseum's skull pirate: floats without gravity inside a box, casts
// fire and ice volleys at the hero it sees, dances when its HP falls below
// two thirds and again below one third, and can be frozen in mid-air by the
// hero's sword combo. Killed, it is flung up and falls.
#pragma once

#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/EnemyColo.h"

namespace spine {
class SkeletonAnimation;
}  // namespace spine
class NodeRTT;

class EnemySkullPirate : public Enemy, public EnemyColo {
public:
    static constexpr int STATE_SKELL_PIRATE_DRIFT = 1001;
    static constexpr int STATE_SKELL_PIRATE_FIRE = 1002;
    static constexpr int STATE_SKELL_PIRATE_ICE = 1003;
    static constexpr int STATE_SKELL_PIRATE_DANCE = 1004;
    static constexpr int MSG_SKELL_PIRATE_FIRE = 101;
    static constexpr int MSG_SKELL_PIRATE_ICE = 104;

    static constexpr float BODY_WIDTH = 100;
    static constexpr float BODY_HEIGHT = 140;
    static constexpr float BODY_SLOPE = 35;
    static constexpr float FULL_HP = 200;
    static constexpr float ACTIVATED_DIST = 500;
    static constexpr float ACTIVATED_Y_MIN = -200;
    static constexpr float RANGE_X = 800;
    static constexpr float RANGE_Y_PLUS = 256;
    static constexpr float RANGE_Y_MIN = -256;
    static constexpr int RENDER_SIZE = 512;
    static constexpr float RENDER_X = -15;
    static constexpr float RENDER_Y = -30;
    /// The drift box: this far left of the pirate, this wide and high (px).
    static constexpr float BOX_LEFT = 500;
    static constexpr float BOX_WIDTH = 1000;
    static constexpr float BOX_HEIGHT = 150;
    static constexpr float DRIFT_TIME_MIN = 5;
    static constexpr float DRIFT_TIME_MAX = 7;
    static constexpr float STEER_ACCEL = 400;
    static constexpr float DRIFT_SPEED = 200;
    static constexpr float DANCE_SPEED = 80;
    static constexpr float REACH_RADIUS = 40;
    static constexpr float FACE_SPEED = 3;
    static constexpr float TWO_THIRDS = 0.67f;
    static constexpr float ONE_THIRD = 0.33f;
    static constexpr float SHELL_DAMAGE = 6;
    static constexpr float LAST_BLOW_DAMAGE = 10;
    static constexpr float LAST_BLOW_PUSH = 3;
    /// The hero's combo counts this many blows before its last one.
    static constexpr int LAST_BLOW_COUNT = 2;
    static constexpr float RECOVERY = 0.3f;
    static constexpr float LAST_BLOW_RECOVERY = 0.5f;
    static constexpr float HIT_IMMUNITY = 2;
    static constexpr float DEAD_GRAVITY = 0.3f;
    static constexpr float DEAD_FLING_VY = 300;
    static constexpr int DEAD_Z_ORDER = 10;
    static constexpr float DEAD_VANISH_DELAY = 1;
    static constexpr float COMBO_RECOVERY = 0.3f;

    EnemySkullPirate();

    /// The colosseum's dance check: true once below two thirds of full HP
    /// and once more below one third, while drifting and attackable.
    bool checkDance();
    /// Dances toward `point` (px).
    void startDance(const engine::Vec2& point);
    /// Ends a dance with an ice volley.
    void endDance();
    void attackFire();
    void attackIce();
    /// The velocity after one steering step toward `target` (px): 400 px/s^2
    /// up to `maxSpeed` (px/s); a target at the pirate's own position adds nothing.
    engine::Vec2 getSpeed(const engine::Vec2& target, float dt, float maxSpeed) const;

    const engine::Rect& getDriftBox() const { return driftBox; }
    const engine::Vec2& getDriftTarget() const { return driftTarget; }
    float getDriftTimer() const { return driftTimer; }
    const engine::Vec2& getDancePoint() const { return dancePoint; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }

    void burn(bool on) override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    void onLanding(Entity* s) override;
    bool stompedBy(Entity* stomper) override;
    void onHitWall(Entity* s) override;
    bool canAttack() override;
    void updateLife(float dt) override;
    bool activate() override;
    using Enemy::activate;
    using Enemy::onSeeHero;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    void onSeeHero() override;
    void onAnimCloseAttack() override;
    void onAnimAttacked() override;
    void onAnimDying() override;
    void setComboAttacked(float seconds) override;
    void onEndCombo() override;

protected:
    const char* activationSound() const override { return "abs-skel-p"; }
    void play(const char* name, bool loop);
    void onAnimationCompleted(const std::string& name);
    void onAnimationEvent(const std::string& name);
    void steer(const engine::Vec2& target, float dt, float maxSpeed);
    void stepDrift(float dt);
    void stepDance(float dt);
    /// Back to drifting (or to the dance it was in) after a hit or a combo.
    void recover(bool dancing);

    spine::SkeletonAnimation* skeleton = nullptr;
    NodeRTT* render = nullptr;
    engine::Rect driftBox;
    engine::Vec2 driftTarget;
    float driftTimer = 0;
    engine::Vec2 savedVelocity;
    engine::Vec2 dancePoint;
    bool firstDance = false;
    bool secondDance = false;
};
