// The toilet maze driven through the application on the headless engine:
// keys and taps through the driver, fixed 1/60 s frames, the sample map
// "tiled/maze.tmx" (10 coins, a door in front of the toilet; rooms of 48 px
// between hedges of 16 px, so room centres stand 64 px apart).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Classes/app/AppFixture.h"
#include "Classes/app/Picture.h"
#include "Classes/hero/JoyStick.h"
#include "Classes/level/Level.h"
#include "Classes/maze/LevelMaze.h"
#include "Classes/maze/LevelMazeCoin.h"
#include "Classes/maze/LevelMazeCoinCounter.h"
#include "Classes/maze/LevelMazeHero.h"
#include "Classes/maze/MazeEvent.h"
#include "Classes/story/LevelVillage.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/label/Label.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/physics/EntityType.h"
#include "murvel/SourceDir.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

// Fixture for the maze tests: it launches the application once per test, opens mazes in it and
// offers helpers that read the maze's lists, dialog and counter. Keys, taps and frames go through
// the driver, while several tests also move the head or call the maze's own methods to reach a
// state without playing up to it.
class MazeTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // LevelMaze and LevelVillage keep this progress in static members, which outlive a maze
        // and a test. They are reset before and after each test, so neither the order of the tests
        // nor one that stopped early can change the next one's first play time.
        resetStatics();
    }
    void TearDown() override {
        // The screen test hands the Director an offscreen backend. Passing null here, ahead of the
        // base teardown, keeps it from staying in place for the next test.
        engine::Director::getInstance()->setRenderBackend(nullptr);
        AppFixture::TearDown();
        resetStatics();
    }
    static void resetStatics() {
        LevelMaze::playTime = LevelMaze::FIRST_PLAY_TIME;
        LevelVillage::step = 0;
        LevelVillage::toiletCompleted = false;
    }

    // Opens a new maze and runs one frame so that it becomes the running scene. That frame costs
    // no play time: the clock still reads the full 30 s afterwards. Later calls within a test
    // reuse the launched application, so a test can open one maze after another. A failed cast is
    // only reported, not stopped, and null is then returned.
    LevelMaze* open() {
        if (!app_) app_ = launch();
        app_->showLevelMaze();
        step();
        auto* maze = dynamic_cast<LevelMaze*>(running());
        EXPECT_NE(maze, nullptr);
        return maze;
    }

    /// Frames until the clock has less than one frame left.
    void runClockToLastFrame(LevelMaze* maze) {
        while (maze->getTimeLeft() >= 1.0f / 60 && maze->getState() == LevelMaze::STATE_PLAYING) step();
    }

    /// The dialog's button showing `text`, or null.
    static engine::ui::Button* dialogButton(LevelMaze* maze, const std::string& text) {
        // No dialog exists while the maze is being played, so a lookup made too early yields null
        // rather than a crash.
        if (!maze->getDialog()) return nullptr;
        for (engine::Node* child : maze->getDialog()->getChildren()) {
            auto* button = dynamic_cast<engine::ui::Button*>(child);
            // Hidden buttons are passed over, so a match means that the player can see this
            // choice. The text must be equal as a whole, hence callers pass the string from Lang
            // and not a literal.
            if (button && button->isVisible() && button->getTitleText() == text) return button;
        }
        return nullptr;
    }
    // Taps the button's anchor point, converted to world coordinates. The button must not be null.
    void press(engine::Node* button) { driver_->tap(button->convertToWorldSpaceAR(engine::Vec2())); }
    static std::string text(int id) { return Lang::getInstance()->getText(id); }

    // Coins still lying in the maze, since a collected one leaves the entity list. The result is a
    // copy of the pointers, so a caller can collect coins while looping over it.
    static std::vector<LevelMazeCoin*> coins(LevelMaze* maze) {
        std::vector<LevelMazeCoin*> found;
        for (Entity* e : maze->getEntityList())
            if (auto* coin = dynamic_cast<LevelMazeCoin*>(e)) found.push_back(coin);
        return found;
    }
    // Compares addresses only and never reads through `e`, so it may also be asked about an entity
    // that the maze has already dropped.
    static bool isStatic(LevelMaze* maze, const Entity* e) {
        for (Entity* s : maze->getStaticList())
            if (s == e) return true;
        return false;
    }
    static int shownCollected(LevelMaze* maze) {
        int n = 0;
        // Each visible sprite adds 1 and each hidden one 0.
        for (engine::Sprite* s : maze->getCoinCounter()->getCollected()) n += s->isVisible();
        return n;
    }

    // Null until the first open(), which launches the application.
    App* app_ = nullptr;
};

