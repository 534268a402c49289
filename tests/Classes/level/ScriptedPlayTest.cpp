// A scripted play of the sample map through the whole application in tester
// mode: walk, take coins, touch the spike, reach the checkpoint, die and
// retry from it, reach the finish; and a trip through the door into the
// second map and back; and a fight: a stick swing at the enemy, a bomb, hurt
// until one death. Every level event, analytics event and host call goes
// into one log whose digest must not change between runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/map/MissionData.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/ui/FailedDialog.h"
#include "Classes/ui/SuccessDialog.h"
#include "android/NativeMethods.h"
#include "android/Startup.h"
#include "engine/input/Events.h"
#include "engine/platform/HostBridge.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/level/LevelFixture.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

constexpr float FRAME = 1.0f / 60;

uint64_t fnv1a(const std::vector<std::string>& lines) {
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : lines) {
        for (unsigned char c : line + "\n") {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
    return h;
}

/// What one play ended with.
struct Outcome {
    std::vector<std::string> log;
    std::vector<std::string> failures;
};

class ScriptedPlay {
public:
    ScriptedPlay() {
        driver_ = std::make_unique<engine::HeadlessDriver>();
        Settings::restoreDefaults();
        reset();
        engine::HostBridge::clearCalls();
        Settings::testerMode = true;
        game_ = Startup::appInit(nullptr);
        game_->setTmxTest("level01.tmx");
        game_->setEventCallback([this](const std::string& name, int value) {
            collectHostCalls();
            out_.log.push_back("track " + name + " " + std::to_string(value));
        });
        game_->launch();
        driver_->run(0.5f);
        if (Level* first = game_->getLevel()) hook(first);
    }
    ~ScriptedPlay() {
        // Our hook calls into the application, which shuts down first.
        if (Level* current = level()) current->setCallback(nullptr);
        Startup::shutdown();
        reset();
        driver_.reset();
        Settings::restoreDefaults();
    }

    Level* level() const { return game_->getLevel(); }
    Hero* hero() const { return level() ? level()->getHero() : nullptr; }
    void press(Key key) { driver_->keyPressed(key); }
    void release(Key key) { driver_->keyReleased(key); }
    /// A finger on the centre of a shown button, lifted in the same place.
    bool tap(engine::Node* button) {
        if (!button || !button->isVisible() || !button->getParent()) return false;
        driver_->tap(button->getParent()->convertToWorldSpace(button->getPosition()));
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            driver_->step(1);
            collectHostCalls();
        }
    }
    void seconds(float s) { frames(static_cast<int>(s / FRAME + 0.5f)); }
    int count(int type) const {
        int n = 0;
        if (level()) {
            for (Entity* e : level()->getEntityList()) n += e->getType() == type;
        }
        return n;
    }
    void note(const std::string& line) { out_.log.push_back(line); }
    void fail(const std::string& what) { out_.failures.push_back(what); }
    Outcome& outcome() {
        collectHostCalls();
        return out_;
    }

private:
    static void reset() {
        GData::destroyInstance();
        Lang::destroyInstance();
        MediaMap::destroyInstance();
        MissionData::destroyInstance();
    }
    /// Logs each level event, then hands it on as the application's own hook does.
    void hook(Level* level) {
        level->setCallback([this, level](int event, int param) {
            collectHostCalls();
            out_.log.push_back("event " + std::to_string(event) + " " + std::to_string(param));
            App* game = game_;
            game->onEventCallback(level, event, param);
            collectHostCalls();
            // A retry on another map or a restart brings a new level.
            Level* next = game->getLevel();
            if (next && next != level) hook(next);
        });
    }
    void collectHostCalls() {
        const auto& calls = engine::HostBridge::getCalls();
        for (; seenCalls_ < calls.size(); ++seenCalls_) {
            out_.log.push_back("host " + calls[seenCalls_].methodName + "(" + calls[seenCalls_].argsText() + ")");
        }
    }

    std::unique_ptr<engine::HeadlessDriver> driver_;
    App* game_ = nullptr;
    size_t seenCalls_ = 0;
    Outcome out_;
};

