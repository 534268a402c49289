// The duck escort through the whole application: the duck's walk by the
// hero's distance, its steps and jump pads, lives and hearts, hazards, the
// vanishing item, the hero held back, and the duck's arrival or death.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Classes/challenge/ChallengeDifficulty.h"
#include "Classes/challenge/Duck.h"
#include "Classes/challenge/DuckJump.h"
#include "Classes/challenge/DuckLives.h"
#include "Classes/challenge/LevelDuck.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy1Laser.h"
#include "Classes/enemies/Enemy2HeadBomb.h"
#include "Classes/enemies/Enemy5Weapon.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/Finish.h"
#include "Classes/objects/FireBullet.h"
#include "Classes/objects/FrozenBullet.h"
#include "Classes/objects/QuickSand.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/challenge/ChallengeFixture.h"

namespace {

// Puts the duck of duck_1.tmx into one situation at a time and reads back its speed, lives, state
// and the level's phase. Tests that can do with one life open the map through openTester, which
// asks for no difficulty; those that need more go through escort(), which answers the chooser and
// closes the rules. Many tests then call duckHit, duckCallback or enemyListener directly and check
// the result before another frame runs, so gravity and walking cannot blur the exact values. Where
// a delay matters, run() and step() let the game's time pass. GROUND is the height of the floor
// under the duck, from which the step and the walls are measured.
constexpr float GROUND = 192;

// The helpers hold no pointers of their own: they ask challenge() at each call, so tests that open
// the map several times in a loop get the level and duck of the latest opening.
class DuckEscortTest : public ChallengeFixture {
protected:
    // Gives null when the open level is not a LevelDuck, and duck() passes that null on, so tests
    // check the level or the duck before using it.
    LevelDuck* duckLevel() const { return dynamic_cast<LevelDuck*>(challenge()); }
    Duck* duck() const { return duckLevel() ? duckLevel()->getDuck() : nullptr; }

    /// The duck map from the stage screen at `difficulty`, rules closed.
    LevelDuck* escort(int difficulty) {
        if (openFromStage("duck_1.tmx") == nullptr) return nullptr;
        // The chooser opens half a second after the level is built, so choose() would come too
        // early without this wait.
        run(0.6f);
        choose(difficulty);
        closeRules();
        step(2);
        return duckLevel();
    }

    /// Frames with the hero kept `behind` px behind the duck, until `done`
    /// or `limit` frames.
    template <class Done>
    void follow(float behind, int limit, Done done) {
        // The condition is tested before the first frame as well, so one that already holds costs
        // no step. Running into the limit is not reported here; the caller has to check where the
        // duck ended up.
        for (int i = 0; i < limit && !done(); ++i) {
            // The hero is put in place before the step, so the level judges this frame by the
            // wanted distance. Just x is set; his height is left to the physics.
            hero()->setPositionX(duck()->getPositionX() - behind);
            step();
        }
    }

    // Takes the first match in list order and gives null when there is none, which the door check
    // below relies on.
    Entity* firstOfType(int type) const {
        for (Entity* e : challenge()->getEntityList())
            if (e->getType() == type) return e;
        return nullptr;
    }
};

TEST_F(DuckEscortTest, TheMapIsSetUpForTheDuck) {
    LevelDuck* level = dynamic_cast<LevelDuck*>(openTester("duck_1.tmx"));
    ASSERT_NE(level, nullptr);
    ASSERT_NE(duck(), nullptr);
    EXPECT_NEAR(duck()->getPositionX(), 288, 0.5f) << "at the object's centre";
    EXPECT_NEAR(duck()->getBottom(), GROUND, 2) << "standing on the object's bottom";
    EXPECT_EQ(firstOfType(EntityType::DOOR), nullptr) << "doors are taken away";
    // Unlike the doors, the checkpoint stays in the entity list, but hidden and without collision.
    Entity* cp = firstOfType(EntityType::CHECKPOINT);
    ASSERT_NE(cp, nullptr);
    EXPECT_FALSE(cp->isVisible());
    EXPECT_FALSE(cp->isAllowCollision());
    EXPECT_EQ(bonusCoins(), 0) << "tester mode pays no bonus";
    EXPECT_EQ(duck()->getLives(), 1);
    ASSERT_NE(level->getDuckLivesHud(), nullptr);
    EXPECT_EQ(level->getDuckLivesHud()->getCount(), 1);
    // The hero's shots are among the hazards.
    const std::vector<int>& kinds = level->getDuckHarmfulKinds();
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), EntityType::BULLET), kinds.end());
}