TEST_F(MazeTest, BuildsTheSampleMap) {
    LevelMaze* maze = open();
    EXPECT_EQ(maze->getState(), LevelMaze::STATE_PLAYING);
    ASSERT_NE(maze->getHero(), nullptr);
    ASSERT_NE(maze->getFinish(), nullptr);
    ASSERT_NE(maze->getDoor(), nullptr);
    EXPECT_TRUE(isStatic(maze, maze->getDoor()));
    EXPECT_EQ(coins(maze).size(), 10u);
    EXPECT_GT(maze->getStaticList().size(), 20u);
    // The stick is built only in mobile mode; otherwise the getter returns null.
    EXPECT_EQ(maze->getStick() != nullptr, Settings::mobileMode);
    EXPECT_EQ(shownCollected(maze), 0);
    for (engine::Sprite* s : maze->getCoinCounter()->getMissing()) EXPECT_TRUE(s->isVisible());
    for (int i = 0; i < LevelMazeCoinCounter::PLACES; ++i) {
        const engine::Vec2 p = maze->getCoinCounter()->getCollected()[i]->getPosition();
        // Two rows of five places, 14 px apart: place 7 has 7 % 5 = 2, so it stands at x = 28 in
        // the lower row, y = -14.
        EXPECT_EQ(p, engine::Vec2(14.0f * (i % 5), i < 5 ? 0 : -14)) << i;
    }
}

TEST_F(MazeTest, ClockCountsDownThenTimeUpFreezesTheMaze) {
    LevelMaze* maze = open();
    // The label still has its initial text, as no frame of play has been counted yet.
    EXPECT_EQ(maze->getClockLabel()->getString(), "00:00");
    EXPECT_EQ(maze->getTimeLeft(), 30);
    // The first frame of play already shows the whole seconds left.
    step();
    // Fractions are cut off, not rounded: 30 - 1/60 is about 29.98 and shows as 29.
    EXPECT_EQ(maze->getClockLabel()->getString(), "00:29");
    while (maze->getTimeLeft() >= 1) step();
    // For the same reason the last second of play shows as zero although the maze can still be
    // solved.
    EXPECT_EQ(maze->getClockLabel()->getString(), "00:00");
    EXPECT_EQ(maze->getState(), LevelMaze::STATE_PLAYING);
    EXPECT_EQ(maze->getDialog(), nullptr);
    runClockToLastFrame(maze);
    EXPECT_EQ(maze->getDialog(), nullptr);
    // Less than one frame is left here, so this frame takes the clock below zero and ends the
    // game.
    step();
    EXPECT_EQ(maze->getState(), LevelMaze::STATE_TIME_UP);
    EXPECT_LT(maze->getTimeLeft(), 0);
    ASSERT_NE(maze->getDialog(), nullptr);
    EXPECT_NE(dialogButton(maze, text(LevelMaze::TEXT_EXIT)), nullptr);
    EXPECT_NE(dialogButton(maze, text(LevelMaze::TEXT_RETRY)), nullptr);
    // Running out of time has already raised the play time of the next maze by 10 s; this does not
    // wait for a button.
    EXPECT_EQ(LevelMaze::playTime, 40);

    // Frozen: keys, the clock and the world do nothing any more.
    const engine::Vec2 at = maze->getHero()->getPosition();
    // Exact comparison of floats is right here, because a frozen clock must not be touched at all.
    const float left = maze->getTimeLeft();
    driver_->keyPressed(Key::KEY_S);
    step(30);
    EXPECT_EQ(maze->getHero()->getPosition(), at);
    EXPECT_EQ(maze->getTimeLeft(), left);
    EXPECT_EQ(maze->getHero()->getV(), engine::Vec2(0, 0));
}

TEST_F(MazeTest, AClockThatLandsOnZeroRunsOut) {
    LevelMaze* maze = open();
    // Quarter seconds add up to exactly 30 s.
    driver_->step(119, 0.25f);
    EXPECT_EQ(maze->getState(), LevelMaze::STATE_PLAYING);
    driver_->step(1, 0.25f);
    EXPECT_EQ(maze->getTimeLeft(), 0);
    EXPECT_EQ(maze->getState(), LevelMaze::STATE_TIME_UP);
    EXPECT_NE(maze->getDialog(), nullptr);
}