std::string placeOf(const Hero* h) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f,%.0f", h->getPositionX(), h->getBottom());
    return text;
}

/// Holds D, with a jump (L) every second when `jumping`, until the hero's
/// x passes `x`.
bool walkTo(ScriptedPlay& p, float x, float limit, bool jumping = true) {
    p.press(Key::KEY_D);
    const int total = static_cast<int>(limit / FRAME);
    for (int i = 0; i < total; ++i) {
        Hero* h = p.hero();
        if (!h) return false;
        if (h->getPositionX() >= x) return true;
        if (jumping && i % 60 == 30) p.press(Key::KEY_L);
        if (i % 60 == 36) p.release(Key::KEY_L);
        p.frames(1);
    }
    return p.hero() && p.hero()->getPositionX() >= x;
}

/// Holds A until the hero's x is at or below `x`, then lets go and settles.
bool walkBackTo(ScriptedPlay& p, float x, float limit) {
    p.press(Key::KEY_A);
    const int total = static_cast<int>(limit / FRAME);
    bool reached = false;
    for (int i = 0; i < total && p.hero() && !reached; ++i) {
        reached = p.hero()->getPositionX() <= x;
        if (!reached) p.frames(1);
    }
    p.release(Key::KEY_A);
    p.frames(20);
    return reached;
}

/// Lets the hero come down onto the ground.
void landed(ScriptedPlay& p) {
    p.frames(1);
    for (int i = 0; i < 300 && p.hero() && !p.hero()->isOnGround(); ++i) p.frames(1);
}

/// Lets the hurt state from a hit on the way run out.
void waitUnhurt(ScriptedPlay& p) {
    for (int i = 0; i < 300 && p.hero() && p.hero()->isAttacked(); ++i) p.frames(1);
}

/// Key E in front of the door, then time for the report, the switch and the build.
void useDoor(ScriptedPlay& p) {
    p.press(Key::KEY_E);
    p.frames(1);
    p.release(Key::KEY_E);
    p.frames(48);
}

bool logHas(const std::vector<std::string>& log, const std::string& line) {
    for (const std::string& l : log) {
        if (l == line) return true;
    }
    return false;
}