TEST_F(DuckEscortTest, TheChosenDifficultyGivesLivesHeartsAndBonus) {
    struct Row {
        int difficulty, lives, bonus;
    };
    for (const Row& row : {Row{ChallengeDifficulty::COWARD, 3, 0}, Row{ChallengeDifficulty::NORMAL, 2, 50},
                           Row{ChallengeDifficulty::PRO, 1, 100}}) {
        // The last difficulty is a static of LevelDuck and outlives the level that set it, so the
        // choices are reset before the map is opened for the next row.
        ChallengeFixture::resetChoices();
        ASSERT_NE(openFromStage("duck_1.tmx"), nullptr);
        EXPECT_EQ(duck()->getLives(), 1) << "one life until the chooser is answered";
        run(0.6f);
        choose(row.difficulty);
        EXPECT_EQ(duck()->getLives(), row.lives);
        // The hearts were built for one life before the answer came, so the count must follow the
        // choice: three for COWARD, two for NORMAL.
        EXPECT_EQ(duckLevel()->getDuckLivesHud()->getCount(), row.lives) << "the hearts are rebuilt";
        EXPECT_EQ(bonusCoins(), row.bonus);
        EXPECT_EQ(LevelDuck::lastDifficultyLevel, row.difficulty);
    }
    // The next duck level starts from the last choice.
    ASSERT_NE(openFromStage("duck_1.tmx"), nullptr);
    EXPECT_EQ(duck()->getLives(), 1);
}

TEST_F(DuckEscortTest, TheDuckWalksWhileTheHeroKeepsUp) {
    ASSERT_NE(openTester("duck_1.tmx"), nullptr);
    const float start = duck()->getPositionX();
    run(1.0f);
    EXPECT_TRUE(duck()->isWalking());
    EXPECT_GT(duck()->getPositionX(), start + 40);
    // The hero stays behind: the duck waits once it is more than 460 px ahead.
    run(6);
    EXPECT_FALSE(duck()->isWalking());
    EXPECT_GT(duck()->getPositionX() - hero()->getPositionX(), LevelDuck::WAIT_AHEAD);
    const float waited = duck()->getPositionX();
    run(1);
    // A second of standing still: the 1 px allows for settling, while a walking duck covers more
    // than 40 px in that time.
    EXPECT_NEAR(duck()->getPositionX(), waited, 1);
    // It walks on once the hero is less than 200 px behind.
    hero()->setPositionX(duck()->getPositionX() - 150);
    run(1);
    EXPECT_TRUE(duck()->isWalking());
    EXPECT_GT(duck()->getPositionX(), waited + 40);
}

TEST_F(DuckEscortTest, TheDuckJumpsTheStepByItself) {
    ASSERT_NE(openTester("duck_1.tmx"), nullptr);
    float highest = 0;
    // At 150 px the hero is under the 200 px limit, so the duck has no reason to wait for him. The
    // 720 frames are a ceiling of twelve seconds, in case it gets stuck at the step.
    follow(150, 60 * 12, [&] {
        // The stop condition also samples the height, once before each frame, because the top of
        // the jump is over long before the duck passes x = 1000.
        highest = std::max(highest, duck()->getBottom());
        return duck()->getPositionX() > 1000;
    });
    EXPECT_GT(duck()->getPositionX(), 1000) << "past the step at 768..896";
    // The step is 64 high, so its top is at 192 + 64 = 256 and the duck's bottom must have reached
    // at least that.
    EXPECT_GE(highest, GROUND + 64) << "over the top of the one-tile step";
    EXPECT_EQ(duck()->getLives(), 1);
}