TEST_F(MazeTest, EveryTimeUpLengthensTheNextMazeUpToAMinute) {
    // Play time before and after a time-up: 10 s more each time, held at 60.
    const std::pair<int, int> rows[] = {{30, 40}, {40, 50}, {50, 60}, {60, 60}};
    for (const auto& [before, after] : rows) {
        // Must be set before open(), because a maze takes its time from this value when it is
        // built.
        LevelMaze::playTime = before;
        LevelMaze* maze = open();
        EXPECT_EQ(maze->getTimeLeft(), static_cast<float>(before)) << before;
        maze->onTimeUp();
        EXPECT_EQ(LevelMaze::playTime, after) << before;
    }
    // A success never shortens it again.
    LevelMaze* maze = open();
    // The last row left the play time at 60, so this shows that a success keeps even the longest
    // time.
    maze->onSuccess();
    EXPECT_EQ(LevelMaze::playTime, 60);
}

TEST_F(MazeTest, RetryAfterTimeUpBuildsALongerMaze) {
    LevelMaze* maze = open();
    maze->onTimeUp();
    press(dialogButton(maze, text(LevelMaze::TEXT_RETRY)));
    step();
    auto* again = dynamic_cast<LevelMaze*>(running());
    ASSERT_NE(again, nullptr);
    // The old pointer serves only for comparing addresses; the scene it pointed to has been
    // replaced.
    EXPECT_NE(again, maze);
    EXPECT_EQ(again->getState(), LevelMaze::STATE_PLAYING);
    // The tolerance of 0.02 s leaves room for one frame of play, about 0.017 s, that the new maze
    // may have run by now.
    EXPECT_NEAR(again->getTimeLeft(), 40, 0.02f);
    step();
    EXPECT_EQ(again->getClockLabel()->getString(), "00:39");
}

TEST_F(MazeTest, KeysSteerAtFullSpeedAndTheHeadFacesItsWay) {
    // Set before open(), since the maze decides at building time whether there is a stick.
    Settings::mobileMode = false;
    LevelMaze* maze = open();
    // A diagonal is as fast as a straight way: 200 / √2 is about 141.4 along each axis, which
    // gives 200 in total.
    const float d = 200 / std::sqrt(2.0f);
    // Keys held during one frame, then the expected velocity and facing, where a scaleX of -1
    // means left. All rows run in one maze and the facing carries over, so their order matters:
    // opposite keys cancel out and leave the head facing right only because it faced right before.
    struct Row {
        std::vector<Key> held;
        engine::Vec2 velocity;
        float scaleX;
    } rows[] = {
        {{Key::KEY_A}, {-200, 0}, -1},
        {{Key::KEY_D}, {200, 0}, 1},
        {{Key::KEY_W}, {0, 200}, 1},
        {{Key::KEY_S}, {0, -200}, 1},
        {{Key::KEY_A, Key::KEY_D}, {0, 0}, 1},
        {{Key::KEY_A, Key::KEY_W}, {-d, d}, -1},
        {{Key::KEY_D, Key::KEY_S}, {d, -d}, 1},
        // Nothing held: the head stops and keeps facing the way it last went.
        {{Key::KEY_A}, {-200, 0}, -1},
        {{}, {0, 0}, -1},
        // Other keys do not steer.
        {{Key::KEY_SPACE, Key::KEY_UP_ARROW}, {0, 0}, -1},
    };
    for (const Row& row : rows) {
        for (Key k : row.held) driver_->keyPressed(k);
        step();
        const engine::Vec2 v = maze->getHero()->getV();
        EXPECT_NEAR(v.x, row.velocity.x, 0.01f) << row.held.size();
        EXPECT_NEAR(v.y, row.velocity.y, 0.01f) << row.held.size();
        EXPECT_EQ(maze->getHero()->getScaleX(), row.scaleX) << row.held.size();
        // No frame runs between this release and the next row's keys, so the next frame sees just
        // the new set.
        for (Key k : row.held) driver_->keyReleased(k);
    }
}