Outcome play() {
    ScriptedPlay p;
    auto check = [&p](bool ok, const std::string& what) {
        if (!ok) p.fail(what);
        return ok;
    };
    Level* level = p.level();
    if (!check(level && p.hero(), "the sample map has a hero")) return p.outcome();
    const int coinsOnMap = p.count(EntityType::COIN);
    check(GData::getInstance()->getTotalCoins() == 0, "a fresh save has no coins");

    // Along the ground: its coins, then the spike past the platform.
    check(walkTo(p, 500, 10, false), "walks past the ground coins");
    const int coinsLeft = p.count(EntityType::COIN);
    p.note("coins taken " + std::to_string(coinsOnMap - coinsLeft));
    check(coinsLeft < coinsOnMap, "takes coins on the way");

    check(walkTo(p, 860, 5, false), "walks onto the spike");
    p.note("hp after spike " + std::to_string(p.hero()->getHP100()));
    check(p.hero()->getHP100() < static_cast<int>(Hero::MAX_HP * 100), "the spike hurts");

    check(walkTo(p, 1250, 10), "climbs out of the pool onto the checkpoint");
    CheckPoint* cp = level->getLastCheckPoint();
    if (!check(cp != nullptr, "the checkpoint is reached")) return p.outcome();
    p.note("checkpoint " + std::to_string(cp->getTID()));
    p.release(Key::KEY_D);
    p.frames(30);

    // A killing blow: the hero's own damage rules decide, one hit point at a time.
    for (int i = 0; i < 600 && !p.hero()->isDied(); ++i) {
        p.hero()->attackedBy(nullptr, engine::Vec2(1, 1), 1, false);
        p.frames(1);
    }
    check(p.hero()->isDied(), "the hero dies");
    p.seconds(2.5f);
    check(level->getPhase() == LevelPhase::FAILED, "the failure flow runs");
    p.note("lives " + std::to_string(p.hero()->getLives()));

    // The failure dialog's retry button.
    FailedDialog* failed = level->getFailedDialog();
    check(p.tap(failed ? failed->getRetryButton() : nullptr), "the failure dialog offers a retry");
    check(level->getFailedDialog() == nullptr, "the retry closes the failure dialog");
    // The dialog goes, the retry is reported and the application answers.
    p.seconds(0.5f);
    check(p.level() == level, "a retry on this map keeps the level");
    check(level->getPhase() == LevelPhase::PLAYING, "playing again after the retry");
    check(!p.hero()->isDied() && p.hero()->getHP100() == static_cast<int>(Hero::MAX_HP * 100),
          "revived with full health");
    const float dx = p.hero()->getPositionX() - cp->getPositionX();
    check(dx > -1 && dx < 1, "revived at the checkpoint");
    p.note("revived hp " + std::to_string(p.hero()->getHP100()) + " lives " + std::to_string(p.hero()->getLives()));
    p.seconds(1);

    check(walkTo(p, 2500, 30) || level->getPhase() == LevelPhase::COMPLETED, "walks to the finish");
    p.seconds(1);
    check(level->getPhase() == LevelPhase::COMPLETED, "the finish completes the map");
    p.note("saved coins " + std::to_string(GData::getInstance()->getTotalCoins()));
    // The coin sack pays more than one coin, so only the floor is known here.
    check(GData::getInstance()->getTotalCoins() >= coinsOnMap - p.count(EntityType::COIN),
          "the coin balance is saved at success");

    // The success dialog's continue button, once it takes touches.
    SuccessDialog* success = level->getSuccessDialog();
    if (!check(success != nullptr, "the success dialog opens")) return p.outcome();
    p.note("success dialog coins " + std::to_string(success->getCoins()));
    p.seconds(4);
    check(success->getShownCoins() == success->getCoins(), "the coins have counted up");
    check(p.tap(success->getContinueButton()), "the success dialog offers continue");
    p.frames(6);
    return p.outcome();
}

/// Recorded from a run of the play; a change here is a change of behaviour.
constexpr uint64_t GOLDEN_DIGEST = 2874162490738621549ull;

/// The coin balance the level would hand to the next map.
int balanceOf(Level* level) { return level->getInterLevel().coins; }