TEST_F(DuckEscortTest, TheFirstFreeHeightGivesTheJump) {
    LevelDuck* level = dynamic_cast<LevelDuck*>(openTester("duck_1.tmx"));
    ASSERT_NE(level, nullptr);
    struct Row {
        float wall;
        float vy;
    };
    // A wall right before the duck, as high as given; the highest stops it.
    const Row rows[] = {{64, 500}, {128, 700}, {192, 800}, {256, 0}};
    // Near the hero, where the world keeps its statics active.
    const float x = 460;
    for (const Row& row : rows) {
        duck()->stop();
        // Positions are centres, so half the duck's height above GROUND puts its feet on the
        // floor.
        duck()->setPosition(x, GROUND + Duck::HEIGHT / 2);
        duck()->setV(engine::Vec2(0, 0));
        auto* wall = new Entity();
        wall->setRect(64, row.wall);
        // The wall is 64 wide and centred 72 px ahead, so it spans x = 500 to 564, its near side
        // 40 px from the duck's centre. Half its own height above GROUND stands it on the floor.
        wall->setPosition(x + 40 + 32, GROUND + row.wall / 2);
        level->addStatic(wall);
        // One frame runs with the wall in the world. It may also move the duck or start it
        // walking, so the duck is stopped and placed again before the question is asked.
        step();
        duck()->stop();
        duck()->setPosition(x, GROUND + Duck::HEIGHT / 2);
        duck()->setV(engine::Vec2(0, 0));
        // The obstacle message is sent by hand, and the speed is read before another frame, so
        // gravity has not yet taken anything off the 500, 700 or 800.
        level->duckCallback(Duck::MSG_OBSTACLE);
        EXPECT_FLOAT_EQ(duck()->getV().y, row.vy) << "wall " << row.wall;
        EXPECT_FLOAT_EQ(duck()->getV().x, row.vy > 0 ? 150 : 0) << "wall " << row.wall;
        // Without this the walls would pile up in the same place, and the next row would not be
        // tested against its own wall alone.
        level->removeStatic(wall, true);
    }
}

