// The ways a map ends, through the level's own dialogs: the failure
// dialog's buttons, the rewards of watched videos, the success dialog's
// continue and doubled coins, the skip, the checkpoint retry's restoration
// and the flag reports of the doors behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/RewardedType.h"
#include "Classes/objects/CPReward.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Door.h"
#include "Classes/ui/FailedDialog.h"
#include "Classes/ui/SuccessDialog.h"
#include "Classes/ui/SuccessDialogDK.h"
#include "engine/input/Events.h"
#include "engine/ui/Button.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/level/LevelFixture.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;
// The map id of the checkpoint these tests retry from; enemyTids() looks it up by this number.
constexpr int CHECK_POINT = 32;

// Drives the level through real taps and reads its answers from the messages the app received.
// events() and reports() both empty that list, so each result holds just what arrived since the
// last reading, and the order of calls in a test matters.
class LevelOutcomeFlowTest : public LevelFixture {
protected:
    // The settings are static and outlive a test, so they are put back before the level is built
    // from them. The messages are cleared last, which keeps those of the start out of the first
    // reading.
    void SetUp() override {
        LevelFixture::SetUp();
        Settings::restoreDefaults();
        level->initLevel(false);
        driver.run(0.5f);
        ASSERT_NE(level->getHero(), nullptr);
        app->received.clear();
    }
    // Puts the settings back for whichever test runs next, and drops the language data after the
    // fixture has taken its level down.
    void TearDown() override {
        Settings::restoreDefaults();
        LevelFixture::TearDown();
        Lang::destroyInstance();
    }
    // Lets 0.3 s pass first so that delayed messages arrive. That time also counts for the level,
    // so tests that measure a delay have to include it.
    std::vector<int> events() {
        driver.run(0.3f);
        std::vector<int> codes;
        for (const auto& r : app->received) codes.push_back(r.event);
        app->received.clear();
        return codes;
    }
    // Like events(), but keeps each message's parameter; it empties the same list, so a message is
    // seen by one of the two.
    std::vector<std::pair<int, int>> reports() {
        driver.run(0.3f);
        std::vector<std::pair<int, int>> list;
        for (const auto& r : app->received) list.emplace_back(r.event, r.param);
        app->received.clear();
        return list;
    }
    // A button's position is relative to its parent, hence the conversion through the parent. The
    // tap goes to a place on the screen, and the step lets it take effect. A null button ends this
    // helper and marks the test as failed, but the test itself runs on.
    void tap(engine::Node* button) {
        ASSERT_NE(button, nullptr);
        driver.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
        driver.step();
    }
    // Sets the phase back to PLAYING so that a test can fail the level several times. The reading
    // in between throws away the messages of the failure itself and gives the dialog 0.3 s on
    // screen.
    FailedDialog* fail(int lives) {
        level->getHero()->setLives(lives);
        level->phase = LevelPhase::PLAYING;
        level->showFailedDialog();
        events();
        return level->getFailedDialog();
    }
    /// The map ids of the enemy objects right of the checkpoint.
    std::vector<int> enemyTids() const {
        // The checkpoint has to be in the world when this is called, since its position is the
        // border for the records below.
        CheckPoint* cp = nullptr;
        for (Entity* e : level->getEntityList()) {
            if (e->getType() == EntityType::CHECKPOINT && e->getTID() == CHECK_POINT) cp = static_cast<CheckPoint*>(e);
        }
        std::vector<int> tids;
        // Reads the map's records and not the living enemies, so the list is the same after some
        // were removed. An enemy at x 600 with width 64 has its centre at 632 and still counts as
        // right of a checkpoint at exactly 632.
        for (const engine::ValueMap& o : level->enemyRecords) {
            const float centre = o.at("x").asFloat() + o.at("width").asFloat() / 2;
            if (centre >= cp->getPositionX()) tids.push_back(o.at("id").asInt());
        }
        return tids;
    }
    // The same centre enemyTids() sorts by, for tests that build a stretch around an enemy.
    static float centreOf(const engine::ValueMap& o) { return o.at("x").asFloat() + o.at("width").asFloat() / 2; }
};

// --- the failure dialog -----------------------------------------------------------------------------