TEST_F(MazeTest, WallsStopTheHead) {
    LevelMaze* maze = open();
    LevelMazeHero* hero = maze->getHero();
    // The head starts in the top-left room (16..64 px across, the map 464 px
    // high); hedge lies above it and right of it.
    const float half = LevelMazeHero::SIZE / 2;
    const engine::Vec2 start = hero->getPosition();
    EXPECT_EQ(start, engine::Vec2(40, 424));
    driver_->keyPressed(Key::KEY_W);
    // A full second at 200 px/s is far more than the few pixels of free room, so the head surely
    // ends up against the hedge.
    step(60);
    driver_->keyReleased(Key::KEY_W);
    // The centre stops half a head short of the hedge: 464 - 16 - 10 = 438.
    EXPECT_NEAR(hero->getPosition().y, 464 - 16 - half, 1);
    driver_->keyPressed(Key::KEY_D);
    step(60);
    driver_->keyReleased(Key::KEY_D);
    EXPECT_NEAR(hero->getPosition().x, 64 - half, 1);
    // Down the free corridor at the left: 200 px/s for half a second.
    driver_->keyPressed(Key::KEY_A);
    // Pushed against the left hedge first, the head goes down along it, and the last check shows
    // that this contact neither holds it back nor shifts it sideways.
    step(60);
    driver_->keyReleased(Key::KEY_A);
    const float y = hero->getPosition().y;
    driver_->keyPressed(Key::KEY_S);
    step(30);
    driver_->keyReleased(Key::KEY_S);
    // The 4 px allow for one frame more or less, which is about 3.3 px.
    EXPECT_NEAR(hero->getPosition().y, y - 100, 4);
    EXPECT_NEAR(hero->getPosition().x, 16 + half, 1);
}

namespace {

// One stretch of the route: a key, the unit vector it steers along (y points up) and how long it
// is held.
struct Leg {
    Key key;
    engine::Vec2 direction;
    float seconds;
};

/// The keys of a maze input file, one held at a time: "+T press k" and
/// "+T release k" lines in turn.
std::vector<Leg> legsOf(const std::string& file) {
    std::vector<Leg> legs;
    // A file that cannot be opened gives no lines and so an empty route, which the caller catches
    // by checking the number of legs.
    std::ifstream in(file);
    // Time of the latest press, kept until its release. This is enough because only one key is
    // down at a time.
    float pressedAt = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string time, action, key;
        words >> time >> action >> key;
        // Drops the leading plus sign before the conversion. Times count from a common start, not
        // from the previous line: a press at +2.00 and a release at +2.96 make a leg of 0.96 s.
        const float t = std::stof(time.substr(1));
        if (action == "press") pressedAt = t;
        // A leg is complete only at the release; other actions add nothing.
        if (action != "release") continue;
        const struct {
            const char* name;
            Key key;
            engine::Vec2 direction;
        } keys[] = {{"a", Key::KEY_A, {-1, 0}}, {"d", Key::KEY_D, {1, 0}}, {"w", Key::KEY_W, {0, 1}},
                    {"s", Key::KEY_S, {0, -1}}};
        // A key that is not in the table is left out without an error.
        for (const auto& k : keys)
            if (key == k.name) legs.push_back({k.key, k.direction, t - pressedAt});
    }
    return legs;
}

}  // namespace