TEST_F(DuckEscortTest, AStuckDuckIsNudgedOnlyWhenTheWayAheadIsFreeAndQuacksOnlyInView) {
    LevelDuck* level = dynamic_cast<LevelDuck*>(openTester("duck_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(0.5f);
    // With the duck stopped and no frame run before the check, the 3 px can come from nothing but
    // the nudge.
    duck()->stop();
    const float x = duck()->getPositionX();
    level->duckCallback(Duck::MSG_STUCK);
    EXPECT_FLOAT_EQ(duck()->getPositionX(), x + 3) << "nothing ahead: 3 px on";
    // A wall 64 px past its right edge keeps it where it is.
    auto* wall = new Entity();
    wall->setRect(64, 400);
    // The wall's centre is 80 px past the duck's right edge and its width 64, so it covers 48 to
    // 112 px ahead and the point 64 px ahead lies inside it.
    wall->setPosition(duck()->getRight() + 64 + 16, GROUND + 200);
    level->addStatic(wall);
    step();
    duck()->stop();
    // Read again because the frame above may have moved the duck.
    const float at = duck()->getPositionX();
    level->duckCallback(Duck::MSG_STUCK);
    EXPECT_FLOAT_EQ(duck()->getPositionX(), at);

    // Quacks: heard while the duck is on screen, not once it is out of view.
    engine::AudioEngine::clearCallLog();
    duck()->playSound();
    EXPECT_EQ(soundsPlayed("abs-quack"), 1);
    duck()->setPositionX(duck()->getPositionX() + 3000);
    // The earlier quack is in the log too, so it is cleared before the silent case is counted.
    engine::AudioEngine::clearCallLog();
    duck()->playSound();
    // Half a second of frames would also catch a quack that came late instead of from the call
    // itself.
    step(30);
    EXPECT_EQ(soundsPlayed("abs-quack"), 0);
}

TEST_F(DuckEscortTest, AJumpPadLaunchesAStandingDuck) {
    LevelDuck* level = dynamic_cast<LevelDuck*>(openTester("duck_1.tmx"));
    ASSERT_NE(level, nullptr);
    Entity* pad = firstOfType(EntityType::LEVEL_SPECIAL);
    ASSERT_NE(dynamic_cast<DuckJump*>(pad), nullptr) << "the map's duck_jump";
    // A pad launches a duck that stands, so it gets half a second to settle on the ground first.
    run(0.5f);
    ASSERT_TRUE(duck()->isOnGround());
    level->duckHit(pad);
    EXPECT_FLOAT_EQ(duck()->getV().x, 250);
    EXPECT_FLOAT_EQ(duck()->getV().y, 700);
    EXPECT_TRUE(duck()->isKeepingAirSpeed());
    // In the air a pad does nothing more.
    duck()->setV(engine::Vec2(150, 100));
    level->duckHit(pad);
    EXPECT_FLOAT_EQ(duck()->getV().y, 100);
}

TEST_F(DuckEscortTest, AHazardCostsALifeThenTheDuckBlinksUntouchable) {
    LevelDuck* level = escort(ChallengeDifficulty::COWARD);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(duck()->getLives(), 3);
    Entity* spike = firstOfType(EntityType::SPIKE);
    ASSERT_NE(spike, nullptr);
    level->duckHit(spike);
    EXPECT_EQ(duck()->getLives(), 2);
    // Hearts count from 0, so with two lives left heart 1 is the last full one and heart 2 the one
    // just lost.
    EXPECT_TRUE(level->getDuckLivesHud()->isHeartFull(1));
    EXPECT_FALSE(level->getDuckLivesHud()->isHeartFull(2));
    EXPECT_EQ(duck()->getState(), Duck::DUCK_HURT);
    EXPECT_FALSE(duck()->isAllowCollision()) << "untouchable while hurt";
    // The protection has two parts. The hurt state lasts about a second without collision; then
    // the duck collides again but blinks, with more than 1.5 s still to go here, and two further
    // seconds end that.
    run(1.05f);
    EXPECT_TRUE(duck()->isAllowCollision());
    EXPECT_GT(duck()->getBlinkTime(), 1.5f);
    level->duckHit(spike);
    EXPECT_EQ(duck()->getLives(), 2) << "a blinking duck ignores hazards";
    run(2.0f);
    EXPECT_TRUE(duck()->isAttackeble());
    EXPECT_EQ(duck()->getOpacity(), 255);
    // The same spike costs a life again, which shows that the protection has really run out.
    level->duckHit(spike);
    EXPECT_EQ(duck()->getLives(), 1);
}

TEST_F(DuckEscortTest, OneHitTakesOneLifeAndStopsWhatHitIt) {
    // Each hazard meets the duck twice in the same moment: the first hit
    // already protects it, and the thing that hit it is spent.
    struct Row {
        const char* what;
        std::function<Entity*()> make;
        // Tells whether the hazard is used up. The shots and the bomb show it in their own state;
        // the bone is judged by the messages it sent, which must be exactly one although it hits
        // twice.
        std::function<bool(Entity*, int messages)> spent;
    };
    const Row rows[] = {
        {"a fire shot", [] { return new FireBullet(engine::ParticleSystemQuad::create()); },
         [](Entity* e, int) { return static_cast<ParticleShot*>(e)->isOut(); }},
        {"an ice shot", [] { return new FrozenBullet(engine::ParticleSystemQuad::create()); },
         [](Entity* e, int) { return static_cast<ParticleShot*>(e)->isOut(); }},
        {"a head bomb", [] { return new Enemy2HeadBomb(); },
         [](Entity* e, int) { return static_cast<Enemy2HeadBomb*>(e)->isExploded(); }},
        {"a bone", [] { return new Enemy5Weapon(true); }, [](Entity*, int messages) { return messages == 1; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LevelDuck* level = escort(ChallengeDifficulty::COWARD);
        ASSERT_NE(level, nullptr);
        Entity* hazard = row.make();
        // The hazard is 30 px to the duck's right, so being knocked away from it means a negative
        // x speed.
        hazard->setPosition(duck()->getPositionX() + 30, duck()->getPositionY());
        level->addEntity(hazard);
        int messages = 0;
        hazard->setCallback([&messages](Entity*, int) { ++messages; });
        level->duckHit(hazard);
        // No frame passes between the two hits, so the protection must already be set inside the
        // first duckHit. A second loss would leave one life instead of two.
        level->duckHit(hazard);
        EXPECT_EQ(duck()->getLives(), 2);
        EXPECT_TRUE(duck()->isHurt());
        EXPECT_FALSE(duck()->isAttackeble());
        EXPECT_LT(duck()->getV().x, 0) << "knocked away from what hit it";
        EXPECT_TRUE(row.spent(hazard, messages));
        // The callback refers to the local counter, which is gone after this pass, while the
        // hazard was handed to the level; it must be taken off first.
        hazard->setCallback(nullptr);
    }
}

TEST_F(DuckEscortTest, ABeamHeldOnTheDuckTakesOneLife) {
    LevelDuck* level = escort(ChallengeDifficulty::COWARD);
    ASSERT_NE(level, nullptr);
    auto* ghost = new Enemy1Laser(level);
    ghost->setPosition(duck()->getPositionX() - 200, duck()->getPositionY());
    // Without gravity and static collision the ghost keeps its height, and with it the line of the
    // beam. Scale 1 turns it to the right, where the duck is.
    ghost->setGravityRatio(0);
    ghost->setStaticCollision(false);
    ghost->setScaleX(1);
    level->addEntity(ghost);
    level->addLaser(ghost);
    auto* beam = dynamic_cast<Enemy1Laser::Laser*>(ghost->getLaser());
    ASSERT_NE(beam, nullptr);
    duck()->setGravityRatio(0);
    hero()->setPositionX(ghost->getPositionX() - 300);  // behind the beam
    // Several laser checks while the duck stays on the line (it is checked
    // every 0.05 s, far more often than the hurt lasts).
    for (int i = 0; i < 6; ++i) {
        engine::Vec2 from;
        engine::Vec2 to;
        beam->getSegment(from, to);
        // The duck is put back on the line, a tenth of the way along the beam, and its knock-back
        // speed is cleared, so it is the hurt state and not a miss that saves it in the later
        // checks.
        duck()->setPosition(from + (to - from) * 0.1f);
        duck()->setV(engine::Vec2());
        level->checkLaserCollision();
    }
    EXPECT_EQ(duck()->getLives(), 2);
    EXPECT_FALSE(duck()->isDead());
    // One laser sound for six checks: the other five did not count as hits.
    EXPECT_EQ(soundsPlayed("hero_laser"), 1);
}

TEST_F(DuckEscortTest, ADuckThatDiesWhileHurtStaysDead) {
    LevelDuck* level = escort(ChallengeDifficulty::NORMAL);
    ASSERT_NE(level, nullptr);
    // NORMAL gives two lives, so the spike leaves one and starts the hurt state instead of
    // killing.
    level->duckHit(firstOfType(EntityType::SPIKE));
    ASSERT_EQ(duck()->getLives(), 1);
    ASSERT_TRUE(duck()->isHurt());
    duck()->setPositionY(-100);  // falls out of the map before it recovers
    step(3);
    ASSERT_TRUE(duck()->isDead());
    // Longer than the hurt state of about a second, so a recovery still pending would show by now.
    run(1.5f);
    EXPECT_EQ(duck()->getState(), Duck::DUCK_HURT) << "the recovery does not bring it back to walking";
    EXPECT_FALSE(duck()->isAllowCollision());
    // Blinking follows a recovery, so a blink time of 0 shows that none took place.
    EXPECT_FLOAT_EQ(duck()->getBlinkTime(), 0);
    EXPECT_FALSE(duck()->isAttackeble());
}

TEST_F(DuckEscortTest, AFallingDuckBouncesOffQuicksand) {
    LevelDuck* level = dynamic_cast<LevelDuck*>(openTester("duck_1.tmx"));
    ASSERT_NE(level, nullptr);
    auto* sand = new QuickSand(256, 64);
    // The sand is 64 high and its centre 32 below the duck's feet, so its surface is exactly where
    // the duck stands.
    sand->setPosition(duck()->getPositionX(), duck()->getBottom() - 32);
    level->addEntity(sand);
    struct Row {
        float vy;
        engine::Vec2 after;
    };
    // Falling onto it: thrown up and on; rising through it: left alone.
    for (const Row& row : {Row{-100, engine::Vec2(100, 400)}, Row{50, engine::Vec2(0, 50)}}) {
        SCOPED_TRACE(row.vy);
        // The x speed starts at 0, so the 100 after the fall comes from the bounce, and the rising
        // duck must keep 0 and 50 unchanged.
        duck()->setV(engine::Vec2(0, row.vy));
        level->duckHit(sand);
        EXPECT_FLOAT_EQ(duck()->getV().x, row.after.x);
        EXPECT_FLOAT_EQ(duck()->getV().y, row.after.y);
        EXPECT_EQ(duck()->getLives(), 1) << "quicksand is no hazard to it";
    }
}

TEST_F(DuckEscortTest, AnEnemyThatSeesTheDuckWakesAndTurnsToIt) {
    struct Row {
        const char* what;
        bool far;
        bool self;
        bool wakes;
    };
    const Row rows[] = {
        {"in reach", false, true, true},
        {"out of reach", true, true, false},
        {"waiting for its group", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LevelDuck* level = dynamic_cast<LevelDuck*>(openTester("duck_1.tmx"));
        ASSERT_NE(level, nullptr);
        hero()->setPositionX(duck()->getPositionX() - 3000);  // only the duck is to be seen
        engine::ValueMap object;
        Enemy* enemy = level->createEnemy(duck()->getPositionX(), duck()->getBottom(), "enemy1", object, false);
        ASSERT_NE(enemy, nullptr);
        // Both distances come from the enemy's own reach: half of it is well inside, 100 px more
        // is just outside.
        const float dx = row.far ? enemy->getActivatedDist() + 100 : enemy->getActivatedDist() / 2;
        enemy->setGravityRatio(0);
        enemy->setPosition(duck()->getPositionX() + dx, duck()->getBottom() + enemy->getContentSize().height / 2);
        enemy->setSelfActivation(row.self);
        // The enemy stands to the right of the duck and scale 1 faces it right, away from the
        // duck, so a negative scale afterwards proves that it turned.
        enemy->setScaleX(1);
        // The check is sent by hand before a frame has run, so the distances are still those set
        // above.
        level->enemyListener(enemy, Enemy::MSG_CHECK_HERO);
        EXPECT_EQ(enemy->isActivated(), row.wakes);
        if (row.wakes) {
            EXPECT_LT(enemy->getScaleX(), 0) << "it turns to the duck behind it";
        }
    }
}

TEST_F(DuckEscortTest, TheVanishingItemHidesTheDuckFromHazardsForSevenSeconds) {
    LevelDuck* level = dynamic_cast<LevelDuck*>(openTester("duck_1.tmx"));
    ASSERT_NE(level, nullptr);
    PickableItem* item = PickableItem::createItem(PickableItem::CEMI);
    item->setPosition(duck()->getPosition());
    level->addEntity(item);
    level->duckHit(item);
    EXPECT_FLOAT_EQ(duck()->getVanishTime(), Duck::VANISH_SECONDS);
    EXPECT_EQ(duck()->getOpacity(), Duck::VANISH_OPACITY);
    Entity* spike = firstOfType(EntityType::SPIKE);
    level->duckHit(spike);
    // This duck has one life, so a spike that counted would kill it at once; that is why its death
    // is checked as well.
    EXPECT_EQ(duck()->getLives(), 1) << "a vanished duck ignores hazards";
    EXPECT_FALSE(duck()->isDead());
    // A little over the seven seconds, so that the last frame of the effect is past.
    run(7.1f);
    EXPECT_EQ(duck()->getOpacity(), 255);
    EXPECT_TRUE(duck()->isAttackeble());
}

TEST_F(DuckEscortTest, ADuckWithOneLifeDiesOnceAndTheFailureComesASecondLater) {
    LevelDuck* level = dynamic_cast<LevelDuck*>(openTester("duck_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(0.5f);
    int died = 0;
    // This takes the place of the duck's callback, so it must pass the code on to the level;
    // otherwise the level would not hear of the death and the failure would not follow.
    duck()->setCallback([&died, level](Entity*, int code) {
        died += code == Duck::MSG_DIED;
        level->duckCallback(code);
    });
    level->duckHit(firstOfType(EntityType::SPIKE));
    EXPECT_TRUE(duck()->isDead()) << "no hurt-and-blink phase with the last life";
    EXPECT_EQ(died, 1);
    // Fallen out of the map as well: it does not die again every step.
    duck()->setPositionY(-200);
    // Together with the 0.2 s below this brackets the delay: at 0.9 s the level still plays, at
    // 1.1 s it has failed.
    run(0.9f);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(phase(), LevelPhase::PLAYING);
    run(0.2f);
    EXPECT_EQ(phase(), LevelPhase::FAILED);
    EXPECT_FALSE(level->isSpecialFailed()) << "an ordinary failure, no whistle";
    EXPECT_EQ(soundsPlayed("abs-whistle"), 0);
}

TEST_F(DuckEscortTest, ADuckBelowTheMapDiesWithLivesLeft) {
    LevelDuck* level = escort(ChallengeDifficulty::COWARD);
    ASSERT_NE(level, nullptr);
    duck()->setPositionY(-100);
    step(3);
    EXPECT_TRUE(duck()->isDead());
    // Falling out of the map kills outright and takes no life, so all three are still there.
    EXPECT_EQ(duck()->getLives(), 3);
}

TEST_F(DuckEscortTest, AHeroTooFarAheadIsHeldBackUntilTheDuckCatchesUp) {
    LevelDuck* level = dynamic_cast<LevelDuck*>(openTester("duck_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(0.5f);
    ASSERT_TRUE(hero()->isOnGround());
    hero()->setPositionX(duck()->getPositionX() + LevelDuck::HERO_TOO_FAR + 100);
    step(2);
    EXPECT_FALSE(level->isDuckCloseEnough());
    auto* bubble = onHud<engine::Node>("wait for me");
    ASSERT_NE(bubble, nullptr) << "the duck asks to wait";
    const float x = hero()->getPositionX();
    press(Key::KEY_D);
    run(0.5f);
    // The right key is held for half a second; the 30 px leave room for a small slide but not for
    // walking.
    EXPECT_LT(hero()->getPositionX() - x, 30) << "he cannot walk on to the right";
    // The bubble shows at most once in 3 s.
    int bubbles = 0;
    // Half a second after the first bubble the hero is still too far ahead, so a level that asked
    // again each time would have more than one of this name.
    for (engine::Node* node : level->getOverlayLayer()->getChildren()) bubbles += node->getName() == "wait for me";
    EXPECT_EQ(bubbles, 1);
    release(Key::KEY_D);
    // The duck caught up: he may go on after the next test.
    hero()->setPositionX(duck()->getPositionX() + 100);
    // Just over a second, because the distance is tested at intervals and the hero is released at
    // the next test, not at once.
    run(1.1f);
    EXPECT_TRUE(level->isDuckCloseEnough());
    press(Key::KEY_D);
    run(0.5f);
    release(Key::KEY_D);
    // He started 100 px ahead, so a lead of more than 120 means he walked off faster than the
    // duck, which may be moving too.
    EXPECT_GT(hero()->getPositionX(), duck()->getPositionX() + 120);
}

TEST_F(DuckEscortTest, TheDuckWinsAtTheFinishNotTheHero) {
    LevelDuck* level = dynamic_cast<LevelDuck*>(openTester("duck_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(0.5f);
    Entity* finish = nullptr;
    for (Entity* e : level->getEntityList())
        if (dynamic_cast<Finish*>(e) != nullptr) finish = e;
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE(finish->isAllowCollision()) << "the hero touching it does nothing";
    // Half a second right on the finish would complete the level if the hero's touch counted.
    hero()->setPosition(finish->getPosition());
    run(0.5f);
    EXPECT_EQ(phase(), LevelPhase::PLAYING);
    // The finish comes to the duck (both stay where the world is awake).
    hero()->setPositionX(200);
    // Bringing the finish to 40 px before the duck spares it the walk over the whole map; the
    // finish keeps its own height.
    finish->setPosition(duck()->getPositionX() + 40, finish->getPositionY());
    step(6);
    EXPECT_EQ(phase(), LevelPhase::COMPLETED);
}

TEST_F(DuckEscortTest, APortableCheckPointFailsTheEscort) {
    LevelDuck* level = dynamic_cast<LevelDuck*>(openTester("duck_1.tmx"));
    ASSERT_NE(level, nullptr);
    run(0.5f);
    // The use of the item is reported directly to the level. Collision goes at once, but the
    // failure comes about a second later, and it is the special kind, unlike the one after the
    // duck's death.
    level->onAfterItemUse(PickableItem::CP_PORT);
    EXPECT_FALSE(duck()->isAllowCollision()) << "the duck stops colliding at once";
    run(1.1f);
    EXPECT_TRUE(level->isSpecialFailed());
}

}  // namespace