TEST_F(LevelOutcomeFlowTest, TheFailureDialogsButtonsRetryOrQuit) {
    // With lives left the dialog offers the plain retry; the second half of the test repeats it
    // with none.
    FailedDialog* dialog = fail(2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), level->getOverlayLayer());
    tap(dialog->getRetryButton());
    tap(dialog->getRetryButton());  // a second press before the dialog goes
    EXPECT_EQ(level->getFailedDialog(), nullptr);
    // Two presses, one retry. RESUMED comes first because the level leaves its failed state before
    // the retry is asked for, and the 0 marks an ordinary retry, unlike the 1 after a checkpoint
    // reward.
    EXPECT_EQ(reports(), (std::vector<std::pair<int, int>>{{LevelEvent::RESUMED, -1}, {LevelEvent::RETRY, 0}}));
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    for (engine::Node* child : level->getOverlayLayer()->getChildren()) {
        EXPECT_EQ(dynamic_cast<FailedDialog*>(child), nullptr);  // gone from the screen
    }

    dialog = fail(0);
    tap(dialog->getQuitButton());
    tap(dialog->getQuitButton());  // one quit, however often it is pressed
    tap(dialog->getRetryButton());  // hidden without lives; and the quit is under way
    // The three taps leave a single QUIT, and no RETRY from the last one.
    EXPECT_EQ(reports(), (std::vector<std::pair<int, int>>{{LevelEvent::RESUMED, -1}, {LevelEvent::QUIT, 1}}));
}

TEST_F(LevelOutcomeFlowTest, APaidContinueCostsCoinsButNeverBelowZero) {
    struct Row {
        int balance;
        int collected;
        int cost;
        int balanceAfter;
        int collectedAfter;
    };
    // Balance and collected coins are reduced separately and stop at 0: 30 - 25 leaves 5, while 10
    // - 25 gives 0 and not -15. A balance equal to the cost is enough, and a negative cost neither
    // charges nor pays.
    const Row rows[] = {{60, 30, 25, 35, 5}, {30, 10, 25, 5, 0}, {25, 0, 25, 0, 0}, {40, 4, -5, 40, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.balance);
        // Set before the dialog is raised, as is the balance, because the dialog decides on
        // opening whether to offer the button.
        Settings::retryCPCoinCost = row.cost;
        level->coinBalance = row.balance;
        level->levelCoins = row.collected;
        FailedDialog* dialog = fail(0);
        ASSERT_NE(dialog->getContinueButton(), nullptr);
        tap(dialog->getContinueButton());
        EXPECT_EQ(level->coinBalance, row.balanceAfter);
        EXPECT_EQ(level->levelCoins, row.collectedAfter);
        // A continue is bought with no lives left and refills them to 3.
        EXPECT_EQ(level->getHero()->getLives(), 3);
        EXPECT_EQ(events(), (std::vector<int>{LevelEvent::RESUMED, LevelEvent::RETRY}));
    }
}

TEST_F(LevelOutcomeFlowTest, APaidContinueIsChargedOnceAndOnlyWithTheCoinsAtThePress) {
    Settings::retryCPCoinCost = 25;
    level->coinBalance = 60;
    level->levelCoins = 30;
    FailedDialog* dialog = fail(0);
    ASSERT_NE(dialog->getContinueButton(), nullptr);
    // Two presses in one frame.
    engine::ui::Button* button = dialog->getContinueButton();
    // Worked out once before the presses, and sent without the tap() helper, which would step in
    // between and turn them into presses of two frames.
    const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    driver.tap(at);
    driver.tap(at);
    driver.step();
    // 60 - 25 = 35; charging both presses would leave 10.
    EXPECT_EQ(level->coinBalance, 35);
    EXPECT_EQ(events(), (std::vector<int>{LevelEvent::RESUMED, LevelEvent::RETRY}));

    // The balance fell below the cost after the dialog offered it.
    level->coinBalance = 30;
    dialog = fail(0);
    ASSERT_NE(dialog->getContinueButton(), nullptr);
    // The button was offered at 30 coins, but the cost of 25 is checked again at the press, when
    // there are 10.
    level->coinBalance = 10;
    tap(dialog->getContinueButton());
    // A refusal changes nothing: no coins go, the dialog remains and the level is still failed.
    EXPECT_EQ(level->coinBalance, 10);
    EXPECT_EQ(level->getFailedDialog(), dialog) << "refused: the dialog stays";
    EXPECT_EQ(level->phase, LevelPhase::FAILED);
}

