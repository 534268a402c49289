// The skeleton family with its sample skeletons in a bare world: the plain
// skeleton's steps, throws and rolls, the burning one's flame, the shield
// skeleton's dash and shield, the bone and the bone pieces.
#include "Classes/enemies/Enemy5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/enemies/Enemy5Debris.h"
#include "Classes/enemies/Enemy5Fire.h"
#include "Classes/enemies/Enemy5Shield.h"
#include "Classes/enemies/Enemy5ShieldSword.h"
#include "Classes/enemies/Enemy5Weapon.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/BulletLava.h"
#include "Classes/objects/BulletToxic.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/Kame.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/NodeRTT.h"
#include "tests/Classes/enemies/EnemyWorld.h"

namespace {

class Enemy5Test : public EnemyWorld {
protected:
    /// An awake plain skeleton facing right that neither steps nor throws unless a test asks.
    template <typename T = Enemy5>
    T* skeleton(T* made, const std::string& special = "") {
        // Specials are set before the skeleton enters the world. Facing and timers are set after
        // placing, so that waking cannot overwrite them.
        made->setSpesials(special);
        place(made);
        made->setScaleX(1);
        // A hundred seconds outlasts every wait in these tests, the longest being eight, so a step
        // or throw happens only where a test lowers the timer itself.
        made->setStepTimer(100);
        made->setThrowTimer(100);
        // Lets the skeleton settle first, then drops whatever it reported meanwhile, so countOf()
        // starts from nothing.
        frames(10);
        messages.clear();
        return made;
    }
    Enemy5* plain(const std::string& special = "") { return skeleton(new Enemy5(0), special); }
};

TEST_F(Enemy5Test, EachKindHasItsLookAndNumbers) {
    struct Row {
        const char* name;
        // A factory instead of a finished object, so each skeleton is made inside the loop, within
        // its own trace. The burning and shield kinds get null for their flame and sword and have
        // to live without them.
        std::function<Enemy5*()> make;
        int kind;
        int coins;
    };
    const Row rows[] = {
        {"plain", [] { return new Enemy5(0); }, Enemy::SKELETON, 1},
        {"burning", [] { return new Enemy5Fire(nullptr); }, Enemy::SKELETON_FIRE, 1},
        {"shield", [] { return new Enemy5Shield(nullptr); }, Enemy::SKELETON_SWORD, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy5* s = skeleton(row.make());
        EXPECT_EQ(s->getEnemyType(), row.kind);
        EXPECT_EQ(s->getNumCoins(), row.coins);
        EXPECT_FLOAT_EQ(s->getFullHP(), 3);
        EXPECT_FLOAT_EQ(s->getHeroRangeX(), 700);
        EXPECT_EQ(s->getContentSize(), engine::Size(50, 100));
        EXPECT_FLOAT_EQ(s->getSkeletonWrapper()->getPositionY(), Enemy5::RENDER_Y);
        EXPECT_TRUE(Enemy::isAnimationPlaying(s->getSkeleton(), "idle"));
        // Fire does not scorch a skeleton.
        s->burn(true);
        EXPECT_EQ(s->getSkeleton()->getColor(), engine::Color3B(255, 255, 255));
    }
}

TEST_F(Enemy5Test, StepsForwardInPushesAndStandsStillBetween) {
    Enemy5* s = plain();
    const float x = s->getPositionX();
    s->setStepTimer(0);
    frames(1);
    // The state changes on the first frame, but the push comes later, from an event in the step
    // animation. That is why speed and friction are read only after stepUntil() has seen
    // isWalking().
    EXPECT_EQ(s->getState(), Enemy5::STATE_SKELETON_STEP);
    EXPECT_TRUE(stepUntil([&] { return s->isWalking(); }, 60)) << "the step's walk event pushes it";
    EXPECT_FLOAT_EQ(s->getV().x, Enemy5::STEP_SPEED);
    EXPECT_FLOAT_EQ(s->getFriction(), Enemy5::WALK_FRICTION);
    EXPECT_TRUE(stepUntil([&] { return s->getState() == Enemy::STATE_IDLE; }, 120));
    EXPECT_GT(s->getPositionX(), x + 50);
    EXPECT_FALSE(s->isWalking());
    // Walking friction holds only during a push. If it stayed on, the skeleton would not stand
    // still between steps with its usual 0.5.
    EXPECT_FLOAT_EQ(s->getFriction(), 0.5f);
    // It never takes the run state, however it slides.
    s->setVX(300);
    frames(1);
    EXPECT_NE(s->getState(), Enemy::STATE_RUN);
}

TEST_F(Enemy5Test, ThrowsABoneOnlyAtAHeroNoHigherThan32PxAboveIt) {
    struct Row {
        const char* name;
        float dy;
        bool throws;
    };
    // The 31 and 33 px rows bracket the limit of 32 px above the skeleton. There is no such limit
    // downward at 80 px.
    const Row rows[] = {{"level", 0, true}, {"31 px up", 31, true}, {"33 px up", 33, false}, {"below", -80, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy5* s = plain();
        // The hero stands to the left of a skeleton facing right, so a throw has to turn it first,
        // which the scale of -1 below confirms.
        hero->setPosition(s->getPositionX() - 300, s->getPositionY() + row.dy);
        see(s);
        // A tiny positive value, so that the next frame's countdown carries the timer past zero. A
        // timer already below zero is the resting state of a skeleton that has finished throwing,
        // as the next test shows.
        s->setThrowTimer(0.001f);
        frames(1);
        EXPECT_EQ(s->getState() == Enemy5::STATE_SKELETON_THROW, row.throws);
        EXPECT_GE(s->getThrowTimer(), 3) << "renewed either way";
        // Long enough for the throw to release its bone and return to idle, but shorter than the
        // renewed timer of at least 3 s, so a second throw cannot blur the count.
        seconds(1.2f);
        EXPECT_EQ(countOf(Enemy5::MSG_SKELETON_THROW), row.throws ? 1 : 0);
        if (row.throws) {
            EXPECT_FLOAT_EQ(s->getScaleX(), -1) << "it turned to the hero";
            EXPECT_EQ(s->getState(), Enemy::STATE_IDLE);
        }
        messages.clear();
        drop(s);
    }
}

TEST_F(Enemy5Test, ANegativeAggressivityThrowsAtMostOnce) {
    Enemy5* s = plain();
    s->setAggressivity(-1);
    putHero(s->getPositionX() + 300, FLOOR_TOP);
    see(s);
    s->setThrowTimer(0.001f);
    // A renewed timer starts at 3 s or more in the test above, so eight seconds leave room for a
    // further throw if the timer were renewed. Instead it stays below zero and the count stays at
    // one.
    seconds(8);
    EXPECT_EQ(countOf(Enemy5::MSG_SKELETON_THROW), 1);
    EXPECT_LT(s->getThrowTimer(), 0);
}

TEST_F(Enemy5Test, RollsOnlyWithItsSpecialAtAHeroAtItsHeight) {
    struct Row {
        const char* name;
        const char* special;
        float dx;
        float dy;
        bool rolls;
    };
    // Each refusing row breaks one condition only: the special, the height or the distance. A 4 px
    // difference in height still counts as the same height and 5 px does not; 300 px is near
    // enough and 520 px is not.
    const Row rows[] = {
        {"special, same height", "1", 300, 0, true},
        {"special listed among others", "3,1", -300, 4, true},
        {"no special", "", 300, 0, false},
        {"5 px higher", "1", 300, 5, false},
        {"too far", "1", 520, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy5* s = plain(row.special);
        putHero(s->getPositionX() + row.dx, s->getBottom() + row.dy);
        see(s);
        bool rolled = false;
        // doSpecialAttack() may decline even when a roll is possible, so it gets up to 40 tries. A
        // row that must not roll has to be refused all 40 times. No frames pass in between, so the
        // distances stay as set.
        for (int i = 0; i < 40 && !rolled; ++i) rolled = s->doSpecialAttack();
        EXPECT_EQ(rolled, row.rolls);
        drop(s);
    }
}

TEST_F(Enemy5Test, ARollShrinksTheBodyAndAWallEndsIt) {
    Enemy5* s = plain("1");
    putHero(s->getPositionX() + 400, s->getBottom());
    see(s);
    const float bottom = s->getBottom();
    // Repeats until the roll is accepted and has no limit of its own. It ends because the special,
    // the height and the distance set above all allow a roll; changing one of them could keep it
    // running forever.
    while (!s->doSpecialAttack()) {
    }
    EXPECT_EQ(s->getState(), Enemy5::STATE_SKELETON_ROLL);
    EXPECT_FLOAT_EQ(s->getContentSize().height, Enemy5::ROLL_HEIGHT);
    // The body gets lower but its feet must stay on the floor, so the position has to follow the
    // change of height. The wrapper's own offset changes too, to keep the drawing aligned with the
    // smaller body.
    EXPECT_NEAR(s->getBottom(), bottom, 0.01f);
    EXPECT_FLOAT_EQ(s->getSkeletonWrapper()->getPositionY(), Enemy5::ROLL_RENDER_Y);
    EXPECT_FALSE(s->allowFlip());
    const float x = s->getPositionX();
    frames(10);
    EXPECT_GT(s->getPositionX(), x + 20) << "driven toward the hero every tick";
    // Called directly, without a real wall. Ending the roll must restore the full height and keep
    // the feet in place; the tolerance is wider here because ten frames of movement lie in
    // between.
    s->onHitWall(nullptr);
    EXPECT_EQ(s->getState(), Enemy::STATE_IDLE);
    EXPECT_FLOAT_EQ(s->getContentSize().height, Enemy5::BODY_HEIGHT);
    EXPECT_NEAR(s->getBottom(), bottom, 0.5f);
    EXPECT_FLOAT_EQ(s->getScaleX(), 1) << "a rolling skeleton does not turn at the wall";
}

TEST_F(Enemy5Test, AKillingHitMakesItVanishAndReportItsRemoval) {
    Enemy5* s = plain();
    // One point of three: the hit counts but leaves 2, so the skeleton stays alive and visible.
    EXPECT_TRUE(s->attackedBy(hero, engine::Vec2(), 1, s->getPosition()));
    EXPECT_FALSE(s->hasDied());
    EXPECT_TRUE(s->isVisible());
    seconds(0.6f);
    // A stomp takes one point, so with the two that are left it would survive. Lowering its health
    // to 1 makes the next stomp the killing one.
    s->setFullHP(1);
    EXPECT_TRUE(s->stompedBy(hero));
    EXPECT_FALSE(s->isVisible());
    // The skeleton is hidden at once, while the removal message is given a few frames to arrive.
    // It must come exactly once.
    frames(4);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1);
}

TEST_F(Enemy5Test, TheBurningSkeletonsFlameKeepsStompsOffAndWaterHighOnItPutsItOut) {
    engine::ParticleSystemQuad* flame = engine::ParticleSystemQuad::create();
    world->addChild(flame);
    auto* s = new Enemy5Fire(flame);
    // Checked before skeleton() places and wakes it, because waking is what lights the flame.
    EXPECT_FALSE(s->isFireActive()) << "asleep it does not burn";
    skeleton(s);
    EXPECT_TRUE(s->isFireActive());
    frames(1);
    // Placed in the tick, before the world moves the skeleton on.
    EXPECT_NEAR(flame->getPositionX(), s->getPositionX(), 1);
    EXPECT_NEAR(flame->getPositionY(), s->getPositionY() + Enemy5Fire::FIRE_Y, 1);

    EXPECT_FALSE(s->stompedBy(hero));
    // Immunity belongs to the hero, so the same burning skeleton that refused the stomp a line
    // earlier now accepts it. It is set back to 0 so that the last stomp depends on the flame
    // alone.
    hero->antiFlameTime = 3;
    EXPECT_TRUE(s->stompedBy(hero)) << "fire immunity lets the hero stomp it";
    hero->antiFlameTime = 0;
    seconds(0.6f);

    auto* low = new BulletWater();
    low->autorelease();
    // The last argument is the point of the hit. At 20 px above the skeleton's position the water
    // counts as a hit but leaves the flame; at 21 px it puts it out. Both carry 0 damage, so only
    // the two stomps cost health and the skeleton is still alive, with 1 of 3, when it is woken
    // again.
    EXPECT_TRUE(s->attackedBy(low, engine::Vec2(), 0, s->getPosition() + engine::Vec2(0, 20)));
    EXPECT_TRUE(s->isFireActive()) << "20 px up is not high enough";
    seconds(0.6f);
    auto* high = new BulletWater();
    high->autorelease();
    EXPECT_TRUE(s->attackedBy(high, engine::Vec2(), 0, s->getPosition() + engine::Vec2(0, 21)));
    EXPECT_FALSE(s->isFireActive());
    EXPECT_EQ(countOf(Enemy5::MSG_SKELETON_FIRE_OUT), 1);
    seconds(0.6f);
    EXPECT_TRUE(s->stompedBy(hero)) << "put out, it can be stomped";
    s->deactivate();
    s->activate();
    EXPECT_TRUE(s->isFireActive()) << "waking again lights it";
}

TEST_F(Enemy5Test, TheShieldBlocksMeleeFireballsAndShotsButNotToxinOrStomps) {
    struct Row {
        const char* name;
        std::function<Entity*(Hero*)> make;
        // Also tells the rows apart: a positive value is the speed of the push after a block, 0
        // means the shield does not stop this attacker.
        float push;
    };
    const Row rows[] = {
        {"the stick", [](Hero* h) { return new HeroStickObj(h); }, Enemy5Shield::BLOCK_PUSH},
        {"a fireball shell", [](Hero*) { return new Kame(nullptr); }, Enemy5Shield::BLOCK_PUSH},
        {"a water shot", [](Hero*) { return new BulletWater(); }, Enemy5Shield::BLOCK_PUSH_SHOT},
        {"a lava shot", [](Hero*) { return new BulletLava(); }, Enemy5Shield::BLOCK_PUSH_SHOT},
        {"a toxic shot", [](Hero*) { return new BulletToxic(); }, 0},
        {"a stomp", [](Hero* h) { return h; }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* s = skeleton(new Enemy5Shield(nullptr));
        // The hero and the attacker are both on the left of a skeleton facing right, so a block
        // has to turn it to -1 first. The push away from that facing is then to the right, hence
        // positive.
        putHero(s->getPositionX() - 100, FLOOR_TOP);
        Entity* attacker = row.make(hero);
        // The other attackers are newly made for their row and are handed to the autorelease pool.
        // The hero belongs to the fixture and must not be released here.
        if (attacker != hero) attacker->autorelease();
        attacker->setPosition(s->getPositionX() - 40, s->getPositionY());
        attacker->setV(500, 0);
        std::vector<int> attackerCodes;
        attacker->setCallback([&](Entity*, int code) { attackerCodes.push_back(code); });
        const bool blocked = row.push > 0;
        // A stomp has its own entry point and takes one point, like the damage of 1 passed for the
        // others. Health therefore ends at 2 when the hit counts and at 3 when it is blocked.
        const bool counted =
            attacker == hero ? s->stompedBy(hero) : s->attackedBy(attacker, engine::Vec2(), 1, s->getPosition());
        EXPECT_EQ(counted, !blocked);
        EXPECT_FLOAT_EQ(s->getHP(), blocked ? 3 : 2);
        if (blocked) {
            EXPECT_EQ(s->getState(), Enemy5::STATE_SKELETON_WARD);
            EXPECT_FLOAT_EQ(s->getScaleX(), -1) << "it faces what came at it";
            EXPECT_FLOAT_EQ(s->getV().x, row.push) << "pushed back away from its facing";
            // The stick stays in the hero's hand and is not used up. A blocked shell or shot has
            // to report at least one code to its callback.
            if (attacker->getType() != EntityType::HERO_STICK) {
                EXPECT_FALSE(attackerCodes.empty()) << "burst";
            }
        }
        drop(s);
    }
}

TEST_F(Enemy5Test, TheShieldSkeletonDashesAtANearHeroWithItsSwordLive) {
    auto* sword = new Enemy5ShieldSword();
    world->addEntity(sword);
    auto* s = skeleton(new Enemy5Shield(sword));
    // Skeleton and sword refer to each other: the skeleton takes the sword when it is made, and
    // the sword gets its owner afterwards. Both links are in place before onReady() is called.
    sword->setOwner(s);
    s->onReady();
    EXPECT_GE(s->getSwordTimer(), 2.5f);
    EXPECT_LT(s->getSwordTimer(), 3.0f);
    frames(1);
    EXPECT_NEAR(sword->getPositionX(), s->getPositionX() + Enemy5Shield::SWORD_X, 1);
    EXPECT_NEAR(sword->getPositionY(), s->getPositionY(), 1);
    // Outside a dash the sword is carried along in front of the skeleton but touches nothing.
    EXPECT_FALSE(sword->isAllowCollision());

    // Too far: the countdown runs out and nothing happens.
    putHero(s->getPositionX() - 250, s->getBottom());
    see(s);
    // Both approaches force the countdown to its end, so only the distance differs: 250 px is too
    // far for a dash, 150 px is near enough.
    s->setSwordTimer(0);
    frames(1);
    EXPECT_NE(s->getState(), Enemy5::STATE_SKELETON_SWORD);

    putHero(s->getPositionX() - 150, s->getBottom());
    see(s);
    s->setSwordTimer(0);
    frames(1);
    EXPECT_EQ(s->getState(), Enemy5::STATE_SKELETON_SWORD);
    EXPECT_FLOAT_EQ(s->getScaleX(), -1);
    EXPECT_LT(s->getV().x, -700);
    EXPECT_TRUE(sword->isAllowCollision());
    // The tolerance is 20 px here instead of 1. At more than 700 px per second the skeleton covers
    // about 12 px in a frame, so a sword placed before that move trails by as much.
    EXPECT_NEAR(sword->getPositionX(), s->getPositionX() - Enemy5Shield::SWORD_X, 20) << "it goes ahead of the dash";
    EXPECT_FALSE(s->allowFlip());
    EXPECT_TRUE(stepUntil([&] { return s->getState() != Enemy5::STATE_SKELETON_SWORD; }, 120));
    // The sword has to go dead together with the dash, or merely walking into the skeleton's sword
    // would still count as a hit.
    EXPECT_FALSE(sword->isAllowCollision());
}

TEST_F(Enemy5Test, BonesFlyBySideAndAskToGoWhenTheyHitOrLeave) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        auto* bone = new Enemy5Weapon(right);
        EXPECT_EQ(bone->getType(), EntityType::ENEMY_WEAPON);
        EXPECT_EQ(bone->getContentSize(), engine::Size(20, 20));
        // Only the sideways speed and the spin change sign with the side; the upward speed of 150
        // is the same for both.
        EXPECT_EQ(bone->getV(), engine::Vec2(right ? 400 : -400, 150));
        EXPECT_FLOAT_EQ(bone->getAngularSpeed(), right ? 800 : -800);
        EXPECT_FLOAT_EQ(bone->getRestitution(), 1);
        EXPECT_FLOAT_EQ(bone->getGravityRatio(), 0.4f);
        std::vector<int> codes;
        bone->setCallback([&](Entity*, int code) { codes.push_back(code); });
        bone->setPosition(X, FLOOR_TOP + 100);
        world->addEntity(bone);
        frames(1);
        EXPECT_TRUE(codes.empty());
        // A hit is reported once and nothing more: the bone stays in the world, and whoever
        // receives the code has to take it out, as the test does at the end of the loop.
        bone->onHitWall(nullptr);
        EXPECT_EQ(codes, std::vector<int>{Enemy5Weapon::MSG_HIT});
        codes.clear();
        bone->setPosition(-5000, FLOOR_TOP + 100);
        frames(2);
        // Only the presence of a code is checked, since a bone out of view may ask again on each
        // of the two frames.
        EXPECT_FALSE(codes.empty()) << "out of view";
        world->removeEntity(bone, true);
        frames(1);
    }
}

TEST_F(Enemy5Test, BonePiecesFlyApartAndGoWithinALifeOfUnderASecond) {
    // A fixed seed makes the random speeds and lives the same on every run.
    engine::RandomHelper::seed(5);
    for (int i = 0; i < 6; ++i) {
        auto* piece = new Enemy5Debris();
        const float speed = piece->getV().length();
        // Speeds run from 300 to 400. The tenth on either side absorbs rounding when the length is
        // computed back from the two components.
        EXPECT_GE(speed, 299.9f);
        EXPECT_LT(speed, 400.1f);
        EXPECT_GE(piece->getLife(), 0.5f);
        EXPECT_LT(piece->getLife(), 0.8f);
        EXPECT_FALSE(piece->isAllowCollision());
        piece->setPosition(X, FLOOR_TOP + 200);
        world->addEntity(piece);
    }
    // Just over the longest possible life of 0.8 s, so every piece has to be gone, whatever it
    // drew.
    seconds(0.85f);
    // Gone from the world (and freed with it: only the list is read).
    for (Entity* e : world->getEntityList()) EXPECT_EQ(dynamic_cast<Enemy5Debris*>(e), nullptr);
}

}  // namespace
