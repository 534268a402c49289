// The level's frame step on a level put straight into its phase: a hero of
// our own floating in an empty world, so that only the loop's own rules show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy3.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/JoyStick.h"
#include "Classes/level/Level.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/Knife.h"
#include "Classes/objects/RobotMagneta.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Steps a level one frame at a time and checks what a frame does in a given phase: moving the
// world, running delayed calls, slowing time, passing on input, delivering routes and draining the
// lamp. The fixture starts a headless driver and shows a LoopLevel; tests then write the phase by
// hand, add what they need and advance time through the driver, or call a single check directly.
// LoopLevel replaces the hooks the loop calls with recorders, so results are read back as lists
// and counters. The skeleton time scale and the data singletons outlive a level and are therefore
// reset around tests.
constexpr float FRAME = 0.02f;

// Calls Hero::setMove first, so the hero still reacts, and then notes the call. The two flags show
// the last direction, while the counter tells a repeated call with the same flags from no call at
// all.
class MoveRecordingHero : public Hero {
public:
    using Hero::Hero;
    void setMove(bool left, bool right) override {
        Hero::setMove(left, right);
        lastLeft = left;
        lastRight = right;
        ++moves;
    }
    bool lastLeft = false;
    bool lastRight = false;
    int moves = 0;
};

// The overrides do not call Level's own versions, so a frame records that a hook was reached
// without its game effects. The using lines make Level's members public, which lets tests set
// timers, lists and the phase directly.
class LoopLevel : public Level {
public:
    using Level::Level;

    // Keeps the step itself and not just a count, because the slow motion test compares the scaled
    // dt that arrives here.
    void updatePlay(float dt) override { playSteps.push_back(dt); }
    void checkLaserCollision() override { ++laserChecks; }
    void checkSandCollision() override { ++sandChecks; }
    bool onHeroHit(Entity* e) override {
        heroHits.push_back(e);
        return true;
    }
    // Requesters pile up while the route is overwritten, so a second delivery shows as a longer
    // list.
    void onRouteSolved(int requester, const std::vector<int>& route) override {
        solvedRequesters.push_back(requester);
        solvedRoute = route;
    }

    // Gravity is switched off before the hero enters the world, so he stays at the given height
    // although there is no ground under him.
    MoveRecordingHero* addHero(float x, float y) {
        auto* h = new MoveRecordingHero(this);
        h->setPosition(x, y);
        h->setGravityRatio(0);
        addEntity(h);
        hero = h;
        return h;
    }

    using Level::buildComplete;
    using Level::cameraOffset;
    using Level::cameraTarget;
    using Level::cameraZones;
    using Level::currentMusic;
    using Level::enemies;
    using Level::equipment;
    using Level::heldLeft;
    using Level::heldRight;
    using Level::heroContactList;
    using Level::joyStick;
    using Level::phase;
    using Level::pulledCoins;
    using Level::robot;
    using Level::routeRequester;
    using Level::routeResult;
    using Level::sandTimer;
    using Level::slowMotionTimer;
    using Level::stepRobotPull;

    std::vector<float> playSteps;
    int laserChecks = 0;
    int sandChecks = 0;
    std::vector<Entity*> heroHits;
    std::vector<int> solvedRequesters;
    std::vector<int> solvedRoute;
};

class LevelLoopTest : public ::testing::Test {
protected:
    // The raw app pointer is taken before the move, since the driver receives the unique_ptr.
    // initLevel is not called, so the phase and the hero are left to the tests. A fatal failure
    // here keeps the test body from running.
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new LoopLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        driver.step();
    }
    void TearDown() override {
        // A static value: a test that stops during slow motion would otherwise hand 0.25 to the
        // next one.
        spine::SkeletonAnimation::timeScale2 = 1;
        MediaMap::destroyInstance();
        GData::destroyInstance();
        Lang::destroyInstance();
    }

    /// A free entity moving right at `vx` px/s, not pulled down.
    Entity* addMover(float vx) {
        auto* e = new Entity();
        e->setRect(10, 10);
        e->setPosition(100, 400);
        e->setGravityRatio(0);
        e->setStaticCollision(false);
        e->setV(vx, 0);
        level->addEntity(e);
        return e;
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    LoopLevel* level = nullptr;
};