TEST_F(MazeTest, APlayerWhoTurnsUpToThreeFramesEarlyOrLateStillReachesTheToilet) {
    // The route of the scripted play, steered by watching the head: each key
    // is let go when the head is where the next way opens, give or take a
    // random 10 px (three frames at 200 px/s), and the next key pressed.
    // The 48 px corridors leave the 20 px head 14 px either way.
    const std::vector<Leg> legs = legsOf(MURVEL_SOURCE_DIR "/resources/input/maze_finish.txt");
    ASSERT_EQ(legs.size(), 26u);
    constexpr float ROOM_STEP = 64;
    constexpr float MISS = 10;
    // The head still goes one frame after its key is let go, and the player
    // sees it a frame apart: aiming 1.5 frames ahead centres the misses.
    constexpr float AHEAD = 1.5f * LevelMaze::HERO_SPEED / 60;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> miss(-MISS, MISS);
        // Each round must start with the 30 s of a first maze, whatever the round before did to
        // the play time.
        resetStatics();
        LevelMaze* maze = open();
        LevelMazeHero* hero = maze->getHero();
        engine::Vec2 target = hero->getPosition();
        for (const Leg& leg : legs) {
            // Once the maze is solved or the time is up, the rest of the route has no effect.
            if (maze->getState() != LevelMaze::STATE_PLAYING) break;
            // The scripted times are rounded; the rooms stand on a 64 px grid.
            target += leg.direction * (ROOM_STEP * std::round(leg.seconds * LevelMaze::HERO_SPEED / ROOM_STEP));
            // Positive lets go before the target, negative after it. With AHEAD at 5 px, 10
            // releases the key 15 px short and -10 releases it 5 px beyond.
            const float early = miss(random);
            driver_->keyPressed(leg.key);
            // The limit of 600 frames, ten seconds, keeps a head that never arrives from hanging
            // the test.
            for (int frame = 0; frame < 600 && maze->getState() == LevelMaze::STATE_PLAYING; ++frame) {
                const engine::Vec2 before = hero->getPosition();
                step();
                const engine::Vec2 now = hero->getPosition();
                // Distance still to go along the leg's direction. It turns negative past the
                // target, and a sideways offset does not count.
                const float left = (target - now).dot(leg.direction);
                // Against the hedge at the end of a dead end it goes no further.
                if (left <= early + AHEAD || (frame > 1 && now == before)) break;
            }
            driver_->keyReleased(leg.key);
            step();
        }
        EXPECT_EQ(maze->getState(), LevelMaze::STATE_SOLVED) << "the head stopped at " << hero->getPosition().x
                                                             << ", " << hero->getPosition().y;
        EXPECT_EQ(maze->getCoins(), 10);
        // The route with all its misses must use less than 20 of the 30 seconds.
        EXPECT_GT(maze->getTimeLeft(), 10);
    }
}

TEST_F(MazeTest, OnPhonesTheStickSteersAtFullSpeedAndTheKeysAtRest) {
    Settings::mobileMode = true;
    LevelMaze* maze = open();
    JoyStick* stick = maze->getStick();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->getPosition(), engine::Vec2(160, 120));
    // Both ways of steering are active at once. The stick wins, and its value of length 4.24 gives
    // a direction only: the speed is still 200, about 141.4 along each axis.
    stick->setValue(engine::Vec2(3, -3));
    driver_->keyPressed(Key::KEY_A);
    step();
    const float d = 200 / std::sqrt(2.0f);
    EXPECT_NEAR(maze->getHero()->getV().x, d, 0.01f);
    EXPECT_NEAR(maze->getHero()->getV().y, -d, 0.01f);
    // The key has been held all along, so it takes over as soon as the stick is at rest.
    stick->clear();
    step();
    EXPECT_EQ(maze->getHero()->getV(), engine::Vec2(-200, 0));
}

TEST_F(MazeTest, TheTenthCoinOpensTheDoorAndMoreChangeNothing) {
    LevelMaze* maze = open();
    LevelMazeHero* hero = maze->getHero();
    Entity* door = maze->getDoor();
    // Taken once at the start, because the maze's own list shrinks with each coin.
    std::vector<LevelMazeCoin*> all = coins(maze);
    ASSERT_EQ(all.size(), 10u);
    for (size_t i = 0; i < all.size(); ++i) {
        // Checked before each pickup, the last time with nine coins collected, so the door may not
        // open early.
        EXPECT_TRUE(isStatic(maze, door)) << i;
        hero->setPosition(all[i]->getPosition());
        step();
        EXPECT_EQ(maze->getCoins(), static_cast<int>(i + 1));
        EXPECT_EQ(shownCollected(maze), static_cast<int>(i + 1));
        EXPECT_EQ(coins(maze).size(), all.size() - i - 1);
    }
    EXPECT_EQ(maze->getDoor(), nullptr);
    // The door is gone from the maze by now; the pointer is merely compared.
    EXPECT_FALSE(isStatic(maze, door));

    // A map with an eleventh coin: it counts, the counter stays full.
    auto* extra = new LevelMazeCoin();
    // 40 px away the coin is clear of the head, so the first frame only brings it into the maze
    // and the pickup happens in the second.
    extra->setPosition(hero->getPosition() + engine::Vec2(40, 0));
    maze->addEntity(extra);
    step();
    hero->setPosition(extra->getPosition());
    step();
    EXPECT_EQ(maze->getCoins(), 11);
    EXPECT_EQ(shownCollected(maze), LevelMazeCoinCounter::PLACES);
    // Coins alone do not solve the maze; the head has to reach the toilet.
    EXPECT_EQ(maze->getState(), LevelMaze::STATE_PLAYING);
}

