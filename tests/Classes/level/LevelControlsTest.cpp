// Keys and hero actions on a playing level with a hero of our own standing
// still in an empty world (no gravity), so each key's effect shows alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroMessage.h"
#include "Classes/hero/JoyStick.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/objects/Door.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;
// One simulated frame of 0.02 s. It is the step handed to the driver throughout, so a run of 0.1 s
// makes about five steps and one of 0.6 s about thirty.
constexpr float FRAME = 0.02f;

struct PauseCall {
    bool showDialog;
    bool clearShade;
    bool buttonSound;
};

// Replaces the three calls that would end, pause or leave the level with recorders, so a key's
// effect can be read from plain fields. The using-declarations further down open the inherited
// members the tests set or read.
class ControlsLevel : public Level {
public:
    using Level::Level;

    void completed() override { ++completions; }
    // Besides recording the call it sets the phase, because a second pause key is expected to be
    // refused on a level already paused.
    void pauseLevel(bool showDialog, bool clearShade, bool buttonSound) override {
        pauses.push_back({showDialog, clearShade, buttonSound});
        phase = LevelPhase::PAUSED;
    }
    void enterSubLevel(const std::string& map, int doorId) override {
        enteredMap = map;
        enteredDoor = doorId;
    }

    // The callback set here records codes and does not forward them to heroCallback. A test that
    // needs the level's own answer has to install another callback, as the letter-key test does.
    Hero* addHero() {
        auto* h = new Hero(this);
        h->setPosition(300, 300);
        h->setGravityRatio(0);
        h->setCallback([this](Entity*, int code) { heroMessages.push_back(code); });
        addEntity(h);
        hero = h;
        return h;
    }

    // Searches everything recorded since the last clear, so a code sent by an earlier key of the
    // same test also counts.
    bool sent(int code) const {
        for (int c : heroMessages)
            if (c == code) return true;
        return false;
    }

    using Level::doorInFront;
    using Level::equipment;
    using Level::heldLeft;
    using Level::heldRight;
    using Level::heroCallback;
    using Level::joyStick;
    using Level::jumpHeld;
    using Level::phase;
    using Level::shade;
    using Level::weapons;

    int completions = 0;
    std::vector<PauseCall> pauses;
    std::string enteredMap;
    // -1 stands for "no door entered", which the door test checks before the button shows.
    int enteredDoor = -1;
    std::vector<int> heroMessages;
};

class LevelControlsTest : public ::testing::Test {
protected:
    // GData goes first so that the level starts on fresh data. The raw app pointer is taken before
    // the move, because the driver owns the app from then on. The hero can only be added once the
    // level exists.
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new ControlsLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        // Set by hand, since the keys answer differently by phase and the tests need PLAYING as
        // their starting point.
        level->phase = LevelPhase::PLAYING;
        hero = level->addHero();
        // Past the hero's start lock, which refuses every state change.
        driver.run(Hero::START_LOCK + 2 * FRAME, FRAME);
        // Drops what was sent while the lock ran out, so each test sees the messages of its own
        // keys alone.
        level->heroMessages.clear();
    }
    // Both singletons outlive a fixture, so they are destroyed here to keep one test's data out of
    // the next. The driver is a member and is destroyed only after this has run.
    void TearDown() override {
        GData::destroyInstance();
        Lang::destroyInstance();
    }

    // Calls the level's handler directly, with no frame in between: whatever is checked right
    // after a press is the handler's immediate effect. Tests that want the longer way in use
    // driver.keyPressed.
    void press(Key key) { level->onKeyDown(static_cast<int>(key)); }
    void release(Key key) { level->onKeyUp(static_cast<int>(key)); }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    ControlsLevel* level = nullptr;
    Hero* hero = nullptr;
};

// --- level keys ----------------------------------------------------------------------------