Outcome doorPlay() {
    ScriptedPlay p;
    auto check = [&p](bool ok, const std::string& what) {
        if (!ok) p.fail(what);
        return ok;
    };
    Level* first = p.level();
    if (!check(first && p.hero(), "the sample map has a hero")) return p.outcome();

    // Along the ground for its coins, then on over the spike and the pool.
    check(walkTo(p, 500, 10, false), "walks past the ground coins");
    // Up the ramp with jumps, down its far edge at a walk, then back onto the door.
    check(walkTo(p, 1700, 40), "walks to the ramp");
    p.release(Key::KEY_D);
    p.release(Key::KEY_L);
    landed(p);
    // A jump onto the ramp when the landing left the hero at its foot.
    check(walkTo(p, 2095, 5), "walks off the far end of the ramp");
    // It drifts on and lands past the door.
    p.release(Key::KEY_D);
    p.frames(30);
    check(walkBackTo(p, 2085, 5), "walks back onto the door");
    waitUnhurt(p);
    check(p.hero()->getPositionX() > 2048 && p.hero()->getPositionX() < 2112, "stands in front of the door");
    const int coinsLeft = p.count(EntityType::COIN);
    const int balance = balanceOf(first);
    p.note("at the door " + placeOf(p.hero()) + " coins left " + std::to_string(coinsLeft) + " balance " +
           std::to_string(balance));
    check(balance > 0, "coins taken before the door");

    useDoor(p);
    Level* second = p.level();
    if (!check(second && second != first && second->getTMX() == "level01b.tmx" && second->getHero(),
               "through the door into the second map")) {
        return p.outcome();
    }
    // Beside its door back, (128, 128) to (192, 256).
    p.note("arrived " + placeOf(p.hero()));
    check(std::abs(p.hero()->getPositionX() - 160) < 1 && std::abs(p.hero()->getBottom() - 128) < 1,
          "arrives at the door of the second map");
    check(balanceOf(second) == balance, "the balance comes along");

    const int coinsThere = p.count(EntityType::COIN);
    check(walkTo(p, 420, 5, false), "walks to the first coin there");
    p.release(Key::KEY_D);
    p.frames(10);
    const int taken = coinsThere - p.count(EntityType::COIN);
    const int balanceThere = balanceOf(second);
    p.note("taken there " + std::to_string(taken) + " balance " + std::to_string(balanceThere));
    check(taken >= 1 && balanceThere == balance + taken, "takes a coin in the second map");

    check(walkBackTo(p, 170, 10), "walks back to the door");
    useDoor(p);
    Level* back = p.level();
    if (!check(back && back != second && back->getTMX() == "level01.tmx" && back->getHero(),
               "back through the door into the sample map")) {
        return p.outcome();
    }
    // Beside the door to the second map, (2048, 192) to (2112, 320).
    p.note("back " + placeOf(p.hero()));
    check(std::abs(p.hero()->getPositionX() - 2080) < 1 && std::abs(p.hero()->getBottom() - 192) < 1,
          "arrives back at the door");
    check(p.count(EntityType::COIN) == coinsLeft, "coins taken before leaving stay gone");
    check(balanceOf(back) == balanceThere, "the balance is kept across both crossings");

    // On to the finish: the carried balance is what is saved.
    check(walkTo(p, 2500, 20) || back->getPhase() == LevelPhase::COMPLETED, "walks to the finish");
    p.seconds(1);
    check(back->getPhase() == LevelPhase::COMPLETED, "the finish completes the map");
    p.note("saved coins " + std::to_string(GData::getInstance()->getTotalCoins()));
    check(GData::getInstance()->getTotalCoins() >= balanceThere, "the carried balance is saved at success");
    SuccessDialog* success = back->getSuccessDialog();
    if (!check(success != nullptr, "the success dialog opens")) return p.outcome();
    p.seconds(4);
    check(p.tap(success->getContinueButton()), "the success dialog offers continue");
    p.frames(6);
    return p.outcome();
}

constexpr uint64_t DOOR_GOLDEN_DIGEST = 4320437917986711228ull;