TEST_F(MazeTest, TheDoorHoldsTheHeadBackUntilOpened) {
    LevelMaze* maze = open();
    LevelMazeHero* hero = maze->getHero();
    const engine::Vec2 door = maze->getDoor()->getPosition();
    // From the cell left of the door, right into the toilet's room.
    hero->setPosition(door + engine::Vec2(-32, 0));
    driver_->keyPressed(Key::KEY_D);
    step(60);
    EXPECT_EQ(maze->getState(), LevelMaze::STATE_PLAYING);
    EXPECT_LT(hero->getPosition().x, door.x - 16);
    // Collects the coins directly, without walking to them. The key stays down throughout, so the
    // head goes on through the opened door by itself.
    for (LevelMazeCoin* coin : coins(maze)) maze->getCoin(coin);
    step(60);
    driver_->keyReleased(Key::KEY_D);
    EXPECT_EQ(maze->getState(), LevelMaze::STATE_SOLVED);
}

TEST_F(MazeTest, ReachingTheToiletMovesTheVillageStoryOn) {
    struct Row {
        int step;
        int stepAfter;
        bool completed;
    } rows[] = {{1, 1, false}, {2, 4, true}, {3, 4, true}, {4, 4, false}, {5, 5, false}};
    for (const Row& row : rows) {
        LevelVillage::step = row.step;
        LevelVillage::toiletCompleted = false;
        LevelMaze* maze = open();
        // Puts the head straight onto the toilet behind the closed door; the finish does not ask
        // for the coins.
        maze->getHero()->setPosition(maze->getFinish()->getPosition());
        step();
        EXPECT_EQ(maze->getState(), LevelMaze::STATE_SOLVED) << row.step;
        EXPECT_EQ(LevelVillage::step, row.stepAfter) << row.step;
        EXPECT_EQ(LevelVillage::toiletCompleted, row.completed) << row.step;
        EXPECT_EQ(maze->getHero()->getV(), engine::Vec2(0, 0));
        const engine::Sprite* head = maze->getHero()->getPicture();
        EXPECT_FALSE(Picture::isPlaceholder(head));
        // Solving the maze also changes the head's picture, and the check above makes sure that a
        // real image was loaded for it.
        EXPECT_NE(head->getTexture()->getPath().find("t_head2.png"), std::string::npos);
        EXPECT_NE(dialogButton(maze, text(LevelMaze::TEXT_CONTINUE)), nullptr) << row.step;
    }
}

TEST_F(MazeTest, ContinueReturnsToTheOfficeWithTheMissionCompleted) {
    LevelMaze* maze = open();
    maze->getHero()->setPosition(maze->getFinish()->getPosition());
    step();
    // Reaching the toilet does not yet complete the mission; that comes with the button.
    EXPECT_FALSE(GData::getInstance()->isMissionAlreadyCompleted(3));
    press(dialogButton(maze, text(LevelMaze::TEXT_CONTINUE)));
    step(3);
    EXPECT_NE(dynamic_cast<LevelMaze*>(running()), maze);
    ASSERT_NE(app_->getLevel(), nullptr);
    EXPECT_EQ(app_->getLevel()->getTMX(), "tc_office_lib.tmx");
    EXPECT_TRUE(GData::getInstance()->isMissionAlreadyCompleted(3));
}

TEST_F(MazeTest, LeavingAfterTimeUpReturnsWithoutTheMission) {
    LevelMaze* maze = open();
    maze->onTimeUp();
    press(dialogButton(maze, text(LevelMaze::TEXT_EXIT)));
    // Leaves a few frames for the change from the maze to the office level.
    step(3);
    ASSERT_NE(app_->getLevel(), nullptr);
    EXPECT_EQ(app_->getLevel()->getTMX(), "tc_office_lib.tmx");
    EXPECT_FALSE(GData::getInstance()->isMissionAlreadyCompleted(3));
}

