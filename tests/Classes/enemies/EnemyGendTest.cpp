// The Gendruwo family in a bare world: the three kinds' numbers, blocked and
// punched-away hits, the stomp guard, the leap and its landing, the hand box,
// the berserk thresholds and the hide that follows, with countdowns that act
// once whatever the frame time; and, in a level, the hand leaving with its owner.
#include "Classes/enemies/EnemyGend.h"

#include <cmath>
#include <string>

#include "Classes/enemies/EnemyGendBat.h"
#include "Classes/enemies/EnemyHP.h"
#include "Classes/enemies/EnemyHandAttack.h"
#include "Classes/enemies/EnemyYeti.h"
#include "Classes/enemies/EnemyZombie.h"
#include "Classes/level/LevelPhase.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/NodeRTT.h"
#include "tests/Classes/enemies/EnemyWorldFixture.h"
#include "tests/Classes/level/LevelFixture.h"

namespace {

// Drives the three Gendruwo kinds through hits, attacks, the berserk phase and the hide. Probe
// opens a few protected fields, so a test can start just above an HP threshold or count how often
// a flag is set. The fixture's gend() pairs an enemy with its hand box, waits until the entering
// leap has landed and holds back its own attacks; tests then set it off by hand and step frames
// until a state or message appears. EnemyGendLevelTest lets a real level create the enemies, to
// check that owner and hand leave together.
template <typename Base>
class Probe : public Base {
public:
    using Base::Base;
    // lastHP is set along with hp, so no older value is left behind when the next hit is measured.
    void setHPValue(float value) {
        this->hp = value;
        this->lastHP = value;
    }
    // Takes the request back by hand, so that a loop can notice if it is set a second time.
    void clearHidePending() { this->hidePending = false; }
    void setBerserk(float seconds) { this->berserkTimer = seconds; }
};
using ProbeGend = Probe<EnemyGend>;

class EnemyGendTest : public EnemyWorldFixture {
protected:
    // The hand is made first because the enemy's constructor takes it, and it learns its owner
    // afterwards. An attack timer of 100 s keeps the enemy from attacking by itself, and the
    // messages of the entering leap are dropped, so tests count from zero.
    template <typename T = ProbeGend>
    T* gend(float x = X) {
        auto* hand = new EnemyHandAttack();
        hand->setRect(100, 50);
        world->addEntity(hand);
        auto* g = new T(world, hand);
        hand->setOwner(g);
        place(g, x);
        // Let the entering leap land and settle.
        stepUntil([&] { return g->isOnGround() && g->getState() == WalkEntity::STATE_IDLE; }, 600);
        g->setAttackTimer(100);
        messages.clear();
        return g;
    }
    void see(Enemy* e) { e->onSeeHero(hero, true); }
};

TEST_F(EnemyGendTest, TheThreeKindsShareTheBodyAndDifferInHPAttacksAndLook) {
    struct Row {
        const char* skeleton;
        float hp;
        std::vector<int> attacks;
        float renderY;
        float barOffset;
    };
    auto check = [&](EnemyGend* g, const Row& row) {
        SCOPED_TRACE(row.skeleton);
        EXPECT_EQ(g->getEnemyType(), Enemy::GENDRUWO);
        EXPECT_EQ(g->getSkeletonName(), row.skeleton);
        EXPECT_FLOAT_EQ(g->getFullHP(), row.hp);
        EXPECT_EQ(g->getSpecialAttacks(), row.attacks);
        ASSERT_NE(g->getSkeletonWrapper(), nullptr);
        EXPECT_FLOAT_EQ(g->getSkeletonWrapper()->getPositionY(), row.renderY);
        EXPECT_FLOAT_EQ(g->getContentSize().width, 80);
        EXPECT_FLOAT_EQ(g->getContentSize().height, 205);
        EXPECT_FLOAT_EQ(g->getActivatedYMin(), -448);
        EXPECT_EQ(g->getNumCoins(), 7);
        g->setScaleX(-1);
        EXPECT_FLOAT_EQ(g->getPositionCoin().x, -64);
        g->showHPBar();
        // The bar sits above the middle of the 205 px body: 102.5 + 20 = 122.5, and 162.5 for the
        // yeti with its offset of 60.
        EXPECT_FLOAT_EQ(g->getHPBar()->getPositionY(), 205 * 0.5f + row.barOffset);
        EnemyHandAttack* hand = g->getHand();
        EXPECT_EQ(hand->getType(), EntityType::HAND_ATTACK);
        EXPECT_FLOAT_EQ(hand->getGravityRatio(), 0);
        EXPECT_FALSE(hand->isAllowStaticCollision());
    };
    // The bat kind has attack 101 in place of 3; the yeti keeps all three and adds 201. The
    // enemies stand 600 px apart.
    check(gend(), Row{"gendruwo", 20, {1, 2, 3}, -9, 20});
    check(gend<EnemyGendBat>(X + 600), Row{"gendruwo_bat", 25, {1, 2, 101}, -9, 20});
    check(gend<EnemyYeti>(X + 1200), Row{"gendruwo_yet", 50, {1, 2, 3, 201}, 12, 60});
}

TEST_F(EnemyGendTest, ALowHitIsWardedOffAndTheSameHitInTheAirCounts) {
    ProbeGend* g = gend();
    placeHero(X + 150, 0);
    see(g);
    frames(1);
    Entity* stick = attacker(EntityType::HERO_STICK, X + 80, FLOOR_TOP + 40);
    // The contact point lies 40 px above the floor on a 205 px body, well under its middle, which
    // makes this a low hit.
    const engine::Vec2 legs(X + 40, FLOOR_TOP + 40);
    EXPECT_FALSE(g->attackedBy(stick, engine::Vec2(-400, 0), 1, legs));
    EXPECT_FLOAT_EQ(g->getHP(), 20);
    EXPECT_EQ(g->getState(), EnemyGend::STATE_GENDRUWO_WARD);
    EXPECT_FLOAT_EQ(g->getV().x, -EnemyGend::WARD_HOP_X) << "it hops back, away from the hero";
    EXPECT_GT(g->getScaleX(), 0) << "facing the attacker";
    ASSERT_TRUE(stepUntil([&] { return g->getState() == WalkEntity::STATE_IDLE && g->isOnGround(); }, 240));
    g->setNotAttackable(0);
    // In the air, the same hit counts.
    g->setVY(600);
    frames(3);
    ASSERT_FALSE(g->isOnGround());
    // Measured from the body's new height, 60 px under its centre, so the hit is still a low one
    // and being in the air is the difference.
    const engine::Vec2 legsNow(X, g->getPositionY() - 60);
    EXPECT_TRUE(g->attackedBy(stick, engine::Vec2(-400, 0), 1, legsNow));
    EXPECT_FLOAT_EQ(g->getHP(), 19);
    EXPECT_TRUE(Enemy::isAnimationPlaying(g->getSkeleton(), "attacked2"));
}

TEST_F(EnemyGendTest, HighShotsAreMostlyPunchedAwayAndShotsDuringTheLeapNeverHurt) {
    ProbeGend* g = gend();
    // A punch or a counted hit is a matter of chance. The fixed seed repeats the same draws, and
    // the wide bounds below leave room for the share to vary.
    engine::RandomHelper::getEngine().seed(7);
    int punched = 0;
    int counted = 0;
    for (int i = 0; i < 60; ++i) {
        Entity* shot = attacker(EntityType::BULLET, X - 60, g->getPositionY() + 30);
        g->setNotAttackable(0);
        g->changeState(WalkEntity::STATE_IDLE, true);
        const float before = g->getHP();
        // At 0.1 a shot, 60 shots cost at most 6 of the 20 HP, so it cannot die during the loop. A
        // punched-away shot also returns true, which is why the HP decides between the two
        // outcomes.
        ASSERT_TRUE(g->attackedBy(shot, engine::Vec2(400, 300), 0.1f, shot->getPosition()));
        if (g->getHP() == before) {
            ++punched;
            EXPECT_EQ(g->getState(), Enemy::STATE_CLOSE_ATTACK);
        } else {
            ++counted;
            EXPECT_FLOAT_EQ(g->getV().y, 0) << "a shot's push loses its upward part";
        }
    }
    EXPECT_GT(punched, 30);
    EXPECT_GT(counted, 8);
    g->changeState(EnemyGend::STATE_GENDRUWO_JUMP, true);
    g->setNotAttackable(0);
    Entity* shot = attacker(EntityType::BULLET, X - 60, g->getPositionY() + 30);
    const float hp = g->getHP();
    EXPECT_FALSE(g->attackedBy(shot, engine::Vec2(400, 300), 1, shot->getPosition()));
    EXPECT_FLOAT_EQ(g->getHP(), hp);
}

TEST_F(EnemyGendTest, AStompCountsOnlyThreeSecondsAfterTheLastCountedHitAndNotOnACrawl) {
    ProbeGend* g = gend();
    frames(190);  // more than 3 s since it was made
    Entity* high = attacker(EntityType::HERO_STICK, X - 60, g->getPositionY() + 60);
    placeHero(X - 20, 220);
    EXPECT_TRUE(g->stompedBy(hero));
    EXPECT_TRUE(Enemy::isAnimationPlaying(g->getSkeleton(), "attacked2"));
    ASSERT_TRUE(stepUntil([&] { return g->getState() == WalkEntity::STATE_IDLE; }, 240));
    g->setNotAttackable(0);
    // This counted hit starts the three seconds anew: after 120 frames (2 s) a stomp is refused,
    // and after 70 more (about 3.2 s in all) the time is over, leaving the crawl as the sole
    // reason for the refusal.
    EXPECT_TRUE(g->attackedBy(high, engine::Vec2(400, 0), 1, high->getPosition()));
    frames(120);
    EXPECT_FALSE(g->stompedBy(hero)) << "2 s after a counted hit";
    frames(70);
    g->changeState(EnemyGend::STATE_GENDRUWO_CRAWL, true);
    EXPECT_TRUE(g->isCrawling());
    EXPECT_FALSE(g->stompedBy(hero)) << "crawling";
    g->changeState(WalkEntity::STATE_IDLE, true);
    // It counts at once, so the refused stomps did not start the three seconds again.
    EXPECT_TRUE(g->stompedBy(hero));
}

// Builds the enemy by hand because gend() waits out the entering leap and clears the messages this
// test needs.
TEST_F(EnemyGendTest, ItEntersWithALeapThatShakesTheGroundWhereItLands) {
    auto* hand = new EnemyHandAttack();
    hand->setRect(100, 50);
    world->addEntity(hand);
    auto* g = new ProbeGend(world, hand);
    hand->setOwner(g);
    placeHero(X + 300, 0);
    g->setPosition(X, FLOOR_TOP + 103);
    world->addEntity(g);
    g->retain();
    held.push_back(g);
    g->setCallback([this](Entity*, int code) { messages.push_back(code); });
    g->onSeeHero(hero, true);  // the level's hero check wakes it
    EXPECT_EQ(g->getState(), EnemyGend::STATE_GENDRUWO_JUMP);
    ASSERT_TRUE(stepUntil([&] { return countOf(EnemyGend::MSG_GENDRUWO_LANDING) > 0; }, 300));
    EXPECT_EQ(g->getState(), EnemyGend::STATE_GENDRUWO_JUMP_LANDING);
    EXPECT_FLOAT_EQ(g->getGravityRatio(), 1);
    EXPECT_NEAR(g->getPositionX(), X + 300, 40) << "it lands at the hero";
    EXPECT_EQ(countOf(EnemyGend::MSG_GENDRUWO_LANDING), 1);
}

TEST_F(EnemyGendTest, ThePunchLungesAndSwitchesTheHandOnOnlyDuringTheSwing) {
    ProbeGend* g = gend();
    placeHero(X + 250, 0);
    see(g);
    EnemyHandAttack* hand = g->getHand();
    EXPECT_FALSE(hand->isAllowCollision());
    ASSERT_TRUE(g->attackSpPunch());
    EXPECT_EQ(g->getState(), EnemyGend::STATE_GENDRUWO_PUNCH);
    EXPECT_FLOAT_EQ(g->getV().x, EnemyGend::PUNCH_SPEED);
    EXPECT_FLOAT_EQ(g->getAttackTimer(), EnemyGend::ATTACK_WAIT);
    ASSERT_TRUE(stepUntil([&] { return hand->isAllowCollision(); }, 120)) << "\"hand_start\"";
    // The hand is 100 px wide, so its centre lies 50 px past the body's edge when the two boxes
    // touch.
    EXPECT_NEAR(hand->getPositionX(), g->getRight() + 50, 15) << "just in front";
    EXPECT_NEAR(hand->getPositionY(), g->getPositionY() - 10, 1);
    ASSERT_TRUE(stepUntil([&] { return g->getState() == WalkEntity::STATE_IDLE; }, 120));
    EXPECT_FALSE(hand->isAllowCollision());
    // Too far, or too high: no punch.
    placeHero(g->getPositionX() + 360, 0);
    EXPECT_FALSE(g->attackSpPunch());
    placeHero(g->getPositionX() + 200, 210);
    EXPECT_FALSE(g->attackSpPunch());
}

// The next attempt was 3 s away; one tick beside the hero cuts the wait to NEAR_ATTEMPT. The hero
// gets gravity and ten frames first so that he stands on the floor.
TEST_F(EnemyGendTest, AHeroStandingNearBringsTheNextAttemptWithinAFifthOfASecond) {
    ProbeGend* g = gend();
    g->setAggressivity(-1);
    placeHero(X + 80, 0);
    hero->setGravityRatio(1);
    frames(10);
    see(g);
    g->setAttackTimer(3);
    g->updateLife(FRAME);
    EXPECT_FLOAT_EQ(g->getAttackTimer(), EnemyGend::NEAR_ATTEMPT);
}

// With 20 HP, going from 14 to 12 passes the upper threshold: 10 s of berserk, then a hide of 60
// s. From 8 to 6 passes the lower one: 14 s and 30 s. A single hit from 14 to 4 passes both and
// gets the 10 s of the first with the 30 s hide of the second.
TEST_F(EnemyGendTest, HPThresholdsStartTheBerserkLeapsAndTheHideAfterThem) {
    struct Row {
        const char* what;
        float from;
        float to;
        float berserk;
        float hide;
    };
    for (const Row& row : {Row{"70 % to 60 %", 14, 12, 10, 60}, Row{"70 % straight to 20 %", 14, 4, 10, 30},
                           Row{"40 % to 30 %", 8, 6, 14, 30}, Row{"50 % to 45 %", 10, 9, 0, 0}}) {
        SCOPED_TRACE(row.what);
        ProbeGend* g = gend();
        g->setHPValue(row.from);
        Entity* high = attacker(EntityType::HERO_STICK, X - 60, g->getPositionY() + 60);
        ASSERT_TRUE(g->attackedBy(high, engine::Vec2(400, 0), row.from - row.to, high->getPosition()));
        EXPECT_FLOAT_EQ(g->getBerserkTimer(), row.berserk);
        if (row.berserk > 0) {
            for (float t = 0; t < row.berserk + 1; t += 0.5f) g->updateLife(0.5f);
            EXPECT_TRUE(g->isHidePending());
            EXPECT_FLOAT_EQ(g->getHideDuration(), row.hide);
        }
        world->removeEntity(g, true);
        frames(1);
    }
}

TEST_F(EnemyGendTest, BerserkAndHideCountdownsActOnceWhenTheyEndWhateverTheFrameTime) {
    for (float dt : {1.0f / 60, 0.5f, 2.5f, 7.0f}) {
        SCOPED_TRACE(dt);
        ProbeGend* g = gend();
        g->setAggressivity(-1);
        // The berserk phase ends once: the pending hide is set on one tick only.
        g->setBerserk(10);
        int pendingTicks = 0;
        // 40 s are four times the phase, so a countdown that started over would show up as a
        // second request. With ticks of 7 s the timer goes 10, 3, -4 and must still act once.
        for (float t = 0; t < 40; t += dt) {
            g->updateLife(dt);
            if (g->isHidePending()) {
                ++pendingTicks;
                g->clearHidePending();
            }
        }
        EXPECT_EQ(pendingTicks, 1);
        EXPECT_LE(g->getBerserkTimer(), 0);
        // The hide ends once: one unhide report, collision back, gravity 2.
        messages.clear();
        g->hide(30);
        EXPECT_TRUE(g->isHiding());
        EXPECT_FALSE(g->isAllowCollision());
        // 70 s hold more than two hides of 30 s, so a repeated end would be reported twice. The
        // world is not stepped, so the enemy does not land and keeps LEAP_GRAVITY.
        for (float t = 0; t < 70; t += dt) g->updateLife(dt);
        EXPECT_EQ(countOf(EnemyGend::MSG_GENDRUWO_UNHIDE), 1);
        EXPECT_FALSE(g->isHiding());
        EXPECT_TRUE(g->isAllowCollision());
        EXPECT_FLOAT_EQ(g->getGravityRatio(), EnemyGend::LEAP_GRAVITY);
        world->removeEntity(g, true);
        frames(1);
    }
}

TEST_F(EnemyGendTest, TheHidingLeapCarriesItOutOfSightAndReportsIt) {
    ProbeGend* g = gend();
    // This bare world keeps only 300 px around the view active; a level
    // keeps 800, enough for the whole leap.
    g->setMaxUpdateDist(1200);
    g->hide(30);
    ASSERT_EQ(g->getState(), EnemyGend::STATE_GENDRUWO_JUMP);
    ASSERT_TRUE(stepUntil([&] { return countOf(EnemyGend::MSG_GENDRUWO_HIDDEN) > 0; }, 240));
    EXPECT_FALSE(g->isVisible());
    EXPECT_FLOAT_EQ(g->getGravityRatio(), 0);
    EXPECT_FLOAT_EQ(g->getV().length(), 0);
    EXPECT_FALSE(g->isAttackable());
    g->endHide();
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(countOf(EnemyGend::MSG_GENDRUWO_UNHIDE), 1);
    ASSERT_TRUE(stepUntil([&] { return countOf(EnemyGend::MSG_GENDRUWO_LANDING) > 0; }, 600))
        << "it drops back in and shakes the ground";
}

TEST_F(EnemyGendTest, TheVariantsStartTheirOwnAttacks) {
    auto* bat = gend<EnemyGendBat>();
    ASSERT_TRUE(bat->doSpAttack(EnemyGendBat::ATT_BAT));
    EXPECT_EQ(bat->getState(), EnemyGendBat::STATE_GENDRUWO_BAT);
    ASSERT_TRUE(stepUntil([&] { return bat->getState() == WalkEntity::STATE_IDLE; }, 240));
    EXPECT_EQ(countOf(EnemyGendBat::MSG_GENDRUWO_BAT), 1);
    // gend() clears the messages, so the bat's report has to be counted before the yeti is made.
    auto* yeti = gend<EnemyYeti>(X + 600);
    ASSERT_TRUE(yeti->doSpAttack(EnemyYeti::ATT_SNOW));
    EXPECT_EQ(yeti->getState(), EnemyYeti::STATE_GENDRUWO_SNOW_KICK);
    ASSERT_TRUE(stepUntil([&] { return yeti->getState() == WalkEntity::STATE_IDLE; }, 240));
    EXPECT_EQ(countOf(EnemyYeti::MSG_GENDRUWO_SNOW_KICK), 1);
    EXPECT_FALSE(yeti->doSpAttack(EnemyGendBat::ATT_BAT));
}

TEST_F(EnemyGendTest, TheCrawlRunsLowAndFastForASecond) {
    ProbeGend* g = gend();
    placeHero(X + 300, 0);
    hero->setGravityRatio(1);
    frames(10);
    see(g);
    ASSERT_TRUE(g->attackSpCrawl());
    ASSERT_TRUE(stepUntil([&] { return g->isCrawling(); }, 120));
    EXPECT_FLOAT_EQ(g->getContentSize().height, EnemyGend::CRAWL_HEIGHT);
    // The position is the body's centre, so when the height shrinks the centre must drop too for
    // the feet to stay on the floor.
    EXPECT_NEAR(g->getBottom(), FLOOR_TOP, 1);
    frames(5);
    EXPECT_FLOAT_EQ(g->getWalkSpeed(), EnemyGend::CRAWL_SPEED);
    EXPECT_GT(g->getV().x, 0) << "along its facing, at the hero";
    // With the five frames above this allows 75, or 1.25 s, for a crawl of one second.
    ASSERT_TRUE(stepUntil([&] { return !g->isCrawling(); }, 70)) << "a second later";
    EXPECT_FLOAT_EQ(g->getContentSize().height, EnemyGend::BODY_HEIGHT);
}

// --- in a level -------------------------------------------------------------------------

class EnemyGendLevelTest : public LevelFixture {
protected:
    // Compares pointers and does not read the entity, so it can also be asked about one that has
    // left.
    bool inWorld(const Entity* e) const {
        const auto& list = level->getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    Enemy* make(const std::string& name, float x) {
        // The object's x is its left edge: for a centre of 700 and a width of 96 it is 652.
        engine::ValueMap o{{"name", engine::Value(name)}, {"x", engine::Value(x - 48)},   {"y", engine::Value(200)},
                           {"width", engine::Value(96)},  {"height", engine::Value(192)}, {"id", engine::Value(90)}};
        return level->createEnemy(x, 200, name, o, false);
    }
};

TEST_F(EnemyGendLevelTest, HandBoxesLeaveTheWorldWithTheirOwnerAndForgetIt) {
    level->phase = LevelPhase::PLAYING;  // removals are carried out by the world step
    auto* gend = dynamic_cast<EnemyGend*>(make("enemy_gend", 700));
    auto* zombie = dynamic_cast<EnemyZombie*>(make("enemy_zombie", 1100));
    ASSERT_NE(gend, nullptr);
    ASSERT_NE(zombie, nullptr);
    EnemyHandAttack* hand = gend->getHand();
    Entity* zombieHand = zombie->getHand();
    ASSERT_TRUE(inWorld(hand));
    ASSERT_TRUE(inWorld(zombieHand));
    EXPECT_EQ(hand->getOwner(), gend);
    // The extra references keep both hands readable after the level has let them go; the two
    // release() calls at the end give them back.
    hand->retain();
    zombieHand->retain();
    level->removeEntity(gend, true);
    level->removeEntity(zombie, true);
    driver.step(2, 1.0f / 60);
    EXPECT_FALSE(inWorld(hand));
    EXPECT_FALSE(inWorld(zombieHand));
    EXPECT_EQ(hand->getOwner(), nullptr);
    // The hero walking where the hands were finds nothing pointing at the
    // enemies that left (the sanitizer build would see a stale read).
    if (Hero* h = level->getHero()) {
        h->setPosition(hand->getPosition());
        driver.step(10, 1.0f / 60);
    }
    hand->release();
    zombieHand->release();
}

}  // namespace
