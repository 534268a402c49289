// The long-haired ghosts in a bare world (a floor with its top at y 100), with
// their real skeletons from the sample content; a list of the codes they send
// stands in for the level. The last tests put the sword Kunti in a real level
// for its hit box.
#include "Classes/enemies/Enemy3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy2.h"
#include "Classes/enemies/Enemy3Bomb.h"
#include "Classes/enemies/Enemy3Sword.h"
#include "Classes/enemies/Enemy3SwordObj.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/level/Level.h"
#include "Classes/objects/Bullet.h"
#include "Classes/objects/CoinBlue.h"
#include "engine/base/Log.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/ui/NodeRTT.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Length of one simulated step. The frame counts in the tests are times at this rate, so 40 frames
// are about 0.67 s and 180 are 3 s. Changing it shifts each timing check below.
constexpr float FRAME = 1.0f / 60;
constexpr float FLOOR_TOP = 100;
/// Where the Kunti stands: inside the camera's view, so the world steps it.
constexpr float G = 400;

// Fixture that runs a whole app without a window and puts one floor, one hero and the Kunti under
// test in an empty PlatformerWorld. Tests drive the Kunti by setting its timers and calling its
// attacks directly, then advance time with frames() or stepUntil() and read its state or the
// recorded codes.
class Enemy3Test : public ::testing::Test {
public:
    // The order matters: GData is dropped first so no state from an earlier test leaks in, the app
    // has to run before a scene can be shown, and the world has to be the current scene before the
    // bodies go in. The hero is parked 1500 to the right, beyond the 800 sight range, so a Kunti
    // finds no target until a test moves him.
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // The raw pointer is taken before the move, because the driver owns the app afterwards and
        // the local unique_ptr is empty.
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        world = new PlatformerWorld();
        app->changeScene(world);
        // The position is the middle of the box, so y 50 with a height of 100 gives a top at
        // exactly FLOOR_TOP. The floor runs from x -500 to 3500, wide enough for the teleports
        // tested here.
        addBox(1500, FLOOR_TOP - 50, 4000, 100);
        hero = new Hero(world);
        // Without gravity the hero hangs wherever heroAt() puts him, also in mid-air above a
        // Kunti, so a test can rely on his position over many frames.
        hero->setGravityRatio(0);
        world->addEntity(hero);
        heroAt(G + 1500);
    }
    void TearDown() override {
        MediaMap::destroyInstance();
        GData::destroyInstance();
    }

    Entity* addBox(float x, float y, float w, float h) {
        auto* box = new Entity();
        box->setRect(w, h);
        box->setPosition(x, y);
        world->addStatic(box);
        world->checkActive();
        return box;
    }

    /// An awake Kunti standing on the floor at x, facing right, its codes
    /// recorded, with no decision due unless a test asks.
    template <typename T = Enemy3>
    T* spawn(float x, const std::string& special = "") {
        T* k = make<T>();
        // With the body height of 90 the centre goes to y 146, which leaves the feet 1 above the
        // floor, so the Kunti settles onto it rather than starting inside it.
        k->setPosition(x, FLOOR_TOP + k->getContentSize().height / 2 + 1);
        k->setSpesials(special);
        world->addEntity(k);
        k->setCallback([this](Entity*, int code) { messages.push_back(code); });
        k->activate();
        k->setScaleX(1);
        // The countdown is far longer than the tests that leave it alone usually run, so random
        // decisions don't disturb them. A test that wants a decision sets the timer to 0 and steps
        // one frame.
        k->setDecisionTimer(100);
        frames(40);  // past the warm-up
        // Codes sent during the warm-up are dropped, so countOf() starts from zero for the
        // behaviour under test.
        messages.clear();
        return k;
    }
    template <typename T>
    T* make() {
        // The sword Kunti's constructor takes its blade box as a second argument, so it needs its
        // own branch. It has to be if constexpr: an ordinary if would also compile the
        // one-argument call for Enemy3Sword. The null means this Kunti has no box; Enemy3SwordTest
        // builds one that has.
        if constexpr (std::is_same_v<T, Enemy3Sword>)
            return new Enemy3Sword(world, nullptr);
        else
            return new T(world);
    }

    void frames(int n) { driver.step(n, FRAME); }
    int countOf(int code) const {
        int n = 0;
        for (int m : messages) n += m == code;
        return n;
    }
    // Checks the condition before each step, so a condition that already holds costs no time, and
    // once more after the last step. The default limit of 600 steps is 10 s. The result says
    // whether the condition was met, so callers that ignore it merely wait.
    template <typename F>
    bool stepUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    void heroAt(float x, float feetY = FLOOR_TOP) {
        // The distance from centre to feet is measured on the hero himself, so it holds wherever
        // he stands now. The caller gives the height of the feet, not of the centre.
        hero->setPosition(x, feetY + (hero->getPositionY() - hero->getBottom()));
    }
    /// Lets the Kunti see the hero where he stands.
    void sees(Enemy3* k) {
        k->onSeeHero(hero, true);
        // A fatal assertion in a helper ends only the helper. The test records the failure but
        // carries on with its next line.
        ASSERT_EQ(k->getTargetHero(), hero);
    }
    /// A teleport from start to landing; the x it landed at.
    float teleportOnce(Enemy3* k) {
        k->startTeleport();
        // A teleport takes about 1 s, so 120 frames leave ample room. If startTeleport() is
        // refused, the wait ends at once and the unchanged x is returned.
        stepUntil([&] { return !k->isTeleporting(); }, 120);
        return k->getPositionX();
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    PlatformerWorld* world = nullptr;
    Hero* hero = nullptr;
    std::vector<int> messages;
};

