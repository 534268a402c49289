// The colosseum's long-haired boss: a large Kunti floating without gravity
// over a wide patrol box. Seeing the hero it attacks with knife volleys,
// thrown knives and a knife rain (the colosseum throws the knives on its
// messages); after more than seven to ten attacks it flies to the
// sharpening spot farthest from the hero and sharpens for 5 s, the only time
// a hit hurts it. Hits while it patrols or attacks make it teleport, hits on
// its way to sharpen fade it out for a second. The hero's sword combo can
// freeze it in the air.
#pragma once

#include <vector>

#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/EnemyColo.h"

namespace spine {
class SkeletonAnimation;
}  // namespace spine
class NodeRTT;

class Enemy3Boss : public Enemy, public EnemyColo {
public:
    static constexpr int STATE_KUNTI_BOSS_PATROL = 10001;
    static constexpr int STATE_KUNTI_BOSS_ATTACK = 10002;
    static constexpr int STATE_KUNTI_BOSS_TO_SHARPEN = 10003;
    static constexpr int STATE_KUNTI_BOSS_SHARPEN = 10004;
    static constexpr int MSG_KUNTI_BOSS_THROW3 = 1001;
    static constexpr int MSG_KUNTI_BOSS_THROW_A = 1002;
    static constexpr int MSG_KUNTI_BOSS_THROW_B = 1003;
    static constexpr int MSG_KUNTI_BOSS_SHARPEN = 1004;
    static constexpr int MSG_KUNTI_BOSS_KNIFE_RAIN = 1005;

    static constexpr float FULL_HP = 100;
    static constexpr float BODY_WIDTH = 100;
    static constexpr float BODY_HEIGHT = 140;
    static constexpr float BODY_SLOPE = 35;
    static constexpr float ACTIVATED_DIST = 500;
    static constexpr float ACTIVATED_Y_MIN = -200;
    static constexpr float RANGE_X = 800;
    static constexpr float RANGE_Y_PLUS = 256;
    static constexpr float RANGE_Y_MIN = -256;
    static constexpr int RENDER_SIZE = 512;
    static constexpr float RENDER_X = 20;
    static constexpr float RENDER_Y = -20;
    /// The patrol box: this far to either side of the boss and this high (px).
    static constexpr float BOX_HALF_WIDTH = 650;
    static constexpr float BOX_HEIGHT = 150;
    static constexpr float STEER_ACCEL = 400;
    static constexpr float MAX_SPEED = 200;
    static constexpr float FACE_SPEED = 3;
    static constexpr float PATROL_TIME_MIN = 5;
    static constexpr float PATROL_TIME_MAX = 7;
    static constexpr float PATROL_REACH = 40;
    static constexpr float SHARPEN_REACH = 60;
    static constexpr float SHARPEN_TIME = 5;
    static constexpr int ATTACKS_MIN = 7;
    static constexpr int ATTACKS_MAX = 10;
    static constexpr float FIRST_SOUND = 5;
    static constexpr float SOUND_TIME_MIN = 4;
    static constexpr float SOUND_TIME_MAX = 5;
    static constexpr float HALF_HP = 0.5f;
    static constexpr float FADE_TIME = 0.3f;
    static constexpr float FADED_TIME = 1;
    static constexpr float BACK_TO_PATROL = 5;
    static constexpr float SHELL_DAMAGE = 6;
    static constexpr float LAST_BLOW_DAMAGE = 10;
    static constexpr float LAST_BLOW_PUSH = 3;
    /// The hero's combo counts this many blows before its last one.
    static constexpr int LAST_BLOW_COUNT = 2;
    static constexpr int DEAD_Z_ORDER = 10;
    static constexpr float DEAD_VANISH_DELAY = 1;

    Enemy3Boss();

    /// Appends a sharpening spot (px).
    void addSharpenLoc(const engine::Vec2& point);
    /// Asks the level to send it sharpening (or patrols on without spots).
    void goSharpen();
    /// Flies to the sharpening spot farthest from `point` (the hero).
    void goSharpen2(const engine::Vec2& point);
    /// Fades out; 1 s later it is back on patrol at a random point of its box.
    void teleport();
    /// The velocity after one steering step toward `point` (px): 400 px/s^2
    /// up to 200 px/s; a point at the boss's own position adds nothing.
    engine::Vec2 getSpeed(const engine::Vec2& point, float dt) const;

    bool isFadedOut() const { return fadedOut; }
    const engine::Rect& getPatrolBox() const { return patrolBox; }
    const engine::Vec2& getPatrolPoint() const { return patrolPoint; }
    float getPatrolTimer() const { return patrolTimer; }
    int getAttacksBeforeSharpen() const { return attacksBeforeSharpen; }
    int getAttacksSinceSharpen() const { return attacksSinceSharpen; }
    const engine::Vec2& getSharpenPoint() const { return sharpenPoint; }
    const std::vector<engine::Vec2>& getSharpenSpots() const { return sharpenSpots; }
    float getSharpenTimer() const { return sharpenTimer; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }

    void onLanding(Entity* s) override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    bool stompedBy(Entity* stomper) override;
    void burn(bool on) override;
    bool activate() override;
    using Enemy::activate;
    using Enemy::onSeeHero;
    bool canAttack() override;
    /// Also solid again and unfrozen (a checkpoint retry).
    void reset() override;
    bool allowFlip() override;
    void onAnimAttacked() override;
    void onAnimCloseAttack() override;
    void onAnimDying() override;
    void onSeeHero() override;
    void updateLife(float dt) override;
    void setComboAttacked(float seconds) override;
    void onEndCombo() override;

protected:
    const char* activationSound() const override { return "abs-e3"; }
    void play(const char* name, bool loop);
    void onAnimationCompleted(const std::string& name);
    void onAnimationEvent(const std::string& name);
    void fadeOut();
    void fadeIn();
    void steer(const engine::Vec2& point, float dt);
    engine::Vec2 randomBoxPoint() const;
    void stepPatrol(float dt);
    void startAttack();

    spine::SkeletonAnimation* skeleton = nullptr;
    NodeRTT* render = nullptr;
    bool fadedOut = false;
    int recoveryId = -1;
    engine::Rect patrolBox;
    engine::Vec2 patrolPoint;
    float patrolTimer = 0;
    int attacksBeforeSharpen = ATTACKS_MIN;
    int attacksSinceSharpen = 0;
    engine::Vec2 sharpenPoint;
    std::vector<engine::Vec2> sharpenSpots;
    engine::Vec2 savedVelocity;
    float sharpenTimer = 0;
    float soundTimer = FIRST_SOUND;
};