// --- phases --------------------------------------------------------------------------------

struct PhaseRow {
    int phase;
    bool worldMoves;
    // Whether a delayed call without runOnPause fires in this phase.
    bool plainCallRuns;
    bool pauseCallRuns;
    bool playStep;
};

// One row per phase. NEW runs delayed calls while the world stands still, and BUILDING moves the
// world without a play step; PLAYING alone does both and also takes play steps.
TEST_F(LevelLoopTest, PhaseGatesTheWorldTheDelayedCallsAndThePlayStep) {
    const PhaseRow rows[] = {
        {LevelPhase::NEW, false, true, true, false},     {LevelPhase::PLAYING, true, true, true, true},
        {LevelPhase::PAUSED, false, false, true, false}, {LevelPhase::COMPLETED, false, false, true, false},
        {LevelPhase::FAILED, false, false, true, false}, {LevelPhase::BUILDING, true, true, true, false},
    };
    for (const PhaseRow& row : rows) {
        SCOPED_TRACE(row.phase);
        level->phase = row.phase;
        // The frame that ends the previous row runs in PLAYING and records a step, which would
        // spoil a row that expects none.
        level->playSteps.clear();
        Entity* mover = addMover(100);
        driver.step(2, FRAME);  // the mover becomes active at the first activity check
        const float startX = mover->getPositionX();

        bool plain = false;
        bool duringPause = false;
        level->getDelayer()->addDelay(0.05f, [&plain]() { plain = true; });
        level->getDelayer()->addDelay(0.05f, [&duringPause]() { duringPause = true; })->runOnPause = true;
        // Five frames make 0.1 s, twice the 0.05 s delay, so a call still unset after them was
        // held back by the phase.
        driver.step(5, FRAME);

        EXPECT_EQ(mover->getPositionX() != startX, row.worldMoves);
        EXPECT_EQ(plain, row.plainCallRuns);
        EXPECT_EQ(duringPause, row.pauseCallRuns);
        EXPECT_EQ(!level->playSteps.empty(), row.playStep);
        EXPECT_EQ(level->phase, row.phase);  // nothing finished a build
        // In a paused row the plain call is still waiting. Left in place, it would fire in the
        // PLAYING frame below, or in a later row, and write through a reference to a local that
        // may be gone.
        level->getDelayer()->clear();
        level->removeEntity(mover, true);
        level->phase = LevelPhase::PLAYING;
        driver.step(1, FRAME);
    }
}

// The switch needs buildComplete and a frame. Three frames without the flag change nothing, the
// next one only changes the phase, and the one after it gives the first play step.
TEST_F(LevelLoopTest, BuildingTurnsIntoPlayingOnceTheBuildIsDone) {
    level->phase = LevelPhase::BUILDING;
    driver.step(3, FRAME);
    EXPECT_EQ(level->phase, LevelPhase::BUILDING);
    level->buildComplete = true;
    driver.step(1, FRAME);
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    EXPECT_TRUE(level->playSteps.empty());  // the switching frame is no playing frame
    driver.step(1, FRAME);
    ASSERT_EQ(level->playSteps.size(), 1u);
}

// --- slow motion ---------------------------------------------------------------------------