TEST_F(Enemy3Test, TheThreeKuntisShareTheBodyAndDifferInSkinToughnessAndCoins) {
    struct Row {
        const char* name;
        // A function pointer, so the table can hold a different C++ type in each row. The lambdas
        // capture nothing and get the fixture as an argument, which is what lets them convert to
        // it.
        Enemy3* (*make)(Enemy3Test&);
        const char* skin;
        float hp;
        int coins;
    };
    const Row rows[] = {
        {"white", [](Enemy3Test& t) -> Enemy3* { return t.spawn<Enemy3>(G); }, "white", 1, 3},
        {"black", [](Enemy3Test& t) -> Enemy3* { return t.spawn<Enemy3Bomb>(G); }, "black", 1, 3},
        {"sword", [](Enemy3Test& t) -> Enemy3* { return t.spawn<Enemy3Sword>(G); }, "", 4, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy3* k = row.make(*this);
        EXPECT_EQ(k->getEnemyType(), Enemy::KUNTI);
        EXPECT_FLOAT_EQ(k->getFullHP(), row.hp);
        EXPECT_EQ(k->getNumCoins(), row.coins);
        EXPECT_EQ(k->getContentSize(), engine::Size(35, 90));
        EXPECT_FLOAT_EQ(k->getActivatedDist(), 500);
        EXPECT_FLOAT_EQ(k->getActivatedYPlus(), 64);
        EXPECT_FLOAT_EQ(k->getHeroRangeX(), 800);
        EXPECT_FLOAT_EQ(k->getHeroRangeYPlus(), 256);
        EXPECT_FLOAT_EQ(k->getHeroRangeYMin(), -256);
        EXPECT_FLOAT_EQ(k->getSkeletonWrapper()->getPositionY(), -17);
        const spine::SkinData* skin = k->getSkeleton()->getSkeleton()->getSkin();
        if (*row.skin) {
            ASSERT_NE(skin, nullptr);
            EXPECT_EQ(skin->name, row.skin);
        }
        EXPECT_TRUE(Enemy::isAnimationPlaying(k->getSkeleton(), "idle"));
        EXPECT_FLOAT_EQ(k->getHomeX(), G) << "its home is where it entered the scene";
        // The old Kunti is removed and a frame stepped before the next row, so two of them never
        // stand on the same spot.
        world->removeEntity(k, true);
        frames(1);
    }
}

TEST_F(Enemy3Test, AnOrdinaryHitMakesItTeleportUnlessItSharpens) {
    Enemy3* k = spawn(G);
    heroAt(G + 200);
    sees(k);
    EXPECT_FALSE(k->onRegularHit(hero));
    EXPECT_EQ(k->getTargetHero(), nullptr) << "it forgets the hero";
    EXPECT_TRUE(k->isTeleporting());
    EXPECT_FALSE(k->isAllowCollision()) << "nothing can hit it while it is away";
    EXPECT_FALSE(k->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    // Back 0.7 s later, hittable 0.3 s after that.
    frames(41);
    EXPECT_EQ(countOf(Enemy3::MSG_KUNTI_TELEPORT_END), 0);
    // 41 frames are 0.683 s, just short of the 0.7 s return, and 43 are 0.717 s, just past it. The
    // 19 further frames below make 62, or 1.033 s, past the full second after which it can be hit
    // again.
    frames(2);
    EXPECT_EQ(countOf(Enemy3::MSG_KUNTI_TELEPORT_END), 1);
    EXPECT_EQ(countOf(Enemy::MSG_SHOW_IN_DARK), 1);
    EXPECT_FALSE(k->isAllowCollision());
    frames(19);
    EXPECT_TRUE(k->isAllowCollision());
    EXPECT_FALSE(k->isTeleporting());

    // While it sharpens the same hit lands, and one point kills it.
    k->sharpenKnife();
    EXPECT_EQ(k->getState(), Enemy3::STATE_KUNTI_SHARPEN);
    // onRegularHit() only answers whether the hit may land; attackedBy() then applies the damage.
    // That is why the Kunti is still alive between the two calls.
    EXPECT_TRUE(k->onRegularHit(hero));
    EXPECT_FALSE(k->isTeleporting());
    EXPECT_TRUE(k->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_TRUE(k->hasDied());
}

TEST_F(Enemy3Test, AStompOnlyHurtsASharpeningKuntiAndClearsTheDodgeBlock) {
    Enemy3* k = spawn(G);
    // The feet are at y 190, level with the top of a 90 high body standing on the floor at 100,
    // and 10 left of its centre, so the hero is placed as in a stomp.
    heroAt(G - 10, FLOOR_TOP + 90);
    EXPECT_FALSE(k->stompedBy(hero));
    EXPECT_TRUE(k->isTeleporting());
    stepUntil([&] { return !k->isTeleporting(); }, 120);

    // A knife dodge makes ordinary hits land for a while; a stomp ends that.
    k->setDodgeBlockTime(1.5f);
    EXPECT_TRUE(k->onRegularHit(hero));
    // The stomp is refused even though an ordinary hit has just been accepted: the dodge block
    // opens the way for onRegularHit() alone. The refusal starts another teleport, which has to
    // end before the sharpening part.
    EXPECT_FALSE(k->stompedBy(hero));
    EXPECT_FLOAT_EQ(k->getDodgeBlockTime(), 0);
    stepUntil([&] { return !k->isTeleporting(); }, 120);

    k->sharpenKnife();
    // The two teleports have moved the Kunti away from G, so the hero is placed by its present x.
    heroAt(k->getPositionX() - 10, FLOOR_TOP + 90);
    EXPECT_TRUE(k->stompedBy(hero));
    EXPECT_TRUE(k->hasDied());
}

TEST_F(Enemy3Test, AFlyingGhostHurtsItAboutOneTimeInTwoOtherwiseItTeleports) {
    Enemy3* k = spawn(G);
    int counted = 0;
    int teleports = 0;
    for (int i = 0; i < 200; ++i) {
        if (k->hitByMurvelFly()) {
            ++counted;
        } else {
            teleports += k->isTeleporting();
            // The teleport has to finish before the next try, so that isTeleporting() on the next
            // miss reports a new teleport and not the tail of this one.
            stepUntil([&] { return !k->isTeleporting(); }, 120);
        }
    }
    // With an even chance, 200 tries give about 100 hits with a standard deviation of about 7. The
    // limits of 60 and 140 are more than five deviations away, so a random failure is very
    // unlikely, while a clearly lopsided chance still shows.
    EXPECT_GT(counted, 60);
    EXPECT_LT(counted, 140);
    EXPECT_EQ(counted + teleports, 200) << "every miss sends it away";
}

TEST_F(Enemy3Test, TeleportsLandAroundHomeWithinTheBoundsTheMapSets) {
    struct Row {
        const char* name;
        float min;
        float max;
        float low;   ///< every landing at or above
        float high;  ///< every landing at or below
    };
    // Home is x 400: unbounded teleports land within 16 .. 784.
    const Row rows[] = {
        {"no bounds", 0, 0, 16, 784},
        {"only a lower bound", 600, 0, 600, 784},
        {"only an upper bound", 0, 200, 16, 200},
        {"both", 300, 500, 300, 500},
        {"both, given the wrong way round", 500, 300, 300, 500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy3* k = spawn(G);
        // A bound of 0 means that side is open and the default limit of 384 from home applies: 400
        // - 384 = 16 and 400 + 384 = 784. With 0 and 200 the landings therefore lie in 16 .. 200.
        // The two bounds may come in either order.
        k->setTeleportRange(row.min, row.max);
        // Both extremes start beyond any possible landing, so the first teleport replaces them
        // both.
        float lowest = 1e9f;
        float highest = -1e9f;
        for (int i = 0; i < 40; ++i) {
            const float x = teleportOnce(k);
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        EXPECT_GE(lowest, row.low - 0.01f);
        EXPECT_LE(highest, row.high + 0.01f);
        // Without this check a Kunti that stayed put or kept landing on one spot inside the bounds
        // would pass the two limits above.
        EXPECT_GT(highest - lowest, 20) << "the landings spread over the open range";
        world->removeEntity(k, true);
        frames(1);
    }
}

TEST_F(Enemy3Test, ABoldKuntiLandsNextToTheHeroOnTheSideOfItsHomeOrInHisWay) {
    struct Row {
        const char* name;
        float heroX;
        float heroVX;
        float low;   ///< landing minus the hero's x, at least
        float high;  ///< and at most
    };
    // Beside a standing hero it lands 5 to 32 away on the side towards home at x 400: a hero at
    // 200 gives 205 .. 232, one at 700 gives 668 .. 695. A running hero is met exactly 120 ahead,
    // so 700 becomes 820, which is past the 784 that limits a teleport around home.
    const Row rows[] = {
        {"hero left of home", 200, 0, 5, 32},
        {"hero right of home", 700, 0, -32, -5},
        {"hero running right", 700, 300, 120, 120},
        {"hero running left", 200, -300, -120, -120},
    };
    // A hero outside the world keeps the speed he is given.
    auto* runner = new Hero(world);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy3* k = spawn(G);
        k->setAggressivity(3);
        // The rows depend on this chance being 1. With any lower value some landings would be
        // drawn around home instead, and the checks would fail at random.
        EXPECT_FLOAT_EQ(k->getNearTeleportChance(), 1);
        runner->setPosition(row.heroX, FLOOR_TOP + 48);
        runner->setV(row.heroVX, 0);
        for (int i = 0; i < 10; ++i) {
            // The hero has to be shown again in each round, and the Kunti put back at G, so that
            // each teleport starts from the same conditions.
            k->onSeeHero(runner, true);
            ASSERT_EQ(k->getTargetHero(), runner);
            const float offset = teleportOnce(k) - row.heroX;
            EXPECT_GE(offset, row.low - 0.01f);
            EXPECT_LE(offset, row.high + 0.01f);
            k->setPositionX(G);
        }
        world->removeEntity(k, true);
        frames(1);
    }
    // The runner was never added to the world, so no scene owns him and the test has to give up
    // its own reference.
    runner->release();
}

TEST_F(Enemy3Test, AggressivitySetsTheNearTeleportChanceAndTheDecisionInterval) {
    struct Row {
        int aggressivity;
        float nearChance;
        float min;
        float max;
    };
    // The order of the rows counts. 7 behaves like 3, and -1 expects a chance of 1 only because
    // the row before it left it there; moved to the front, that row would fail.
    const Row rows[] = {{0, 0.5f, 2.5f, 3.0f}, {1, 0.7f, 2.0f, 2.5f}, {2, 0.8f, 1.0f, 2.0f},
                        {3, 1.0f, 0.5f, 1.0f}, {7, 1.0f, 0.5f, 1.0f}, {-1, 1.0f, 3.0f, 3.0f}};
    Enemy3* k = spawn(G);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.aggressivity);
        k->setAggressivity(row.aggressivity);
        // A negative aggressivity leaves the chance as it was.
        EXPECT_FLOAT_EQ(k->getNearTeleportChance(), row.nearChance);
        for (int i = 0; i < 10; ++i) {
            k->setDecisionTimer(0);
            frames(1);
            // The decision made in this frame draws the next interval, and the same frame may
            // already have been taken off it. Adding one frame back keeps a draw at the very
            // bottom, such as 0.5 s, from failing.
            EXPECT_GE(k->getDecisionTimer() + FRAME, row.min - 0.001f);
            EXPECT_LE(k->getDecisionTimer(), row.max);
            // A decision may have started a teleport, so the next round waits until the Kunti is
            // back and standing, then returns it to G.
            stepUntil([&] { return !k->isTeleporting() && k->isOnGround(); }, 240);
            k->setPositionX(G);
        }
    }
}

TEST_F(Enemy3Test, AKnifeAttackIsASlowHopWithAThrowAtItsTop) {
    struct Row {
        const char* name;
        bool bomb;
        int message;
    };
    const Row rows[] = {{"white", false, Enemy3::MSG_KUNTI_KNIFE}, {"black", true, Enemy3::MSG_KUNTI_KNIFE_BOMB}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy3* k = row.bomb ? static_cast<Enemy3*>(spawn<Enemy3Bomb>(G)) : spawn<Enemy3>(G);
        heroAt(G + 300);
        sees(k);
        k->attackKnife();
        EXPECT_FLOAT_EQ(k->getGravityRatio(), 0.3f);
        EXPECT_FLOAT_EQ(k->getV().y, 300);
        // The knife is counted when the hop starts, about half a second before the code for the
        // throw goes out. An interrupted hop would therefore already have been counted.
        EXPECT_EQ(k->getKnivesThrown(), 1);
        // The throw is due about 0.5 s into the hop: 29 frames are 0.483 s and the two more below
        // make 0.517 s, so the check brackets it closely.
        frames(29);
        EXPECT_EQ(countOf(row.message), 0);
        frames(2);
        EXPECT_EQ(countOf(row.message), 1);
        EXPECT_EQ(countOf(row.bomb ? Enemy3::MSG_KUNTI_KNIFE : Enemy3::MSG_KUNTI_KNIFE_BOMB), 0);
        EXPECT_EQ(k->getState(), Enemy3::STATE_KUNTI_THROW);
        EXPECT_FLOAT_EQ(k->getGravityRatio(), 1);
        // After the throw it sinks back, slowly.
        ASSERT_TRUE(stepUntil([&] { return k->getState() == Enemy3::STATE_KUNTI_DESCENT; }, 120));
        EXPECT_TRUE(stepUntil([&] { return k->isOnGround(); }, 240));
        messages.clear();
        world->removeEntity(k, true);
        frames(1);
    }
}

TEST_F(Enemy3Test, NoKnifeForAHeroWhoMayNotBeHitAndACeilingThrowsAtOnce) {
    Enemy3* k = spawn(G);
    heroAt(G + 300);
    sees(k);
    hero->setInvincible(5);
    // With an invincible target the attack is dropped before anything changes: no hop and no count
    // towards the sharpening.
    k->attackKnife();
    EXPECT_EQ(k->getKnivesThrown(), 0);
    EXPECT_FLOAT_EQ(k->getV().y, 0);
    hero->setInvincible(0);
    // A low ceiling over the Kunti stops the hop.
    addBox(G, k->getTop() + 20, 200, 20);
    k->attackKnife();
    // The limit of 20 frames is well below the 30 or so of an unhindered hop, so a throw within it
    // can only come from hitting the ceiling. The 30 frames that follow carry the test past the
    // time of the usual throw.
    ASSERT_TRUE(stepUntil([&] { return countOf(Enemy3::MSG_KUNTI_KNIFE) == 1; }, 20));
    EXPECT_EQ(k->getState(), Enemy3::STATE_KUNTI_THROW);
    frames(30);
    EXPECT_EQ(countOf(Enemy3::MSG_KUNTI_KNIFE), 1) << "the pending throw at the hop's top does not throw again";
}

TEST_F(Enemy3Test, AfterThreeOrFourKnivesItSharpensForThreeSeconds) {
    Enemy3* k = spawn(G);
    heroAt(G + 300);
    const int before = k->getKnivesBeforeSharpen();
    EXPECT_TRUE(before == 3 || before == 4);
    for (int i = 0; i < before; ++i) {
        sees(k);
        k->attackKnife();
        // Until it has left the floor the Kunti still counts as grounded, and the wait below could
        // end before the hop had begun.
        frames(5);  // off the ground
        ASSERT_TRUE(stepUntil([&] { return k->isOnGround() && k->getState() == Enemy::STATE_IDLE; }, 400));
    }
    sees(k);
    // Once the number of knives is used up, the next decision starts the sharpening and sets the
    // count back to 0, even with the hero in sight.
    k->setDecisionTimer(0);
    frames(1);
    ASSERT_EQ(k->getState(), Enemy3::STATE_KUNTI_SHARPEN) << k->getKnivesThrown() << " of " << before;
    EXPECT_EQ(k->getKnivesThrown(), 0);
    EXPECT_FLOAT_EQ(k->getSkeletonWrapper()->getPositionY(), -37);
    EXPECT_TRUE(Enemy::isAnimationPlaying(k->getSkeleton(), "sharpen"));
    // Decisions during the sharpening do nothing.
    k->setDecisionTimer(0);
    frames(1);
    EXPECT_EQ(k->getState(), Enemy3::STATE_KUNTI_SHARPEN);
    EXPECT_FALSE(k->isTeleporting());
    // 200 frames are 3.33 s, a little more than the 3 s of sharpening. Going idle also lifts the
    // skeleton back from -37 to its normal offset of -17.
    ASSERT_TRUE(stepUntil([&] { return k->getState() == Enemy::STATE_IDLE; }, 200));
    EXPECT_FLOAT_EQ(k->getSkeletonWrapper()->getPositionY(), -17);
}

TEST_F(Enemy3Test, WithoutAHeroInSightItTeleportsAtADecisionAboutOneTimeInTwo) {
    Enemy3* k = spawn(G);
    int teleports = 0;
    for (int i = 0; i < 100; ++i) {
        k->setDecisionTimer(0);
        frames(1);
        if (k->isTeleporting()) {
            ++teleports;
            stepUntil([&] { return !k->isTeleporting() && k->isOnGround(); }, 240);
            // The Kunti isn't put back between rounds, yet the distance is still measured from G.
            // Landings are drawn around the home, not around the last landing, so they don't drift
            // off.
            EXPECT_NEAR(k->getPositionX(), G, 384.01f) << "around its home";
        }
    }
    // 100 even chances give about 50 with a standard deviation of 5, so the limits lie four
    // deviations out on either side.
    EXPECT_GT(teleports, 30);
    EXPECT_LT(teleports, 70);
}

TEST_F(Enemy3Test, TheSpecialListGivesTheFreezeAttackOrAKnifeAtAFrozenHero) {
    Enemy3* k = spawn(G, "1,2,x,1");
    // An entry that is not a number is skipped, while order and repeats are kept, so a code listed
    // twice stays in the list twice.
    EXPECT_EQ(k->getSpecials(), (std::vector<int>{1, 2, 1}));
    heroAt(G - 300);
    int freezes = 0;
    // A decision may lead to something other than the special, so up to 40 are tried and the loop
    // stops at the first freeze. That is why exactly one freeze shot is expected afterwards.
    for (int i = 0; i < 40 && freezes == 0; ++i) {
        sees(k);
        k->setDecisionTimer(0);
        frames(1);
        if (k->getState() == Enemy3::STATE_KUNTI_FREEZE) ++freezes;
        // The freeze shot leaves partway through the animation, so the codes can be counted only
        // once the Kunti is idle again.
        stepUntil([&] { return !k->isTeleporting() && k->isOnGround() && k->getState() == Enemy::STATE_IDLE; }, 400);
        k->setPositionX(G);
    }
    ASSERT_EQ(freezes, 1);
    // At least one, not exactly one, because teleports made while waiting for the freeze send this
    // code as well.
    EXPECT_GE(countOf(Enemy::MSG_SHOW_IN_DARK), 1);
    EXPECT_EQ(countOf(Enemy3::MSG_KUNTI_FREEZE), 1) << "the attack2 event fires the freeze shot";

    // At a frozen hero the special is a knife every time.
    hero->setFrozen();
    ASSERT_TRUE(hero->isFrozen());
    messages.clear();
    sees(k);
    k->setDecisionTimer(0);
    frames(1);
    EXPECT_EQ(k->getKnivesThrown() > 0 || k->getV().y > 0, true);
    EXPECT_TRUE(stepUntil([&] { return countOf(Enemy3::MSG_KUNTI_KNIFE) == 1; }, 60));
}

TEST_F(Enemy3Test, AFallingKuntiSinksSlowlyForThreeSecondsThenFallsFreely) {
    auto* k = new Enemy3(world);
    k->setPosition(G, FLOOR_TOP + 380);
    world->addEntity(k);
    k->activate();
    k->setDecisionTimer(100);
    for (int f = 0; f < 40; ++f) {  // held in place through the warm-up
        // Position and speed are reset before each warm-up step, so the real fall starts from a
        // known height with no speed gathered.
        k->setPosition(G, FLOOR_TOP + 380);
        k->setV(0, 0);
        frames(1);
    }
    float slowest = 0;  // the fastest fall in the first 2.7 s
    float later = 0;    // and afterwards
    bool descended = false;
    // The feet start at 480 - 45 = 435, which is 335 above the floor. Three seconds at the cap of
    // 100 cover at most 300, so some drop remains in which the speed can pass 130. A lower start
    // would land before the cap ends. The ground flag is ignored during the first frames.
    for (int f = 0; f < 400 && !(f > 10 && k->isOnGround()); ++f) {
        frames(1);
        descended = descended || k->getState() == Enemy3::STATE_KUNTI_DESCENT;
        // Speeds are negative on the way down, so the smallest value is the fastest fall. Frames
        // from 160 on, 2.67 s, count as later, which keeps the capped sample clear of the change
        // at 3 s.
        float& fastest = f < 160 ? slowest : later;
        fastest = std::min(fastest, k->getV().y);
    }
    EXPECT_TRUE(descended);
    EXPECT_GE(slowest, -100.5f);
    EXPECT_LT(later, -130) << "past 3 s in the air the cap is gone";
}

TEST_F(Enemy3Test, DroppedInFromHighAboveItThrowsAtOnce) {
    auto* high = new Enemy3(world);
    high->setPosition(G, FLOOR_TOP + 400);
    world->addEntity(high);
    int knives = 0;
    // This Kunti counts into its own variable, not into messages. It stays in the world during the
    // second half, where its knives must not be mistaken for those of the low one.
    high->setCallback([&](Entity*, int code) { knives += code == Enemy3::MSG_KUNTI_KNIFE; });
    high->forcedActivate(hero, 0.1f);
    // The delay of 0.1 s is six frames, so eight are enough for an immediate throw but far too few
    // for one at the top of a hop.
    frames(8);
    EXPECT_EQ(knives, 1);

    auto* low = spawn(G + 200);
    low->forcedActivate(hero, 0.1f);
    frames(8);
    EXPECT_EQ(countOf(Enemy3::MSG_KUNTI_KNIFE), 0);
}

// --- the sword Kunti ---------------------------------------------------------------------

class Enemy3SwordTest : public Enemy3Test {
public:
    // Builds its own Kunti because spawn() would pass no blade box. The box comes first, since the
    // constructor takes it, and both go into the world. The rest repeats the steps of spawn().
    void SetUp() override {
        Enemy3Test::SetUp();
        sword = new Enemy3SwordObj();
        sword->setRect(100, 100);
        sword->setPosition(G, FLOOR_TOP + 50);
        world->addEntity(sword);
        kunti = new Enemy3Sword(world, sword);
        kunti->setPosition(G, FLOOR_TOP + kunti->getContentSize().height / 2 + 1);
        world->addEntity(kunti);
        kunti->setCallback([this](Entity*, int code) { messages.push_back(code); });
        kunti->activate();
        kunti->setScaleX(1);
        kunti->setDecisionTimer(100);
        frames(40);
        messages.clear();
    }

    Enemy3SwordObj* sword = nullptr;
    Enemy3Sword* kunti = nullptr;
};

TEST_F(Enemy3SwordTest, ItLungesAtAHeroWithinReachAndTeleportsOtherwise) {
    ASSERT_NE(kunti->getSwordBone(), nullptr);
    EXPECT_EQ(sword->getOwner(), kunti);
    EXPECT_EQ(sword->getType(), EntityType::ENEMY_SWORD);
    EXPECT_FALSE(sword->isAllowCollision());
    struct Row {
        const char* name;
        float dx;
        float dy;
        float sinceLast;
        bool lunge;
        bool teleport;
    };
    // The table pins the reach from both sides: 400 sideways lunges and 420 does not; 0 and 150
    // above the Kunti's feet lunge, -5 and 200 do not. Out of reach means a teleport, but too soon
    // after a lunge means neither, so the ghost just waits.
    const Row rows[] = {
        {"400 px ahead", 400, 0, 100, true, false},
        {"400 px behind", -400, 0, 100, true, false},
        {"too soon after the last lunge", 300, 0, 1.5f, false, false},
        {"420 px away", 420, 0, 100, false, true},
        {"200 px above", 100, 200, 100, false, true},
        {"a little below", 100, -5, 100, false, true},
        {"on a step", 100, 150, 100, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kunti->setPositionX(G);
        kunti->setScaleX(1);
        // The timer holds the seconds since the last lunge. It is set for each row because a lunge
        // puts it back to 0, which would block the next row.
        kunti->setSwordTimer(row.sinceLast);
        heroAt(G + row.dx, kunti->getBottom() + row.dy);
        kunti->onSeeHero(hero, true);
        kunti->attackKnife();
        EXPECT_EQ(kunti->getState() == Enemy3Sword::STATE_KUNTI_SWORD, row.lunge);
        EXPECT_EQ(kunti->isTeleporting(), row.teleport);
        if (row.lunge) {
            EXPECT_EQ(kunti->getScaleX() > 0, row.dx > 0) << "it faces the hero";
            EXPECT_FLOAT_EQ(kunti->getSwordTimer(), 0);
            kunti->startTeleport();
            EXPECT_FALSE(kunti->isTeleporting()) << "no teleport during a lunge";
        }
        stepUntil([&] { return !kunti->isTeleporting() && kunti->getState() == Enemy::STATE_IDLE; }, 200);
        EXPECT_EQ(kunti->getKnivesThrown(), 0) << "it never counts knives";
    }
}

TEST_F(Enemy3SwordTest, TheBladeIsLiveOnlyBetweenItsEventsAndRidesTheSwordBone) {
    heroAt(G + 300);
    kunti->onSeeHero(hero, true);
    kunti->attackKnife();
    ASSERT_EQ(kunti->getState(), Enemy3Sword::STATE_KUNTI_SWORD);
    EXPECT_FALSE(sword->isAllowCollision());
    // The animation's events drive the lunge in three steps: the first makes the box live and
    // launches the ghost at about 1200 with little friction, the second raises the friction to
    // 0.5, and the third switches the box off. The box stays live while braking, and the state
    // outlasts it until the animation ends.
    ASSERT_TRUE(stepUntil([&] { return sword->isAllowCollision(); }, 60)) << "the sword event";
    EXPECT_NEAR(kunti->getV().x, 1200, 30);
    EXPECT_FLOAT_EQ(kunti->getFriction(), 0.03f);
    // The box sits on the blade, ahead of the ghost.
    EXPECT_GT(sword->getPositionX(), kunti->getPositionX());
    const float startX = kunti->getPositionX();
    ASSERT_TRUE(stepUntil([&] { return kunti->getFriction() == 0.5f; }, 60)) << "the sword2 event brakes";
    EXPECT_GT(kunti->getPositionX() - startX, 50) << "it glided";
    ASSERT_TRUE(stepUntil([&] { return !sword->isAllowCollision(); }, 60)) << "the sword_end event";
    EXPECT_EQ(kunti->getState(), Enemy3Sword::STATE_KUNTI_SWORD);
    ASSERT_TRUE(stepUntil([&] { return kunti->getState() == Enemy::STATE_IDLE; }, 60));
    EXPECT_FALSE(sword->isAllowCollision());

    // Facing left, the box is mirrored ahead of it.
    kunti->setSwordTimer(100);
    heroAt(kunti->getPositionX() - 300);
    kunti->onSeeHero(hero, true);
    kunti->attackKnife();
    ASSERT_TRUE(stepUntil([&] { return sword->isAllowCollision(); }, 60));
    frames(1);
    EXPECT_LT(sword->getPositionX(), kunti->getPositionX());
    EXPECT_LT(kunti->getV().x, -500);
}

TEST_F(Enemy3SwordTest, OnlyAMeleeHitFromBehindShortlyAfterALungeCounts) {
    struct Row {
        const char* name;
        float sinceLunge;
        bool fromBehind;
        bool byTheHero;
        bool counts;
    };
    // The four refused rows each change one condition of the accepted one: too early, too late,
    // wrong side, or not the hero himself. The times show that the window opens between 0.9 and
    // 1.4 s and closes between 1.4 and 1.9 s after the lunge.
    const Row rows[] = {
        {"from behind at 1.4 s", 1.4f, true, true, true},
        {"from behind at 0.9 s", 0.9f, true, true, false},
        {"from behind at 1.9 s", 1.9f, true, true, false},
        {"from the front at 1.4 s", 1.4f, false, true, false},
        {"a shot from behind at 1.4 s", 1.4f, true, false, false},
    };
    // A bare entity is enough here, since only its type and position are set, and it is never
    // added to the world.
    Entity shot;
    shot.setType(EntityType::BULLET);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kunti->setPositionX(G);
        kunti->setScaleX(1);  // facing right: its back is to the left
        kunti->setSwordTimer(row.sinceLunge);
        const float x = row.fromBehind ? G - 60 : G + 60;
        heroAt(x);
        shot.setPosition(x, kunti->getPositionY());
        Entity* attacker = row.byTheHero ? static_cast<Entity*>(hero) : &shot;
        EXPECT_EQ(kunti->onRegularHit(attacker), row.counts);
        EXPECT_EQ(kunti->isTeleporting(), !row.counts);
        stepUntil([&] { return !kunti->isTeleporting(); }, 120);
    }
    // Hits the level applies without asking take its four points.
    kunti->setSwordTimer(100);
    int hits = 0;
    for (int i = 0; i < 10 && !kunti->hasDied(); ++i) {
        hits += kunti->attackedBy(hero, engine::Vec2(), 2, engine::Vec2());
        frames(40);
    }
    EXPECT_EQ(hits, 2) << "two racket hits";
}

TEST_F(Enemy3SwordTest, ItKeepsItsFacingForTwoSecondsAfterALunge) {
    EXPECT_TRUE(kunti->allowFlip());
    kunti->setSwordTimer(1.5f);
    EXPECT_FALSE(kunti->allowFlip());
    // The limit itself is included: at exactly 2 s it may turn again, at 1.5 s it may not.
    kunti->setSwordTimer(2);
    EXPECT_TRUE(kunti->allowFlip());
    kunti->setSpesials("1");
    // The sword Kunti ignores what the map gives it as specials and doesn't sharpen, so neither
    // the freeze attack nor the sharpening pause of the others can occur.
    EXPECT_TRUE(kunti->getSpecials().empty());
    kunti->sharpenKnife();
    EXPECT_NE(kunti->getState(), Enemy3::STATE_KUNTI_SHARPEN);
}

TEST_F(Enemy3SwordTest, LettingTheBoxGoClearsItsOwnerAndAFreedGhostLeavesNoOwnerBehind) {
    // The test holds its own reference so that it can still read the box after the ghost has let
    // go of it. The release at the end balances it.
    sword->retain();
    kunti->setSwordEntity(nullptr);
    EXPECT_EQ(kunti->getSwordEntity(), nullptr);
    EXPECT_EQ(sword->getOwner(), nullptr);
    kunti->setSwordEntity(sword);
    EXPECT_EQ(sword->getOwner(), kunti);
    // Without its box the lunge still runs and nothing is placed.
    kunti->setSwordEntity(nullptr);
    heroAt(G + 300);
    kunti->onSeeHero(hero, true);
    kunti->attackKnife();
    EXPECT_TRUE(stepUntil([&] { return kunti->getState() == Enemy::STATE_IDLE; }, 120));
    EXPECT_FALSE(sword->isAllowCollision());

    kunti->setSwordEntity(sword);
    world->removeEntity(kunti, true);
    frames(1);  // the ghost is freed here; the box stays in the world
    // The box outlives its ghost here, so its owner pointer has to be cleared when the ghost goes.
    // Otherwise it would point at freed memory.
    EXPECT_EQ(sword->getOwner(), nullptr);
    sword->release();
}

// --- in a level ---------------------------------------------------------------------

class SwordLevel : public Level {
public:
    using Level::Level;
    int coinsThrown = 0;
    // Counts the coin and passes it on, so the level still handles it as usual.
    void onBlueCoinThrown(CoinBlue* coin) override {
        ++coinsThrown;
        Level::onBlueCoinThrown(coin);
    }
    bool inWorld(const Entity* e) const {
        const auto& list = getEntityList();
        // Compares addresses only and never looks into the entity, so it may be asked about one
        // that has already been freed, as the first level test does with the ghost.
        return std::find(list.begin(), list.end(), e) != list.end();
    }
};

// Fixture with a real level, for the rules that live in Level and not in the Kunti: who gets hurt,
// who is pushed, and what happens when an enemy is taken out.
class Enemy3LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new SwordLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        // The echo is silenced while the level loads and runs. The log is shared by the whole
        // program, so TearDown() turns it on again for later tests.
        engine::Log::getInstance()->setEcho(false);
        level->initLevel(false);
        driver.run(0.1f);
    }
    void TearDown() override {
        engine::Log::getInstance()->setEcho(true);
        MediaMap::destroyInstance();
        GData::destroyInstance();
        Lang::destroyInstance();
    }
    // Builds an enemy the way the level does from a map object. The map entry's x is 32 less than
    // the x given to createEnemy(), so 700 goes with an entry at 668.
    Enemy* makeEnemy(const std::string& name, float x) {
        engine::ValueMap o{{"name", engine::Value(name)},
                           {"x", engine::Value(x - 32)},
                           {"y", engine::Value(192)},
                           {"id", engine::Value(900)}};
        return level->createEnemy(x, 192, name, o, false);
    }
    // Gives null when the level built another kind of enemy, so callers check the result before
    // using it.
    Enemy3Sword* makeSwordKunti(float x) { return dynamic_cast<Enemy3Sword*>(makeEnemy("enemy3_1", x)); }

    engine::HeadlessDriver driver;
    SwordLevel* level = nullptr;
};