TEST_F(LevelOutcomeFlowTest, AVideoContinueIsGrantedOnceAndNotAfterTheDialogClosed) {
    // With a video ready the continue asks for one, and no coins are involved.
    Settings::videoReady = true;
    FailedDialog* dialog = fail(0);
    tap(dialog->getContinueButton());
    EXPECT_EQ(events(), std::vector<int>{LevelEvent::REWARDED_VIDEO});
    // The level remembers what the video is for; onRewarded() takes no argument and pays according
    // to this.
    EXPECT_EQ(level->rewardedType, RewardedType::CONTINUE);
    level->onRewarded();
    // The first call used up the pending reward, so the second finds nothing to pay and there is
    // one RETRY below.
    level->onRewarded();
    EXPECT_EQ(level->getHero()->getLives(), 3);
    EXPECT_EQ(events(), (std::vector<int>{LevelEvent::RESUMED, LevelEvent::RETRY}));

    // The video never comes, the button turns free after 5 s; a late
    // report of that video must not retry a second time.
    Settings::videoReady = true;
    dialog = fail(0);
    tap(dialog->getContinueButton());
    driver.run(5.2f);
    // Throws away the request for the video, so that the next reading shows what the second press
    // does.
    app->received.clear();
    tap(dialog->getContinueButton());
    EXPECT_EQ(events(), (std::vector<int>{LevelEvent::RESUMED, LevelEvent::RETRY}));
    EXPECT_EQ(level->rewardedType, RewardedType::NONE);
    // Puts the pending reward back by hand to imitate the late report. The dialog is closed by
    // now, and that alone has to stop a second retry.
    level->setRewardedType(RewardedType::CONTINUE, 0);
    level->onRewarded();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
}

TEST_F(LevelOutcomeFlowTest, VideoRewardsByType) {
    Hero* hero = level->getHero();
    // Item into the bag while the dialog is open; a full bag takes none.
    fail(2);
    level->bagItems.clear();
    level->setRewardedType(RewardedType::ITEM_RETRY, PickableItem::FOOD);
    level->onRewarded();
    ASSERT_EQ(level->bagItems.size(), 1u);
    EXPECT_EQ(level->bagItems[0].id, PickableItem::FOOD);
    // An item from a video is marked with -1 as its source.
    EXPECT_EQ(level->bagItems[0].sourceTid, -1);
    // Filled with another item, so a food that slipped in by replacing one would still leave a
    // full bag; the size shows that nothing was added on top.
    level->bagItems.assign(Level::BAG_CAPACITY, PickableData(PickableItem::KAME));
    level->setRewardedType(RewardedType::ITEM_RETRY, PickableItem::FOOD);
    level->onRewarded();
    EXPECT_EQ(level->bagItems.size(), static_cast<size_t>(Level::BAG_CAPACITY));
    // The reward is used up even when the bag could not take it, so a later report cannot deliver
    // it.
    EXPECT_EQ(level->rewardedType, RewardedType::NONE);
    EXPECT_EQ(level->rewardedParam, 0);

    // The checkpoint item makes the next retry a retry of kind 1.
    level->bagItems.clear();
    level->setRewardedType(RewardedType::ITEM_CHECKPOINT, PickableItem::KAME);
    level->onRewarded();
    EXPECT_TRUE(level->rewardItemGranted);
    EXPECT_EQ(level->bagItems.size(), 1u);
    app->received.clear();
    tap(level->getFailedDialog()->getRetryButton());
    // The last message is the one that matters here, since RESUMED arrives before it. The
    // parameter 1 comes from the granted item.
    EXPECT_EQ(reports().back(), std::make_pair(LevelEvent::RETRY, 1));

    // The robot's battery.
    level->equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, 20)};
    level->setRewardedType(RewardedType::ROBOT_BATTERY, 0);
    level->onRewarded();
    // Charged from 20 to the full 100, not by a fixed amount.
    EXPECT_FLOAT_EQ(level->equipment[0].value, 100);

    // The game-over item: one more life up to 3, the item at the hero 0.8 s later.
    struct Row {
        int lives;
        int after;
    };
    // The result is the lives plus one, capped at 3. The cap also works downwards: 5 lives become
    // 3.
    for (const Row& row : {Row{0, 1}, Row{1, 2}, Row{2, 3}, Row{5, 3}}) {
        SCOPED_TRACE(row.lives);
        hero->setLives(row.lives);
        level->setRewardedType(RewardedType::GAME_OVER_ITEM, PickableItem::FOOD);
        level->onRewarded();
        // The life is there at once; the item follows later. No step runs between the four rows,
        // so their four delays start together.
        EXPECT_EQ(hero->getLives(), row.after);
    }
    // Dropped at his feet, the hero picks them up at once.
    level->bagItems.clear();
    // Adds the bag to the items lying in the world, so an item counts once whether or not the hero
    // has already picked it up.
    auto items = [this] {
        int n = static_cast<int>(level->bagItems.size());
        for (Entity* e : level->getEntityList()) n += e->getType() == EntityType::PICKABLE;
        return n;
    };
    const int before = items();
    driver.run(0.7f);
    // At 0.7 s nothing has dropped yet; at 0.9 s all four rows have delivered, hence the 4 more.
    EXPECT_EQ(items(), before);
    driver.run(0.2f);
    EXPECT_EQ(items(), before + 4);
}