TEST_F(LevelLoopTest, SlowMotionQuartersWorldAndSkeletonTimeThenEnds) {
    MediaMap::create("sounds/", "musics/", "soundmap.csv");
    level->currentMusic = "stage1.ogg";
    level->phase = LevelPhase::PLAYING;
    Entity* mover = addMover(400);
    driver.step(2, FRAME);

    // The second call must not lengthen the first, so the timer still reads 0.1 and not 5.
    level->startSlowMotion(0.1f);
    level->startSlowMotion(5);  // ignored while one runs
    EXPECT_FLOAT_EQ(level->slowMotionTimer, 0.1f);

    const float x0 = mover->getPositionX();
    driver.step(1, FRAME);
    EXPECT_FLOAT_EQ(spine::SkeletonAnimation::timeScale2, 0.25f);
    // 400 px/s for 0.02 s is 8 px at full speed, so a quarter of it is 2 px.
    EXPECT_NEAR(mover->getPositionX() - x0, 400 * FRAME * 0.25f, 1e-3);
    EXPECT_FLOAT_EQ(level->playSteps.back(), FRAME * 0.25f);

    // The timer counts unscaled time: 0.1 / 0.02 gives five frames, where slowed time would need
    // twenty. The step of the ending frame was scaled before the end was noticed, so full speed
    // starts one frame later.
    driver.step(4, FRAME);  // 0.1 s of frame time: the fifth frame ends it, still slowed
    EXPECT_LE(level->slowMotionTimer, 0);
    EXPECT_FLOAT_EQ(spine::SkeletonAnimation::timeScale2, 1);
    EXPECT_FLOAT_EQ(level->playSteps.back(), FRAME * 0.25f);
    ASSERT_NE(MediaMap::getInstance()->getPlayingMusic("stage1.ogg"), nullptr);
    EXPECT_TRUE(MediaMap::getInstance()->getPlayingMusic("stage1.ogg")->loop);

    const float x1 = mover->getPositionX();
    driver.step(1, FRAME);
    EXPECT_NEAR(mover->getPositionX() - x1, 400 * FRAME, 1e-3);
    EXPECT_FLOAT_EQ(level->playSteps.back(), FRAME);
}

TEST_F(LevelLoopTest, SlowMotionWithoutMusicRestartsNoTrack) {
    MediaMap::create("sounds/", "musics/", "soundmap.csv");
    for (const char* music : {"", "no_music.ogg"}) {
        level->currentMusic = music;
        level->phase = LevelPhase::PLAYING;
        // 0.05 s is used up in the third frame (0.05 - 0.06 = -0.01), so after four frames slow
        // motion has ended. The time scale of 1 proves it, and the empty track list is then a
        // result of the ending.
        level->startSlowMotion(0.05f);
        driver.step(4, FRAME);
        EXPECT_FLOAT_EQ(spine::SkeletonAnimation::timeScale2, 1);
        EXPECT_TRUE(MediaMap::getInstance()->getMusicTracks().empty()) << music;
    }
}

TEST_F(LevelLoopTest, KuntiKnifeDodgeStartsSlowMotionAndBlocksTheNextDodge) {
    struct Row {
        float heroVX;
        float knifeX;  // hero at 300
        float age;     // seconds the knife has flown
        bool slows;
    };
    // The first row meets all conditions and each later one breaks a single condition. The
    // distance is knifeX - 300: 300 px in the first row, 480 px and out of range in the fourth.
    const Row rows[] = {
        {400, 600, 0.3f, true},    // against the hero, 100..410 px away, old enough
        {200, 600, 0.3f, false},   // hero too slow
        {400, 600, 0.1f, false},   // knife too fresh
        {400, 780, 0.3f, false},   // too far
        {-400, 600, 0.3f, false},  // same direction as the knife
    };
    level->phase = LevelPhase::PLAYING;
    Hero* h = level->addHero(300, 300);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.knifeX);
        auto* kunti = new Enemy3(level);
        kunti->setPosition(900, 300);
        level->addEntity(kunti);
        // Adds the enemy only if it is not listed yet. The cleanup erases one entry, so a
        // duplicate would be left pointing at a removed enemy.
        if (std::find(level->enemies.begin(), level->enemies.end(), kunti) == level->enemies.end())
            level->enemies.push_back(kunti);
        auto* knife = new Knife(kunti, engine::Vec2(-300, 0));
        knife->setPosition(row.knifeX, 300);
        knife->setCollision(false);
        knife->update(row.age);  // ages it without the world moving it
        // Ageing may have carried the knife along, by 300 x 0.3 = 90 px in the first row, so it is
        // put back to make knifeX the distance that is measured.
        knife->setPosition(row.knifeX, 300);
        level->addEntity(knife);

        h->setVX(row.heroVX);
        level->checkSlowMotion();
        EXPECT_EQ(level->slowMotionTimer > 0, row.slows);
        // A successful dodge blocks this enemy's next one for 1.5 s; a refused one leaves the
        // block time at 0.
        EXPECT_FLOAT_EQ(kunti->getDodgeBlockTime(), row.slows ? 1.5f : 0);

        // Without this the time from a row that slows would still be running, and the next row's
        // timer would read above 0 whatever its own values.
        level->slowMotionTimer = 0;
        level->removeEntity(knife, true);
        level->enemies.erase(std::find(level->enemies.begin(), level->enemies.end(), kunti));
        level->removeEntity(kunti, true);
        driver.step(1, FRAME);
    }
}

