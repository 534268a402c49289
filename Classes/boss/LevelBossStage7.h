// Boss stage 7: a zombie boss woken by a talk with the character "boss".
// The talk is kept in the save, so later visits start with the zombie
// awake and the talker gone. The stage feeds the zombie's choices (which
// shot to dodge, how much glue lies about) and keeps open a code gate that
// was opened earlier in the game.
#pragma once

#include "Classes/boss/LevelBoss.h"

class EnemyZombie;

class LevelBossStage7 : public LevelBoss {
public:
    static constexpr const char* TALK_KEY = "llvlvlbkk777k1";
    static constexpr int TALK_DONE = 92;
    static constexpr const char* TALKER = "boss";
    static constexpr int SECOND_ENEMY = 82;
    /// The zombie's messages.
    static constexpr int MSG_ZOMBIE_GLUE_SOON = 1005;
    static constexpr int MSG_ZOMBIE_CHECK = 1006;
    static constexpr int MSG_ZOMBIE_HIT = 1007;
    /// Shots nearer than this (px, horizontally) are dodged.
    static constexpr float DODGE_RANGE = 150;
    static constexpr int GLUE_COUNT_CAP = 2;

    explicit LevelBossStage7(const LevelConfig& config);

    void build() override;
    void onAfterTalking(NPC* npc) override;
    void onEnemyDied(Enemy* enemy) override;
    void onEnemyActivated(Enemy* enemy) override;
    void enemyListener(Enemy* enemy, int code) override;
    void onEntityRemoved(Entity* e) override;

    /// The shot the zombie should dodge now (nearest flying against its
    /// facing), or null.
    Entity* findShotToDodge() const;
    /// Glue puddles in the world, counted up to 2.
    int countGlue() const;

    EnemyZombie* getZombie() const { return zombie; }
    Enemy* getSecondEnemy() const { return secondEnemy; }

protected:
    EnemyZombie* zombie = nullptr;
    Enemy* secondEnemy = nullptr;
};