TEST_F(LevelControlsTest, RReportsRestartThroughTheDriver) {
    driver.keyPressed(Key::KEY_R);
    driver.run(0.1f, FRAME);  // the scene-event queue holds reports for 0.05 s
    ASSERT_EQ(app->received.size(), 1u);
    EXPECT_EQ(app->received[0].event, LevelEvent::RESTART);
    EXPECT_EQ(app->received[0].param, -1);
}

TEST_F(LevelControlsTest, F1CompletesOnlyWhilePlaying) {
    struct Row {
        int phase;
        int completions;
    };
    const Row rows[] = {
        {LevelPhase::PAUSED, 0}, {LevelPhase::FAILED, 0}, {LevelPhase::BUILDING, 0}, {LevelPhase::PLAYING, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phase);
        level->completions = 0;
        // The completed() recorder leaves the phase alone, so each row sets its own and restarts
        // the count.
        level->phase = row.phase;
        press(Key::KEY_F1);
        EXPECT_EQ(level->completions, row.completions);
    }
}

TEST_F(LevelControlsTest, F2TogglesSuperMode) {
    press(Key::KEY_F2);
    EXPECT_TRUE(hero->isSuper());
    press(Key::KEY_F2);
    EXPECT_FALSE(hero->isSuper());
}

TEST_F(LevelControlsTest, BackPausesWithTheDialogOnlyWhilePlaying) {
    driver.keyPressed(Key::KEY_BACK);
    driver.step(1, FRAME);
    ASSERT_EQ(level->pauses.size(), 1u);
    EXPECT_TRUE(level->pauses[0].showDialog);
    EXPECT_FALSE(level->pauses[0].clearShade);
    EXPECT_TRUE(level->pauses[0].buttonSound);

    // The recorder has set PAUSED, so this press must add nothing and the count stays at one.
    press(Key::KEY_BACK);  // already paused
    EXPECT_EQ(level->pauses.size(), 1u);
}

TEST_F(LevelControlsTest, PPausesWithoutDialogAndHidesTheShade) {
    // The pauseLevel recorder does nothing with a shade, so if this one ends up hidden, the key's
    // own handling hid it.
    level->shade = engine::Node::create();
    level->addOverlayChild(level->shade);
    press(Key::KEY_P);
    ASSERT_EQ(level->pauses.size(), 1u);
    EXPECT_FALSE(level->pauses[0].showDialog);
    EXPECT_TRUE(level->pauses[0].buttonSound);
    EXPECT_FALSE(level->shade->isVisible());
}

// --- direction keys and the stick ------------------------------------------------------------

TEST_F(LevelControlsTest, DirectionKeysHoldOneSideAndReleaseOnlyTheirOwn) {
    press(Key::KEY_A);
    EXPECT_TRUE(level->heldLeft);
    // A is still down here: the newer key wins and clears the other side.
    press(Key::KEY_D);
    EXPECT_TRUE(level->heldRight);
    EXPECT_FALSE(level->heldLeft);

    driver.step(1, FRAME);
    EXPECT_GT(hero->getV().x, 0);  // held input reaches the hero without a stick
    EXPECT_GT(hero->getScaleX(), 0);

    release(Key::KEY_D);
    EXPECT_FALSE(level->heldRight);
    press(Key::KEY_A);
    release(Key::KEY_A);
    EXPECT_FALSE(level->heldLeft);
}

TEST_F(LevelControlsTest, DirectionKeysDriveTheStickAndReleaseRecentresOnlyItsSide) {
    auto* stick = new JoyStick();
    stick->autorelease();
    level->addOverlayChild(stick);
    level->joyStick = stick;

    // The keys push the stick 100 px: 100 / radius, beyond full.
    const float full = 100 / stick->getRadius();
    // The value is not clamped to 1, so the expected figure is the plain quotient, negative for
    // left.
    press(Key::KEY_A);
    EXPECT_FLOAT_EQ(stick->getValue().x, -full);
    press(Key::KEY_D);
    EXPECT_FLOAT_EQ(stick->getValue().x, full);
    release(Key::KEY_A);  // the stick points right: left's release leaves it
    EXPECT_FLOAT_EQ(stick->getValue().x, full);
    release(Key::KEY_D);
    EXPECT_FLOAT_EQ(stick->getValue().x, 0);

    // Arriving from another map lets go of the keys and recentres the stick.
    press(Key::KEY_D);
    // D is still held at this point, so both the flag and the stick have something to reset.
    level->onFromOtherTMX("level01b.tmx");
    EXPECT_FALSE(level->heldRight);
    EXPECT_EQ(stick->getValue(), engine::Vec2(0, 0));
}