// --- success ------------------------------------------------------------------------------------------

TEST_F(LevelOutcomeFlowTest, SuccessSavesTheRunAndItsDialogLeavesOnceWithDoubledCoinsPaidOnce) {
    GData* data = GData::getInstance();
    data->setStageProgress(1, 1);
    data->setCurrentStage(1);
    level->setId(1, 1);
    data->setPlayFailedCount(4);
    Settings::videoReady = true;
    level->coinBalance = 300;
    level->levelCoins = 12;
    level->bonusCoins = 40;
    level->completed();
    // The balance of 300 and the bonus of 40 make 340. The 12 coins of the level are not added on
    // top.
    EXPECT_EQ(data->getTotalCoins(), 340);
    EXPECT_EQ(data->getPlayFailedCount(), 0);
    EXPECT_EQ(events(), std::vector<int>{LevelEvent::FINISHED});
    SuccessDialog* dialog = level->getSuccessDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getCoins(), 12);

    // The offer to double the coins is not there from the start; it has appeared by this time.
    driver.run(5.5f);
    ASSERT_NE(dialog->getOffer(), nullptr);
    tap(dialog->getOffer()->getButton());
    EXPECT_EQ(events(), std::vector<int>{LevelEvent::REWARDED_VIDEO});
    level->onRewarded();
    level->setRewardedType(RewardedType::DOUBLE_COINS, 0);  // a second report of it
    level->onRewarded();
    // Doubling pays the level's 12 and the bonus of 40 once more, 52 in all, giving 392. The
    // second report adds nothing. The dialog then shows 2 * 52 = 104.
    EXPECT_EQ(data->getTotalCoins(), 340 + 52);
    EXPECT_EQ(dialog->getCoins(), 104);

    tap(dialog->getContinueButton());
    tap(dialog->getContinueButton());
    // Two presses on continue, one LEAVE.
    EXPECT_EQ(reports(), (std::vector<std::pair<int, int>>{{LevelEvent::LEAVE, 1}}));
}

// --- skipping -------------------------------------------------------------------------------------------