/// Swings the stick at the ground enemy, throws a bomb, is hurt and dies once.
Outcome combatPlay() {
    ScriptedPlay p;
    auto check = [&p](bool ok, const std::string& what) {
        if (!ok) p.fail(what);
        return ok;
    };
    Level* level = p.level();
    if (!check(level && p.hero(), "the sample map has a hero")) return p.outcome();
    Enemy* enemy = nullptr;
    for (Entity* e : level->getEntityList()) {
        if (e->getType() == EntityType::ENEMY && (!enemy || e->getPositionX() < enemy->getPositionX()))
            enemy = static_cast<Enemy*>(e);
    }
    if (!check(enemy != nullptr, "the map has an enemy")) return p.outcome();
    // The enemy may die and leave the world during the play; it is read to the end.
    enemy->retain();
    std::shared_ptr<Enemy> held(enemy, [](Enemy* e) { e->release(); });

    // Over the spike (it hurts) and the pool onto the checkpoint.
    check(walkTo(p, 500, 10, false), "walks past the ground coins");
    check(walkTo(p, 860, 5, false), "walks onto the spike");
    p.note("hp after spike " + std::to_string(p.hero()->getHP100()));
    check(p.hero()->getHP100() < static_cast<int>(Hero::MAX_HP * 100), "the spike hurts");
    check(walkTo(p, 1250, 10), "climbs out of the pool onto the checkpoint");
    p.release(Key::KEY_D);
    p.frames(30);
    waitUnhurt(p);

    // Up to the enemy with the stick, and a swing (key K).
    level->changeWeapon(Weapon::STICK);
    const float hpBefore = enemy->getHP();
    check(walkTo(p, enemy->getLeft() - 45, 5, false), "walks up to the enemy");
    p.release(Key::KEY_D);
    p.frames(10);
    p.note("before the swing " + placeOf(p.hero()) + " enemy at " +
           std::to_string(static_cast<int>(enemy->getPositionX())));
    p.press(Key::KEY_K);
    p.frames(1);
    p.release(Key::KEY_K);
    p.frames(40);
    p.note("enemy hp " + std::to_string(enemy->getHP()) + " of " + std::to_string(hpBefore));
    check(enemy->getHP() < hpBefore, "the swing hurts the enemy");

    // A bomb (key B): one thrown, one taken.
    p.hero()->addBomb(2);
    p.press(Key::KEY_B);
    p.frames(1);
    p.release(Key::KEY_B);
    p.frames(20);
    check(p.count(EntityType::HERO_BOMB) == 1, "the bomb flies");
    p.note("bombs left " + std::to_string(p.hero()->getBombCount()));
    check(p.hero()->getBombCount() == 1, "one bomb per throw");
    p.seconds(3);
    p.note("bombs in the world " + std::to_string(p.count(EntityType::HERO_BOMB)) + " enemy hp " +
           std::to_string(enemy->getHP()));

    // Hurt until dead, by the hero's own damage rules; the death comes once.
    const int lives = p.hero()->getLives();
    for (int i = 0; i < 600 && !p.hero()->isDied(); ++i) {
        p.hero()->attackedBy(nullptr, engine::Vec2(1, 1), 1, false);
        p.frames(1);
    }
    check(p.hero()->isDied(), "the hero dies");
    p.seconds(2.5f);
    check(p.hero()->getLives() == lives - 1, "one life lost");
    check(level->getPhase() == LevelPhase::FAILED, "the failure flow runs");
    p.note("lives " + std::to_string(p.hero()->getLives()));
    return p.outcome();
}

constexpr uint64_t COMBAT_GOLDEN_DIGEST = 12996178429415688566ull;

}  // namespace

TEST(ScriptedPlayTest, TheSampleMapPlaysToTheSameOutcomeEveryRun) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        Outcome o = play();
        for (const std::string& what : o.failures) ADD_FAILURE() << what;

        // Failed (7) after its advertisement pause (8); the dialog's retry
        // hides the advertisement (9) and retries (5); the retry marks the
        // map behind the door (6) and plays on (9); then the success (12)
        // and the dialog's continue (3), in that order.
        std::vector<std::string> events;
        for (const std::string& l : o.log) {
            if (l.rfind("event ", 0) == 0) events.push_back(l);
        }
        const std::vector<std::string> expected = {"event 8 -1", "event 7 -1", "event 9 -1",  "event 5 0",
                                                   "event 6 1",  "event 9 -1", "event 12 -1", "event 3 0"};
        EXPECT_EQ(events, expected);
        EXPECT_TRUE(logHas(o.log, "host trackEvent(enter_level01_tmx)"));

        const uint64_t digest = fnv1a(o.log);
        if (digest != GOLDEN_DIGEST) {
            std::string lines;
            for (const std::string& l : o.log) lines += "  " + l + "\n";
            ADD_FAILURE() << "digest " << digest << " of the log:\n" << lines;
        }
    }
}