// --- hero actions ---------------------------------------------------------------------------

TEST_F(LevelControlsTest, LetterKeysReachTheHero) {
    // The level's own answers to the throw reports are part of what is tested.
    hero->setCallback([this](Entity*, int code) {
        // Records first, then lets the level answer, since the bomb in the world and the spent
        // counts are checked below.
        level->heroMessages.push_back(code);
        level->heroCallback(code);
    });
    // The world has no floor, so standing has to be declared by hand. It is declared again before
    // each later throw, after frames have run with nothing underfoot.
    hero->_setOnGround(true);
    // Two bombs and one fireball: one B press leaves 2 - 1 = 1 bomb, and one J press uses up the
    // fireballs so that the next is refused.
    hero->addBomb(2);
    hero->setFireballCount(1);
    hero->setVX(200);
    press(Key::KEY_B);
    EXPECT_FLOAT_EQ(hero->getV().x, 0);  // a standing thrower stops
    EXPECT_EQ(hero->getState(), Hero::HERO_STATE_THROW_BOMB);
    // The bomb leaves at the animation's event, and one throw costs one bomb.
    driver.run(0.6f, FRAME);
    EXPECT_TRUE(level->sent(HeroMessage::HERO_MSG_THROW_BOMB));
    EXPECT_EQ(hero->getBombCount(), 1);
    int bombsInWorld = 0;
    for (Entity* e : level->getEntityList()) bombsInWorld += e->getType() == EntityType::HERO_BOMB ? 1 : 0;
    EXPECT_EQ(bombsInWorld, 1);

    hero->_setOnGround(true);
    hero->setVX(200);
    press(Key::KEY_J);
    EXPECT_FLOAT_EQ(hero->getV().x, 0);
    driver.run(0.6f, FRAME);
    EXPECT_TRUE(level->sent(HeroMessage::HERO_MSG_THROW));
    EXPECT_EQ(hero->getFireballCount(), 0);

    hero->_setOnGround(true);
    hero->setVX(200);
    press(Key::KEY_J);  // none left: refused, nothing else happens
    // Compare the 0 after the accepted throws: a refused throw must not even stop the hero.
    EXPECT_FLOAT_EQ(hero->getV().x, 200);

    hero->setWeapon(Weapon::STICK);
    press(Key::KEY_K);
    EXPECT_TRUE(level->sent(HeroMessage::HERO_MSG_ATTACK));

    hero->setWeapon(Weapon::WATER_GUN);
    press(Key::KEY_O);
    EXPECT_TRUE(level->sent(HeroMessage::HERO_MSG_RELOAD_CHECK));

    hero->setHPValue(0.2f);
    press(Key::KEY_F);
    EXPECT_FLOAT_EQ(hero->getHPValue(), 1);

    press(Key::KEY_V);
    EXPECT_FLOAT_EQ(hero->getVanishTime(), 10);

    press(Key::KEY_L);
    EXPECT_TRUE(level->jumpHeld);
    // Checked before any frame runs, so the upward speed comes from the key press itself.
    EXPECT_GT(hero->getV().y, 0);
    release(Key::KEY_L);
    EXPECT_FALSE(level->jumpHeld);
}

TEST_F(LevelControlsTest, ActionsOutsidePlayingDoNothing) {
    level->phase = LevelPhase::PAUSED;
    // Ground, a bomb and a water gun are all supplied, so the phase is the one thing left that can
    // refuse these keys.
    hero->_setOnGround(true);
    hero->addBomb(1);
    hero->setWeapon(Weapon::WATER_GUN);
    level->heroMessages.clear();
    press(Key::KEY_B);
    press(Key::KEY_K);
    press(Key::KEY_L);
    press(Key::KEY_O);
    EXPECT_EQ(hero->getBombCount(), 1);
    EXPECT_TRUE(level->heroMessages.empty());
    EXPECT_FLOAT_EQ(hero->getV().y, 0);
}