TEST_F(LevelOutcomeFlowTest, ASkipPutsTheHeroBeforeTheFinishOrWinsWithoutOne) {
    Lang::getInstance()->setLang(0);
    Hero* hero = level->getHero();
    // Walking right when the pass is used.
    level->onKeyDown(static_cast<int>(Key::KEY_D));
    driver.run(0.2f);
    ASSERT_GT(hero->getV().x, 0);
    level->skipLevel();
    EXPECT_TRUE(hero->isUncontrollable());
    // This reading lasts 0.3 s and finds nothing: the skip is announced after the hero's
    // vanishing, not at the call.
    EXPECT_EQ(events(), std::vector<int>{});

    // The vanishing hero neither walks on, jumps nor swings.
    driver.run(0.2f);
    EXPECT_NEAR(hero->getV().x, 0, 1);
    hero->setWeapon(Weapon::STICK);
    // Taken before the keys are pressed, so that a jump would show as a change in vertical speed.
    const float vy = hero->getV().y;
    level->onKeyDown(static_cast<int>(Key::KEY_L));
    level->onKeyDown(static_cast<int>(Key::KEY_K));
    EXPECT_FLOAT_EQ(hero->getV().y, vy);
    EXPECT_NE(hero->getState(), Hero::HERO_STATE_ATTACK);
    level->onKeyUp(static_cast<int>(Key::KEY_L));
    level->onKeyUp(static_cast<int>(Key::KEY_D));

    driver.run(0.5f);
    // By now 1 s has passed since the skip, and the reading adds 0.3 s, so the announcement falls
    // within that time, and comes once.
    EXPECT_EQ(events(), std::vector<int>{LevelEvent::SKIP});
    ASSERT_NE(level->finish, nullptr);
    // SKIP only asks; the test gives the answer that moves the hero.
    level->teleportHeroToFinish();
    // His own width plus 70 px left of the finish: with its left edge at 1000 and a hero 50 wide
    // he lands at 880. His feet are 1 px above the finish's bottom.
    EXPECT_FLOAT_EQ(hero->getPositionX(), level->finish->getLeft() - (hero->getRight() - hero->getLeft()) - 70);
    EXPECT_NEAR(hero->getBottom(), level->finish->getBottom() + 1, 0.01);
    driver.run(1.9f);
    EXPECT_TRUE(hero->isUncontrollable()) << "held until the teleport's two seconds are over";
    driver.run(0.2f);
    // Control returns between 1.9 s and 2.1 s after the teleport.
    EXPECT_FALSE(hero->isUncontrollable());
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);

    // Nowhere to go: the plain win instead of a vanished hero.
    level->finish = nullptr;
    level->skipLevel();
    driver.run(1.2f);
    level->teleportHeroToFinish();
    EXPECT_FALSE(hero->isUncontrollable());
    EXPECT_EQ(level->phase, LevelPhase::COMPLETED);
}

// --- checkpoint retry -----------------------------------------------------------------------------------

TEST_F(LevelOutcomeFlowTest, ARetryRestoresTheEnemiesRightOfTheCheckPointAndFlagsEveryDoor) {
    const std::vector<int> tids = enemyTids();
    ASSERT_GE(tids.size(), 2u);
    const int right = tids[0];
    Entity* gone = level->getEnemyByTiledId(right);
    ASSERT_NE(gone, nullptr);
    level->removeEntity(gone, true);
    // The removal takes effect in a step, so the enemy is really gone before the stretches below
    // are tried.
    driver.step();
    // A stretch that ends left of an enemy brings it not back; a narrow one nothing.
    const float centre = centreOf(level->enemyRecords[0]);
    // This stretch stops 1 px short of the enemy's centre; the next one contains the centre but is
    // 20 px wide, which is too little to restore anything.
    level->restoreEnemies(centre - 1000, centre - 1);
    level->restoreEnemies(centre - 10, centre + 10);
    // Holds whichever enemy the first record describes: it has to be missing exactly when it is
    // the one removed above, and present otherwise.
    EXPECT_EQ(level->getEnemyByTiledId(level->enemyRecords[0].at("id").asInt()) == nullptr,
              right == level->enemyRecords[0].at("id").asInt());
    // A second door, left of the checkpoint, to a map of its own.
    level->createDoor(600, 200, "level01c.tmx", 7, Door::TYPE_BUTTON, false);
    level->equipment = {Equipment(Equipment::TYPE_POWER_BANK, 80)};

    level->retryFromCP(CHECK_POINT);
    auto* back = dynamic_cast<Enemy*>(level->getEnemyByTiledId(right));
    // The retry itself brought the beaten enemy back, with no step needed before the lookup.
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isHaveCoin());  // its coins were paid when it was beaten
    // The retry lowers the power bank from 80 to 50.
    EXPECT_FLOAT_EQ(level->equipment[0].value, 50);

    // Every door's report reads its own map, in order.
    std::vector<std::string> maps;
    for (const auto& r : reports()) {
        if (r.first != LevelEvent::FLAG) continue;
        EXPECT_EQ(r.second, 1);
        std::string map;
        // Each call hands out the next map name, so it must be made once per FLAG message and in
        // their order. Other messages are skipped and take no name.
        level->getFlagData(map);
        maps.push_back(map);
    }
    EXPECT_EQ(maps, (std::vector<std::string>{"level01b.tmx", "level01c.tmx"}));
    // Starts as something else, so the empty result shows that the call cleared it once no names
    // were left.
    std::string none = "x";
    level->getFlagData(none);
    EXPECT_EQ(none, "");

    // A living enemy is replaced by a fresh one that still has its coins.
    level->retryFromCP(CHECK_POINT);
    driver.step();  // the replaced one leaves at the end of the world's step
    auto* fresh = dynamic_cast<Enemy*>(level->getEnemyByTiledId(right));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isHaveCoin());
}