// --- stick and held input ------------------------------------------------------------------

TEST_F(LevelLoopTest, StickDeadZoneIsOneTenthInclusive) {
    struct Row {
        float value;  // the stick's x value (offset / radius)
        bool left;
        bool right;
    };
    // Exactly 0.1 on either side still counts as rest and 0.11 is the first value here that moves
    // the hero, so the comparison is strict.
    const Row rows[] = {{0, false, false},    {0.1f, false, false},  {-0.1f, false, false},
                        {0.11f, false, true}, {-0.11f, true, false}, {1, false, true}};
    level->phase = LevelPhase::PLAYING;
    MoveRecordingHero* h = level->addHero(300, 300);
    auto* stick = new JoyStick();
    stick->autorelease();
    level->addOverlayChild(stick);
    level->joyStick = stick;
    level->heldRight = true;  // ignored while a stick exists
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        // setValue takes an offset in pixels and getValue returns it divided by the radius, hence
        // the multiplication.
        stick->setValue(engine::Vec2(row.value * stick->getRadius(), 0));
        ASSERT_FLOAT_EQ(stick->getValue().x, row.value);
        driver.step(1, FRAME);
        EXPECT_EQ(h->lastLeft, row.left);
        EXPECT_EQ(h->lastRight, row.right);
    }
    // Without a stick the held keys decide, and heldRight is still set from above.
    level->joyStick = nullptr;
    driver.step(1, FRAME);
    EXPECT_TRUE(h->lastRight);
}

TEST_F(LevelLoopTest, DeadHeroGetsNoMovement) {
    level->phase = LevelPhase::PLAYING;
    MoveRecordingHero* h = level->addHero(300, 300);
    driver.step(1, FRAME);
    // The count is compared, not the flags, because flags would stay the same if the call were
    // merely repeated. An unchanged count also covers the very frame in which he dies.
    const int moves = h->moves;
    h->setPosition(300, -200);  // falls out of the map and dies in its own step
    driver.step(3, FRAME);
    EXPECT_TRUE(h->isDied());
    EXPECT_EQ(h->moves, moves);
}

// --- periodic checks and route delivery ------------------------------------------------------

TEST_F(LevelLoopTest, PeriodicChecksRunInTheFirstFrameAndThenEveryPeriod) {
    level->phase = LevelPhase::PLAYING;
    // 0.05 s at 0.02 s frames: frames 1, 4, 7, ... (the timer must go below 0).
    driver.step(30, FRAME);
    // After a run the timer is set back to 0.05 and goes 0.03, 0.01, -0.01, so every third frame
    // runs: 1, 4, up to 28 makes ten. Carrying the remainder over would give more runs, about 0.6
    // / 0.05 = 12.
    EXPECT_EQ(level->laserChecks, 10);
    EXPECT_EQ(level->sandChecks, 10);

    level->sandTimer = -1;  // switched off
    driver.step(30, FRAME);
    EXPECT_EQ(level->laserChecks, 20);
    EXPECT_EQ(level->sandChecks, 10);
}