TEST_F(Enemy3LevelTest, ASwordKuntiTakenOutWithoutDyingTakesItsBoxWithIt) {
    Enemy3Sword* kunti = makeSwordKunti(700);
    ASSERT_NE(kunti, nullptr);
    Enemy3SwordObj* sword = kunti->getSwordEntity();
    ASSERT_NE(sword, nullptr);
    sword->retain();
    ASSERT_TRUE(level->inWorld(sword));
    // Taken out by the level directly (a door or restore clean-up), not by a death report.
    level->removeEntity(kunti, true);
    driver.step();
    EXPECT_FALSE(level->inWorld(kunti));
    EXPECT_FALSE(level->inWorld(sword));
    EXPECT_EQ(sword->getOwner(), nullptr);
    sword->release();
}

TEST_F(Enemy3LevelTest, TheLiveBladeHurtsTheHeroByFourAndPushesHimTheWayTheGhostGoes) {
    Hero* hero = level->getHero();
    ASSERT_NE(hero, nullptr);
    hero->setPosition(300, 192 + (hero->getTop() - hero->getBottom()) / 2);
    hero->setV(0, 0);
    // Time passes beyond HIT_GAP and the hero is made attackable, so that the one hit below is not
    // refused as coming too soon after another.
    driver.run(Hero::HIT_GAP + 0.05f);
    hero->_setAttackable();
    hero->heal(1);
    Enemy3Sword* kunti = makeSwordKunti(500);
    ASSERT_NE(kunti, nullptr);
    // The push follows the ghost's speed, not the box's position: moving left at 1200 throws the
    // hero left at 600 and up at 400.
    kunti->setV(-1200, 0);
    const float hp = hero->getHP();
    // The level is told of the hit directly, so the lunge needn't run and the box needn't touch
    // the hero.
    level->onHeroHit(kunti->getSwordEntity());
    EXPECT_FLOAT_EQ(hero->getHP(), hp - 4);
    EXPECT_EQ(hero->getV(), engine::Vec2(-600, 400));
}