TEST_F(LevelOutcomeFlowTest, FlagOneRestoresTheWholeMapOnceOnArrival) {
    const std::vector<int> tids = enemyTids();
    ASSERT_GE(tids.size(), 2u);
    const int right = tids[0];
    // Despite its name this enemy is also right of the checkpoint, since enemyTids() lists no
    // others. It serves as a second enemy to bring back.
    const int left = tids[1];
    level->removeEntity(level->getEnemyByTiledId(right), true);
    level->removeEntity(level->getEnemyByTiledId(left), true);
    driver.step();
    level->setFlag(1);
    level->onFromOtherTMX("level01b.tmx");
    // Arriving uses the flag up, which is why the second arrival below restores nothing.
    EXPECT_FALSE(level->isFlag(1));
    EXPECT_NE(level->getEnemyByTiledId(right), nullptr);
    EXPECT_NE(level->getEnemyByTiledId(left), nullptr);
    // Removes one enemy again: without the flag, coming back from the same map has to leave it
    // gone.
    level->removeEntity(level->getEnemyByTiledId(left), true);
    driver.step();
    level->onFromOtherTMX("level01b.tmx");
    EXPECT_EQ(level->getEnemyByTiledId(left), nullptr);
}

}  // namespace

// --- the checkpoint reward ------------------------------------------------------------------------------

TEST_F(LevelOutcomeFlowTest, ACheckPointRewardOffersAnItemTheBagLacks) {
    // Returns the first reward stand in the world, or null, which the rows below read as nothing
    // offered.
    const auto offered = [this]() -> CPReward* {
        for (Entity* e : level->getEntityList())
            if (e->getType() == EntityType::CP_REWARD) return static_cast<CPReward*>(e);
        return nullptr;
    };
    const auto bag = [](std::initializer_list<int> ids) {
        std::vector<PickableData> items;
        for (int id : ids) items.emplace_back(id);
        return items;
    };
    struct Row {
        const char* what;
        bool video;
        int stage;
        std::vector<PickableData> items;
        int expected;  // 0: nothing offered
    };
    // Three conditions have to meet: a video is ready, the bag has a free place, and the stage has
    // an item the bag lacks. Three waters leave room for food, four do not.
    const Row rows[] = {
        {"no video ready", false, 1, {}, 0},
        {"stage 1 offers food", true, 1, {}, PickableItem::FOOD},
        {"stage 1, food in the bag", true, 1, bag({PickableItem::FOOD}), 0},
        {"stage 2 offers the one the bag lacks", true, 2, bag({PickableItem::FOOD}), PickableItem::KAME},
        {"stage 2, both in the bag", true, 2, bag({PickableItem::KAME, PickableItem::FOOD}), 0},
        {"a bag of four", true, 1,
         bag({PickableItem::WATER, PickableItem::WATER, PickableItem::WATER, PickableItem::WATER}), 0},
        {"a bag of three", true, 1, bag({PickableItem::WATER, PickableItem::WATER, PickableItem::WATER}),
         PickableItem::FOOD},
        {"other stages offer nothing", true, 3, {}, 0},
    };
    engine::Node* spot = engine::Node::create();
    spot->retain();  // kept over the steps below
    spot->setPosition(700, 300);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Settings::videoReady = row.video;
        level->setId(row.stage, 1);
        level->bagItems = row.items;
        // Called directly with a bare node, since the method needs just a position to put the
        // stand at.
        level->cpReward(spot);
        driver.step();
        CPReward* stand = offered();
        EXPECT_EQ(stand ? stand->getItemID() : 0, row.expected);
        if (!stand) continue;
        EXPECT_EQ(stand->getPosition(), spot->getPosition());
        // Clears the stand and steps once, so that the next row's search cannot find this one.
        level->removeEntity(stand, true);
        driver.step();
    }
    spot->release();
}