TEST_F(LevelLoopTest, RouteFinishedDuringPauseIsDeliveredInTheFirstPlayingFrame) {
    level->phase = LevelPhase::PAUSED;
    // Stands in for a finished search: a non-zero requester with a result waiting to be handed
    // over.
    level->routeRequester = 7;
    level->routeResult = {1, 2, 3, 4};
    driver.step(5, FRAME);
    EXPECT_TRUE(level->solvedRequesters.empty());

    level->phase = LevelPhase::PLAYING;
    driver.step(1, FRAME);
    ASSERT_EQ(level->solvedRequesters, std::vector<int>{7});
    EXPECT_EQ(level->solvedRoute, (std::vector<int>{1, 2, 3, 4}));
    // Delivery puts the requester back to 0, which keeps the following frames from delivering the
    // same route again.
    EXPECT_EQ(level->routeRequester, 0);
    driver.step(3, FRAME);
    EXPECT_EQ(level->solvedRequesters.size(), 1u);
}

TEST_F(LevelLoopTest, HeroContactsSkipUnpickableCoinsClosedDoorsAndHiddenEntities) {
    level->phase = LevelPhase::PLAYING;
    level->addHero(300, 300);
    auto* pickable = new Coin();
    auto* thrown = new Coin();
    thrown->setThrowUp(engine::Vec2(0, 0));
    thrown->setGravityRatio(0);
    auto* hidden = new Coin();
    hidden->setVisible(false);
    auto* door = new Door("level01b.tmx", 1, Door::TYPE_BUTTON);
    door->setLocked(true);
    auto* shut = new Door("level01b.tmx", 2, Door::TYPE_BUTTON);
    shut->setOpen(false);
    auto* open = new Door("level01b.tmx", 3, Door::TYPE_BUTTON);
    auto* far = new Coin();
    // All seven start on the hero and in his contact list, so what is filtered out depends on each
    // entity's own state. The expected hits keep the order of this list.
    for (Entity* e : std::vector<Entity*>{pickable, thrown, hidden, door, shut, open, far}) {
        e->setPosition(300, 300);
        e->setGravityRatio(0);
        level->addEntity(e);
        level->heroContactList.push_back(e);
    }
    // Moved away while still listed as a contact: the check must compare positions itself instead
    // of relying on the list.
    far->setPosition(900, 300);
    // Called directly: the world's own pair phase reports touches as well.
    level->checkOtherCollision();
    EXPECT_EQ(level->heroHits, (std::vector<Entity*>{pickable, open}));
}

// --- camera zones --------------------------------------------------------------------------