TEST_F(MazeTest, EachDialogReportsOnceWithParamMinusOne) {
    struct Row {
        bool solved;
        int textId;
        int event;
    } rows[] = {{true, LevelMaze::TEXT_CONTINUE, MazeEvent::SOLVED},
                {false, LevelMaze::TEXT_EXIT, MazeEvent::TIME_UP},
                {false, LevelMaze::TEXT_RETRY, MazeEvent::AGAIN}};
    for (const Row& row : rows) {
        LevelMaze* maze = open();
        std::vector<std::pair<int, int>> reports;
        // The vector is captured by reference, so it has to live as long as this maze's buttons
        // may be pressed.
        maze->setCallback([&reports](int event, int param) { reports.emplace_back(event, param); });
        if (row.solved)
            maze->onSuccess();
        else
            maze->onTimeUp();
        engine::ui::Button* button = dialogButton(maze, text(row.textId));
        ASSERT_NE(button, nullptr);
        press(button);
        // A second tap on the same button must not report again, as it would otherwise start the
        // change of scene twice.
        press(button);
        ASSERT_EQ(reports.size(), 1u) << row.event;
        EXPECT_EQ(reports[0], std::make_pair(row.event, -1));
    }
}

TEST_F(MazeTest, SolvedOnTheLastFrameIsNoTimeUp) {
    LevelMaze* maze = open();
    runClockToLastFrame(maze);
    // Finish and time-up now fall into the same frame, and the finish has to win: the play time is
    // not raised and no retry is offered.
    maze->getHero()->setPosition(maze->getFinish()->getPosition());
    step();
    EXPECT_EQ(maze->getState(), LevelMaze::STATE_SOLVED);
    EXPECT_EQ(LevelMaze::playTime, LevelMaze::FIRST_PLAY_TIME);
    EXPECT_NE(dialogButton(maze, text(LevelMaze::TEXT_CONTINUE)), nullptr);
    EXPECT_EQ(dialogButton(maze, text(LevelMaze::TEXT_RETRY)), nullptr);
}

TEST_F(MazeTest, ScreenShowsTheMazeTheHeadAndTheClock) {
    LevelMaze* maze = open();
    auto backend = std::make_unique<engine::desktop::OffscreenBackend>(960, 540);
    // The Director takes over ownership in the next statement, so this plain pointer is kept for
    // reading the picture. It is valid until another backend is set.
    engine::desktop::OffscreenBackend* picture = backend.get();
    engine::Director::getInstance()->setRenderBackend(std::move(backend));
    step();
    picture->savePng(testing::TempDir() + "maze.png");
    auto at = [picture](const engine::Vec2& p) {
        // World y runs upwards and picture rows run downwards: y = 500 is read from row 40.
        return picture->pixelAt(static_cast<int>(p.x), static_cast<int>(540 - p.y));
    };
    // The head's skin, a hedge cell (the top-left corner cell of the map) and
    // the grass of a path.
    const engine::Vec2 head = maze->getHero()->convertToWorldSpaceAR(engine::Vec2(0, 3));
    const engine::Color4B skin = at(head);
    EXPECT_GT(skin.r, 200);
    EXPECT_GT(skin.r, skin.b + 40);
    // The head starts at (40, 424) on the map, so this offset gives (12, 452), inside the 16 px
    // corner cell.
    const engine::Vec2 corner = maze->getHero()->convertToWorldSpaceAR(engine::Vec2(-28, 28));
    const engine::Color4B hedge = at(corner);
    EXPECT_GT(hedge.g, hedge.r + 40);
    EXPECT_LT(hedge.g, 200);
    const engine::Color4B grass = at(head + engine::Vec2(0, -32));
    EXPECT_EQ(grass.r, 163);
    EXPECT_EQ(grass.g, 223);

    // Solved: the dimmed maze under the dialog, whose button stands inside it.
    maze->onSuccess();
    step();
    picture->savePng(testing::TempDir() + "maze_solved.png");
    // The same spot as the grass before, whose green of 223 has to fall below 100 under the
    // dimming.
    const engine::Color4B dimmed = at(head + engine::Vec2(0, -32));
    EXPECT_LT(dimmed.g, 100);
    engine::ui::Button* button = dialogButton(maze, text(LevelMaze::TEXT_CONTINUE));
    ASSERT_NE(button, nullptr);
    const engine::Vec2 p = button->convertToWorldSpaceAR(engine::Vec2());
    EXPECT_NEAR(p.x, 480, 1);
    // The dialog is centred at half the screen height, 270, so its lower edge lies half its height
    // below that, and the button is measured up from there.
    EXPECT_NEAR(p.y, 270 - LevelMaze::DIALOG_HEIGHT / 2 + LevelMaze::BUTTON_ABOVE_BOTTOM, 1);
}

}  // namespace