TEST_F(Enemy3LevelTest, ShotsLavaBombsAndDeathsActOnEachKindAsItsRulesSay) {
    struct Row {
        const char* name;
        bool dodgesShots;
        bool looksScorched;
        int coins;
    };
    const Row rows[] = {
        {"enemy2", false, true, 1}, {"enemy2_1", false, true, 1}, {"enemy2_2", false, true, 1},
        {"enemy3", true, false, 3}, {"enemy3_2", true, false, 3}, {"enemy3_1", true, false, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy* enemy = makeEnemy(row.name, 700);
        ASSERT_NE(enemy, nullptr);
        // The enemy is read after the level has removed it, for its report and for the final
        // lookup. This reference keeps it alive until the release at the end of the row.
        enemy->retain();
        // Ten points let each kind survive the shot and the blast, so that it is the lava that
        // kills it. The shot takes one point, which is why 9 is expected from the kinds that don't
        // dodge.
        enemy->setFullHP(10);
        enemy->activate();
        auto* kunti = dynamic_cast<Enemy3*>(enemy);
        // No decisions of its own get in the way here, and it comes back
        // where it stood, clear of the map's spike.
        if (kunti) {
            kunti->setDecisionTimer(1000);
            kunti->setTeleportRange(690, 710);
        }
        driver.run(0.6f);
        // A water-gun shot: the nurses take it, the long-haired ghosts teleport away.
        auto* shot = new Bullet();
        shot->setPosition(enemy->getPositionX() - 20, enemy->getPositionY());
        shot->setV(800, 0);
        shot->_setLastV();
        level->addEntity(shot);
        level->onEnemyHit(enemy, shot);
        EXPECT_FLOAT_EQ(enemy->getHP(), row.dodgesShots ? 10 : 9);
        if (kunti) {
            EXPECT_TRUE(kunti->isTeleporting());
        }
        level->removeEntity(shot, true);
        // 1.2 s is longer than a whole teleport of about 1 s, so a Kunti that dodged the shot is
        // back and can be hit when the bomb goes off.
        driver.run(1.2f);
        // A bomb's blast is applied without asking: every kind takes it.
        const float before = enemy->getHP();
        auto* bomb = new HeroBomb();
        bomb->setPosition(enemy->getPositionX() - 100, enemy->getPositionY());
        level->addEntity(bomb);
        level->bombCallback(bomb, 1);
        level->removeEntity(bomb, true);
        EXPECT_LT(enemy->getHP(), before);
        driver.run(0.6f);
        // Lava kills every kind; only the nurses look scorched.
        Entity lava;
        lava.setType(EntityType::LAVA);
        level->onEnemyHit(enemy, &lava);
        EXPECT_TRUE(enemy->hasDied());
        if (auto* nurse = dynamic_cast<Enemy2*>(enemy)) {
            EXPECT_EQ(nurse->getSkeleton()->getColor(), engine::Color3B(60, 60, 60));
        }
        if (kunti) {
            EXPECT_EQ(kunti->getSkeleton()->getColor(), engine::Color3B(255, 255, 255));
        }
        // It dies, blinks out, and the level throws the coins it carried.
        level->coinsThrown = 0;
        for (int i = 0; i < 300 && !enemy->isRemoveReported(); ++i) driver.step();
        EXPECT_TRUE(enemy->isRemoveReported());
        driver.step();
        EXPECT_EQ(level->coinsThrown, row.coins);
        EXPECT_FALSE(level->inWorld(enemy));
        enemy->release();
    }
}

}  // namespace