TEST_F(LevelLoopTest, CameraZoneEasesInAndLeavingEasesBackOverTheZonesTime) {
    level->cameraTarget = engine::Node::create();
    level->getStage()->addChild(level->cameraTarget);
    // The offset is given in tiles, so (2, 1) becomes 2 x 64 = 128 and 1 x 64 = 64 px. The 1.0 is
    // the easing time in seconds, and the last flag makes it a once-zone.
    level->cameraZones.addEntry(engine::Rect(0, 0, 500, 500), engine::Vec2(2, 1), 1.0f, true);

    // With false the target is in place immediately; no frame runs before the checks below.
    level->checkCameraOffset(engine::Vec2(100, 100), false);
    EXPECT_EQ(level->cameraOffset, engine::Vec2(2, 1));
    EXPECT_EQ(level->cameraTarget->getPosition(), engine::Vec2(128, 64));
    EXPECT_FLOAT_EQ(level->getCamera()->getFollowOffsetX(), 128);
    EXPECT_FLOAT_EQ(level->getCamera()->getFollowOffsetY(), 64);

    level->checkCameraOffset(engine::Vec2(800, 100), true);
    EXPECT_EQ(level->cameraOffset, engine::Vec2(0, 0));
    driver.run(0.5f, FRAME);
    const float halfway = level->cameraTarget->getPositionX();
    EXPECT_GT(halfway, 10);
    EXPECT_LT(halfway, 118);
    // Together with the first half second this makes 1.1 s, just past the zone's 1 s, so the
    // target has arrived.
    driver.run(0.6f, FRAME);
    EXPECT_NEAR(level->cameraTarget->getPositionX(), 0, 1e-3);

    // The once-zone was used and left: entering it again changes nothing.
    level->checkCameraOffset(engine::Vec2(100, 100), false);
    EXPECT_EQ(level->cameraOffset, engine::Vec2(0, 0));

    // A retry from a checkpoint re-arms it.
    level->addHero(300, 300);
    auto* cp = new CheckPoint(CheckPoint::KIND_NORMAL);
    cp->setPosition(300, 300);
    level->addEntity(cp);
    level->retryFromCP(cp);
    level->checkCameraOffset(engine::Vec2(100, 100), false);
    EXPECT_EQ(level->cameraOffset, engine::Vec2(2, 1));
}

// --- robot companion ----------------------------------------------------------------------------

TEST_F(LevelLoopTest, RobotPullCapsSpeedsWhoseSquareExceedsFiveHundred) {
    auto* magnet = new RobotMagneta(level, 100);
    magnet->setPosition(1000, 300);
    level->addEntity(magnet);
    level->robot = magnet;
    struct Row {
        float startVX;  // the pull adds 10000 x 0.02 = 200 px/s toward the robot
        float endVX;
    };
    // The limit is tested on the squared speed, but the speed is then set to 500. -170 + 200 = 30,
    // squared 900, is over 500 and becomes 500; -180 + 200 = 20, squared 400, stays 20; 400 + 200
    // = 600 comes down to 500.
    const Row rows[] = {{-170, 500}, {-180, 20}, {400, 500}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.startVX);
        auto* coin = new Coin();
        coin->setPosition(300, 300);
        coin->setV(row.startVX, 0);
        level->addEntity(coin);
        level->pulledCoins = {coin};
        level->stepRobotPull(0.02f);
        EXPECT_NEAR(coin->getV().x, row.endVX, 1e-3);
        EXPECT_FLOAT_EQ(coin->getV().y, 0);
        // The list holds plain pointers, so it is emptied before the coin is removed.
        level->pulledCoins.clear();
        level->removeEntity(coin, true);
    }
    level->robot = nullptr;
}

// --- lamp ---------------------------------------------------------------------------------------

TEST_F(LevelLoopTest, LampWithThirtyChargeGoesOutAfterEighteenSeconds) {
    level->phase = LevelPhase::PLAYING;
    Hero* h = level->addHero(300, 300);
    level->equipment.emplace_back(Equipment::TYPE_POWER_BANK, 30.0f);
    h->setUseLamp(true);
    // 30 units in 18 s is about 1.67 per second. At 17.9 s some 0.17 is left, and the next 0.2 s
    // passes the end, where the charge stops at 0 instead of going negative.
    driver.run(17.9f, FRAME);
    EXPECT_TRUE(h->isUsingLamp());
    EXPECT_GT(level->equipment[0].value, 0);
    driver.run(0.2f, FRAME);
    EXPECT_FALSE(h->isUsingLamp());
    EXPECT_FLOAT_EQ(level->equipment[0].value, 0);
}

TEST_F(LevelLoopTest, LampWithoutPowerBankGoesOutAtOnce) {
    level->phase = LevelPhase::PLAYING;
    Hero* h = level->addHero(300, 300);
    h->setUseLamp(true);
    driver.step(1, FRAME);
    EXPECT_FALSE(h->isUsingLamp());
}

}  // namespace