TEST(ScriptedPlayTest, ATripThroughTheDoorAndBackPlaysToTheSameOutcomeEveryRun) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        Outcome o = doorPlay();
        for (const std::string& what : o.failures) ADD_FAILURE() << what;

        // Through the door (2), the new map's build (13), back (2) and its
        // build (13), then the success (12) and the leaving (3).
        std::vector<std::string> events;
        for (const std::string& l : o.log) {
            if (l.rfind("event ", 0) == 0) events.push_back(l);
        }
        const std::vector<std::string> expected = {"event 2 -1",  "event 13 -1", "event 2 -1",
                                                   "event 13 -1", "event 12 -1", "event 3 0"};
        EXPECT_EQ(events, expected);
        EXPECT_TRUE(logHas(o.log, "host trackEvent(enter_level01b_tmx)"));

        const uint64_t digest = fnv1a(o.log);
        if (digest != DOOR_GOLDEN_DIGEST) {
            std::string lines;
            for (const std::string& l : o.log) lines += "  " + l + "\n";
            ADD_FAILURE() << "digest " << digest << " of the log:\n" << lines;
        }
    }
}

TEST(ScriptedPlayTest, ASwingABombAndADeathPlayToTheSameOutcomeEveryRun) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        Outcome o = combatPlay();
        for (const std::string& what : o.failures) ADD_FAILURE() << what;
        std::vector<std::string> events;
        for (const std::string& l : o.log) {
            if (l.rfind("event ", 0) == 0) events.push_back(l);
        }
        // One death: the advertisement pause (8) and the failure (7), once.
        const std::vector<std::string> expected = {"event 8 -1", "event 7 -1"};
        EXPECT_EQ(events, expected);
        const uint64_t digest = fnv1a(o.log);
        if (digest != COMBAT_GOLDEN_DIGEST) {
            std::string lines;
            for (const std::string& l : o.log) lines += "  " + l + "\n";
            ADD_FAILURE() << "digest " << digest << " of the log:\n" << lines;
        }
    }
}

TEST(ScriptedPlayTest, ALostMapIsContinuedFromTheCheckPointByAWatchedVideo) {
    ScriptedPlay p;
    // The host shows every asked video to its end and says so the way the
    // Android host does.
    int videos = 0;
    engine::HostBridge::setAnswerer([&videos](const engine::HostCall& call) {
        if (call.methodName != "showRewardedAd") return;
        ++videos;
        NativeMethods::onRewarded();
    });
    NativeMethods::setRewardedReady(true);
    Level* level = p.level();
    ASSERT_TRUE(level && p.hero());
    ASSERT_TRUE(walkTo(p, 1250, 15));
    p.release(Key::KEY_D);
    p.frames(30);
    ASSERT_NE(level->getLastCheckPoint(), nullptr);
    p.hero()->setLives(1);
    // The hero blinks unhurt for a while after each hit: five hits take
    // longer than ten seconds.
    for (int i = 0; i < 1800 && !p.hero()->isDied(); ++i) {
        p.hero()->attackedBy(nullptr, engine::Vec2(1, 1), 1, false);
        p.frames(1);
    }
    p.seconds(2.5f);
    ASSERT_EQ(level->getPhase(), LevelPhase::FAILED);
    EXPECT_EQ(p.hero()->getLives(), 0);
    FailedDialog* dialog = level->getFailedDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->haveVideoButton());
    EXPECT_FALSE(dialog->getRetryButton()->isVisible());
    EXPECT_TRUE(p.tap(dialog->getContinueButton()));
    p.seconds(1);
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(p.level(), level);
    EXPECT_EQ(level->getPhase(), LevelPhase::PLAYING);
    EXPECT_EQ(level->getFailedDialog(), nullptr);
    EXPECT_EQ(p.hero()->getLives(), 3);
    EXPECT_FALSE(p.hero()->isDied());
    EXPECT_NEAR(p.hero()->getPositionX(), level->getLastCheckPoint()->getPositionX(), 1);
    engine::HostBridge::setAnswerer(nullptr);
    const Outcome& o = p.outcome();
    EXPECT_TRUE(logHas(o.log, "event 10 -1"));
    EXPECT_TRUE(logHas(o.log, "host trackEvent(rewarded_retry_cp)"));
}

// --- the outcome operations on their own --------------------------------------------------------

class LevelOutcomeTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        level->initLevel(false);
        // Until the build's own report has come through.
        driver.run(0.5f);
        ASSERT_NE(level->getHero(), nullptr);
        app->received.clear();
    }
    void TearDown() override {
        LevelFixture::TearDown();
        Lang::destroyInstance();
    }
    /// The events reported so far, once the queue has handed them over.
    std::vector<int> events() {
        driver.run(0.3f);
        std::vector<int> codes;
        for (const auto& r : app->received) codes.push_back(r.event);
        return codes;
    }
};

TEST_F(LevelOutcomeTest, SuccessHappensOnceAndSavesTheBalanceWithTheBonus) {
    level->coinBalance = 20;
    level->bonusCoins = 5;
    level->completed();
    level->completed();
    // A death report arriving after the success changes nothing.
    level->showFailedDialog();
    EXPECT_EQ(level->phase, LevelPhase::COMPLETED);
    EXPECT_EQ(events(), std::vector<int>{LevelEvent::FINISHED});
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 25);
}

TEST_F(LevelOutcomeTest, FailureSavesOnlyALowerBalance) {
    struct Row {
        int saved;
        int balance;
        int after;
    };
    // Coins spent on this map are gone; coins taken are kept only by success.
    const Row rows[] = {{50, 20, 20}, {50, 80, 50}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.balance);
        GData::getInstance()->setTotalCoins(row.saved);
        level->phase = LevelPhase::PLAYING;
        level->coinBalance = row.balance;
        app->received.clear();
        level->showFailedDialog();
        level->showFailedDialog();
        EXPECT_EQ(level->phase, LevelPhase::FAILED);
        EXPECT_EQ(events(), (std::vector<int>{LevelEvent::PAUSED, LevelEvent::FAILED}));
        EXPECT_EQ(GData::getInstance()->getTotalCoins(), row.after);
    }
}

TEST_F(LevelOutcomeTest, RetryAsksOnlyAfterAFailureAndRevivesAtTheNamedCheckPoint) {
    level->retryLevel(0);
    EXPECT_TRUE(events().empty());

    Hero* hero = level->getHero();
    for (int i = 0; i < 100 && !hero->isDied(); ++i) {
        hero->attackedBy(nullptr, engine::Vec2(1, 1), Hero::MAX_HP, false);
        driver.run(Hero::HIT_GAP + 0.05f);
    }
    ASSERT_TRUE(hero->isDied());
    level->showFailedDialog();
    level->retryLevel(0);
    EXPECT_EQ(events().back(), LevelEvent::RETRY);

    // The retry step plays on; no checkpoint with that id leaves the hero down.
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    level->retryFromCP(999);
    EXPECT_TRUE(hero->isDied());

    level->retryFromCP(32);
    ASSERT_NE(level->getLastCheckPoint(), nullptr);
    EXPECT_EQ(level->getLastCheckPoint()->getTID(), 32);
    EXPECT_TRUE(level->getLastCheckPoint()->isActivated());
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    EXPECT_FALSE(hero->isDied());
    EXPECT_EQ(hero->getHP100(), static_cast<int>(Hero::MAX_HP * 100));
    EXPECT_FLOAT_EQ(hero->getPositionX(), level->getLastCheckPoint()->getPositionX());
    EXPECT_FLOAT_EQ(hero->getBottom(), level->getLastCheckPoint()->getBottom());
}

TEST_F(LevelOutcomeTest, ACarriedRecordIsTakenOver) {
    InterLevel record;
    record.coins = 33;
    record.coinsCollected = 4;
    record.lives = 7;
    record.bombs = 2;
    record.cpMap = "level01.tmx";
    record.cpId = 32;
    record.items = {PickableData()};
    level->setInterlevel(record);
    EXPECT_EQ(level->coinBalance, 33);
    EXPECT_EQ(level->levelCoins, 4);
    EXPECT_EQ(level->getHero()->getLives(), 7);
    EXPECT_EQ(level->getHero()->getBombCount(), 2);
    std::string map;
    int id = 0;
    int kind = -1;
    level->getHero()->getCheckPoint(&map, &id, &kind);
    EXPECT_EQ(map, "level01.tmx");
    EXPECT_EQ(id, 32);
}
