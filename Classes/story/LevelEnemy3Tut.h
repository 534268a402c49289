// The knife training, "enemy3_tut.tmx": the doll attacks while the hero is
// within 450 px sideways at its height; its knives bounce off him. Beating
// it (stick or landing on it while it sharpens) switches the trainer
// ("npc1") to his second talk, whose end takes the hero back to
// "level03.tmx" at door 100.
#pragma once

#include "Classes/level/Level.h"

class Enemy3Doll;

class LevelEnemy3Tut : public Level {
public:
    static constexpr float ATTACK_CHECK_PERIOD = 0.4f;
    static constexpr float ATTACK_REACH_X = 450;
    static constexpr float ATTACK_REACH_Y = 10;
    static constexpr float KNIFE_OFFSET = 50;
    static constexpr float KNIFE_SPEED = 500;
    /// Landing on the doll: the hero falls slower than this, px/s.
    static constexpr float STOMP_MAX_VY = 250;
    static constexpr int TALK_AFTER_TRAINING = 1;
    static constexpr int RETURN_DOOR = 100;
    static constexpr const char* RETURN_MAP = "level03.tmx";
    static constexpr const char* DOLL_NAME = "enemy3_doll";

    using Level::Level;

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void updatePlay(float dt) override;
    bool onHeroHit(Entity* entity) override;
    void onStickHit(Entity* entity) override;
    void onAfterTalking(NPC* npc) override;

    void addKnife();
    Enemy3Doll* getDoll() const { return trainingDoll; }

private:
    float attackCheckTimer = 0;
    Enemy3Doll* trainingDoll = nullptr;
    NPC* trainer = nullptr;
};