TEST_F(LevelOutcomeFlowTest, TheRewardStandsPanelFollowsTheHeroAndItsButtonAsksForTheVideo) {
    // The first map of stage 1 has a stand at its checkpoint.
    Settings::videoReady = true;
    // Replaces the fixture's level with one on another map. The id is set before initLevel(),
    // because the stand is built there and its item depends on the stage.
    level = new ProbeLevel(LevelConfig{"level01.tmx"});
    level->setId(1, 1);
    app->changeScene(level);
    level->initLevel(false);
    driver.run(0.5f);
    CPReward* stand = nullptr;
    CheckPoint* cp = nullptr;
    for (Entity* e : level->getEntityList()) {
        if (e->getType() == EntityType::CP_REWARD) stand = static_cast<CPReward*>(e);
        if (e->getType() == EntityType::CHECKPOINT) cp = static_cast<CheckPoint*>(e);
    }
    ASSERT_NE(stand, nullptr);
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(stand->getItemID(), PickableItem::FOOD);
    // The stand shares the checkpoint's x and foot, so a hero who reaches one touches the other.
    EXPECT_FLOAT_EQ(stand->getPositionX(), cp->getPositionX());
    EXPECT_FLOAT_EQ(stand->getBottom(), cp->getBottom());
    EXPECT_EQ(stand->getPanel(), nullptr);

    // The hero's touch raises the panel; it stays while he stays.
    Hero* hero = level->getHero();
    // Puts his feet level with the stand's, half his height below his own position.
    hero->setPosition(stand->getPositionX(), stand->getBottom() + (hero->getTop() - hero->getBottom()) / 2);
    driver.run(0.1f);
    engine::Node* panel = stand->getPanel();
    ASSERT_NE(panel, nullptr);
    // Half of 150 plus 90 puts the panel at 165, measured from the stand.
    EXPECT_FLOAT_EQ(panel->getPositionY(), 150.0f / 2 + 90);
    engine::Node* icon = panel->getChildByName("item_icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->getPositionY(), 10);
    auto* watch = dynamic_cast<engine::ui::Button*>(panel->getChildByName("watch"));
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->getTitleText(), Lang::getInstance()->getText(CPReward::WATCH_TEXT));
    EXPECT_EQ(watch->getPosition(), engine::Vec2(15, -150.0f / 2 - 8));
    driver.run(0.5f);
    // Still the same node after half a second of contact: the panel is kept, not built anew.
    EXPECT_EQ(stand->getPanel(), panel);

    // The button asks for a video that pays the offered item.
    app->received.clear();
    // The tap stores the kind of reward and the item in the level, not in the panel, so both are
    // still there when the video ends.
    tap(watch);
    EXPECT_EQ(events(), std::vector<int>{LevelEvent::REWARDED_VIDEO});
    EXPECT_EQ(level->rewardedType, RewardedType::ITEM_CHECKPOINT);
    EXPECT_EQ(level->rewardedParam, PickableItem::FOOD);

    // Away from it, the panel goes 0.2 s later.
    hero->setPositionX(stand->getPositionX() - 400);
    driver.run(0.1f);
    EXPECT_NE(stand->getPanel(), nullptr);
    driver.run(0.2f);
    EXPECT_EQ(stand->getPanel(), nullptr);

    // The panel has closed by now, but the reward is still paid: the item goes into the bag, the
    // retry is marked, and the stand leaves so it cannot pay twice.
    level->onRewarded();
    driver.step();
    for (Entity* e : level->getEntityList()) EXPECT_NE(e->getType(), EntityType::CP_REWARD);
    ASSERT_FALSE(level->bagItems.empty());
    EXPECT_EQ(level->bagItems.back().id, PickableItem::FOOD);
    EXPECT_TRUE(level->rewardItemGranted);
}
