// The wooden knife-throwing doll of the training map: three times it jumps
// at the hero and throws a knife at the top of the jump, then sharpens its
// knife for 5 s, the only time it can be beaten. Beaten, it is knocked away
// and fades out once it lands. It tells its level by message: 1 throw a
// knife now, 2 beaten and fading.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class Node;
}  // namespace engine

class Enemy3Doll : public Entity {
public:
    static constexpr float WIDTH = 50;
    static constexpr float HEIGHT = 100;
    static constexpr float GRAVITY = 0.3f;
    static constexpr float JUMP_SPEED = 300;
    /// The top of the jump: vertical speed below this, px/s.
    static constexpr float JUMP_TOP_SPEED = 5;
    static constexpr float ATTACK_COOLDOWN = 3;
    static constexpr float SHARPEN_SECONDS = 5;
    /// Knives thrown before it sharpens (more than this many).
    static constexpr int THROWS_BEFORE_SHARPEN = 2;
    static constexpr float KNOCK_SPEED = 400;
    static constexpr float FADE_SECONDS = 1;
    static constexpr int MSG_THROW = 1;
    static constexpr int MSG_BEATEN = 2;

    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_JUMP = 1;
    static constexpr int STATE_ATTACK = 2;
    static constexpr int STATE_SHARPEN = 3;
    static constexpr int STATE_ATTACKED = 4;

    Enemy3Doll();

    void attackHero(Entity* target);
    /// Beaten by `attacker` (once): knocked away from it.
    void attacked(Entity* attacker);
    bool isAttackable() const { return dollState == STATE_SHARPEN && !dollBeaten; }
    void setState(int state);
    int getState() const { return dollState; }
    bool isDefeated() const { return dollBeaten; }
    int getThrowCount() const { return throwCount; }

    void update(float dt) override;
    void onLanding(Entity* s) override;

private:
    engine::Node* dollSkeleton = nullptr;
    int dollState = -1;
    Entity* jumpTarget = nullptr;
    float attackCooldown = 0;
    int throwCount = 0;
    float sharpenTimer = 0;
    bool dollBeaten = false;
};