TEST_F(LevelControlsTest, ELeadsThroughTheDoorOnlyWhileItsButtonShows) {
    auto* door = new Door("level01b.tmx", 3, Door::TYPE_BUTTON);
    door->setPosition(300, 300);
    level->addEntity(door);
    // Set directly instead of through a collision, which leaves the door's button as the condition
    // under test.
    level->doorInFront = door;
    press(Key::KEY_E);
    EXPECT_EQ(level->enteredDoor, -1);

    // Brings the button up; the same key now passes the door's map and id 3 to enterSubLevel.
    door->heroPresent();
    press(Key::KEY_E);
    EXPECT_EQ(level->enteredMap, "level01b.tmx");
    EXPECT_EQ(level->enteredDoor, 3);
}

TEST_F(LevelControlsTest, LampKeyNeedsChargeAndIsKeptOnWhileFrozen) {
    press(Key::KEY_I);  // no power bank
    EXPECT_FALSE(hero->isUsingLamp());
    level->equipment.emplace_back(Equipment::TYPE_POWER_BANK, 0.0f);
    press(Key::KEY_I);  // empty bank
    EXPECT_FALSE(hero->isUsingLamp());

    // The same bank, now charged: the charge alone makes the difference to the press before.
    level->equipment[0].value = 50;
    press(Key::KEY_I);
    EXPECT_TRUE(hero->isUsingLamp());
    // While frozen, neither the key nor a direct heroTurnOffLamp call may put the lamp out.
    hero->setFrozen();
    press(Key::KEY_I);
    EXPECT_TRUE(hero->isUsingLamp());
    level->heroTurnOffLamp();
    EXPECT_TRUE(hero->isUsingLamp());
}

TEST_F(LevelControlsTest, FallingJumpReachesGroundWithinThirteenPixels) {
    auto* ground = new Entity();
    ground->setRect(400, 40);
    ground->setPosition(300, 100);  // top at 120
    level->addStatic(ground);
    driver.run(0.15f, FRAME);  // statics become active at the next activity check

    struct Row {
        float gap;  // px between the hero's feet and the ground
        bool jumps;
    };
    for (const Row& row : {Row{10, true}, Row{20, false}}) {
        SCOPED_TRACE(row.gap);
        // Position minus bottom is the offset from the hero's origin to his feet, so the feet land
        // at 120 + gap: 130 in the first row, 140 in the second.
        hero->setPosition(300, 120 + row.gap + (hero->getPositionY() - hero->getBottom()));
        hero->_setOnGround(false);
        // Falling and off the ground, so nearness to the floor is all that can allow the jump. A
        // refused one leaves the speed negative.
        hero->setVY(-100);
        level->heroJump();
        EXPECT_EQ(hero->getV().y > 0, row.jumps);
    }
}

TEST_F(LevelControlsTest, RacketSwingSpendsChargeAndFallsBackToTheStick) {
    // A swing costs 7.5, so 15 pays for exactly two. After the first, 7.5 remains, still enough to
    // keep the racket in hand.
    level->equipment.emplace_back(Equipment::TYPE_POWER_BANK, 15.0f);
    hero->setWeapon(Weapon::RACKET);
    press(Key::KEY_K);
    EXPECT_FLOAT_EQ(level->equipment[0].value, 7.5f);
    EXPECT_EQ(hero->getWeaponType(), Weapon::RACKET);

    press(Key::KEY_K);  // exactly 7.5 left: the bank empties and the stick comes back
    EXPECT_FLOAT_EQ(level->equipment[0].value, 0);
    EXPECT_EQ(hero->getWeaponType(), Weapon::STICK);
}

}  // namespace
