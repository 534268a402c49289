// The world map's rewards and panels through the application: the floating
// daily reward and its dialog, the coins and the robot battery of a watched
// rewarded video (through the host's report, once per offer), the video
// offer dialog, the coming-soon notice and the gem hint.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/app/Util.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/map/GameMapComingSoon.h"
#include "Classes/map/GameMapEvent.h"
#include "Classes/map/GameMapFixture.h"
#include "Classes/map/GameMapFloatReward.h"
#include "Classes/map/GameMapRewardDialog.h"
#include "Classes/map/MapMenu.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/Bag.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/DailyReward.h"
#include "Classes/ui/DailyRewardItem.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/Equipment.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/ui/InvButton.h"
#include "framework/ui/LayerBlock.h"

namespace {

// Apart from the last test, which builds a panel on its own, the tests open the map through the
// fixture, act on it by taps or direct calls, and read back the map's panel pointers, the saved
// data and the recorded host calls. A video reward takes two steps: asking for it sets the map's
// pending reward and calls the host, and watchVideo() then plays the host's report and lets the
// delay pass. Coin totals are compared with a value read just before the action, so no starting
// balance is assumed.
constexpr const char* TODAY = "2026/12/26";

class GameMapRewardsTest : public GameMapFixture {
protected:
    void SetUp() override {
        GameMapFixture::SetUp();
        Settings::now = TODAY;
        Settings::videoReady = true;
        // Cleared last, after the base class has launched the game, so that count() starts from
        // zero for what the test itself causes.
        engine::HostBridge::clearCalls();
    }

    /// The host reports the video watched; the application hands it on 0.3 s later.
    void watchVideo() {
        game->onRewarded();
        // The extra 0.05 s covers the frame on which the delay ends, so the reward has been handed
        // on when this returns.
        run(0.35f);
    }
    // Compares the whole text of a call, arguments included, so one tracked event is not counted
    // for another.
    static int count(const std::string& call) {
        int n = 0;
        for (const std::string& text : hostCalls()) n += text == call;
        return n;
    }
    /// The open dialog in the overlay with this name, or null.
    static engine::Node* overlayChild(const GameMap* map, const std::string& name) {
        // Stops at the first match. A test that must rule out a second dialog of the same name has
        // to count the children itself.
        for (engine::Node* child : map->getOverlayLayer()->getChildren()) {
            if (child->getName() == name) return child;
        }
        return nullptr;
    }
};

TEST_F(GameMapRewardsTest, TheFloatingRewardNeedsTheServiceDateAndTheSecondStage) {
    struct Row {
        const char* now;
        int stage;
        bool shown;
    };
    // The highest stage reached only grows: rows in its order.
    const Row rows[] = {{TODAY, 1, false}, {TODAY, 2, true}, {"", 5, false}, {TODAY, 7, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.now) + " stage " + std::to_string(row.stage));
        // Date and stage are set before the map is opened, and the map pointer is fetched again
        // for each row instead of being kept from the last one.
        Settings::now = row.now;
        data()->setCurrentStage(row.stage);
        GameMap* map = openMapAtPhase(3);
        ASSERT_EQ(map->getFloatReward() != nullptr, row.shown);
        if (row.shown) {
            EXPECT_EQ(map->getFloatReward()->getPosition(),
                      engine::Vec2(map->getWidth() - GameMap::FLOAT_REWARD_FROM_RIGHT, GameMap::FLOAT_REWARD_Y));
        }
    }
}

// The vest bobs up 5 px in 1 s and the water sways 6 px left in 3 s, each
// on a sine ease: its fastest frame moves pi / 2 times the average, where a
// quadratic ease would move twice the average.
TEST_F(GameMapRewardsTest, TheFloatingRewardBobsAndSwaysOnASineEase) {
    GameMap* map = openMap();
    struct Motion {
        const char* what;
        bool vest;
        float distance;
        int frames;
    };
    // The frame counts are the durations at 60 frames a second: 1 s is 60 and 3 s is 180. SWAY is
    // negated because the water moves towards smaller x.
    const Motion motions[] = {{"vest", true, GameMapFloatReward::BOB, 60},
                              {"water", false, -GameMapFloatReward::SWAY, 180}};
    for (const Motion& m : motions) {
        // A new reward for each motion, so that the starting coordinate is read before any frame
        // has moved the node.
        GameMapFloatReward* reward = GameMapFloatReward::create();
        map->addChild(reward);
        engine::Node* node = m.vest ? reward->getHolder() : reward->getWater();
        auto coordinate = [&m, node] { return m.vest ? node->getPositionY() : node->getPositionX(); };
        const float from = coordinate();
        float fastest = 0;
        float previous = from;
        // Takes one step more than the motion has frames, 61 for the vest. A sine ease hardly
        // moves near its end, so being a frame off there stays well inside the 0.2 px tolerance
        // below.
        for (int frame = 0; frame <= m.frames; ++frame) {
            step();
            const float now = coordinate();
            fastest = std::max(fastest, std::fabs(now - previous));
            previous = now;
        }
        // For the vest 5 px / 60 frames is about 0.083 px a frame, so the fastest frame should
        // move about 0.131 px. The ratio's tolerance of 0.05 round 1.571 leaves a quadratic ease's
        // 2 far outside.
        const float average = std::fabs(m.distance) / static_cast<float>(m.frames);
        EXPECT_NEAR(fastest / average, 3.14159265f / 2, 0.05f) << m.what;
        EXPECT_NEAR(previous - from, m.distance, 0.2f) << m.what;
        reward->removeFromParent();
    }
}

TEST_F(GameMapRewardsTest, TappingTheFloatingRewardOpensTheDailyRewardAndAClaimRenewsIt) {
    data()->setCurrentStage(2);
    GameMap* map = openMapAtPhase(3);
    ASSERT_NE(map->getFloatReward(), nullptr);
    tapNode(map->getFloatReward()->getTouchArea());
    DailyReward* daily = map->getDailyReward();
    ASSERT_NE(daily, nullptr);
    ASSERT_NE(map->getDialogBackdrop(), nullptr);
    EXPECT_NE(map->getFloatReward(), nullptr) << "the floating reward stays";

    const int before = data()->getTotalCoins();
    // The claim replaces this dialog with a new one. The extra reference keeps the old object
    // alive for the checks on it below, and the release() after them balances it.
    daily->retain();
    // Days count from 1 and items from 0, so day 1 claims item 0.
    daily->claimReward(daily->getItem(daily->getDay() - 1));
    DailyReward* renewed = map->getDailyReward();
    ASSERT_NE(renewed, nullptr);
    EXPECT_NE(renewed, daily);
    EXPECT_TRUE(renewed->isClaimedToday());
    EXPECT_GT(data()->getTotalCoins(), before);
    // Compared before any frame has run, so the claim itself must bring the counter up to date.
    EXPECT_EQ(map->getCoinCounter()->getShownValue(), data()->getTotalCoins());
    step();
    EXPECT_EQ(daily->getParent(), nullptr) << "the claimed dialog is gone at the end of the frame";
    daily->release();

    // Closed: the dialog and its backdrop go.
    renewed->retain();
    renewed->close();
    step();
    EXPECT_EQ(map->getDailyReward(), nullptr);
    EXPECT_EQ(map->getDialogBackdrop(), nullptr);
    EXPECT_EQ(renewed->getParent(), nullptr);
    renewed->release();
}

TEST_F(GameMapRewardsTest, TheVideoForCoinsPaysOnceAfterTheHostReportsIt) {
    GameMap* map = openMapAtPhase(3);
    // Opened directly instead of by a tap on the floating reward, so the test does not depend on
    // the stage that reward needs.
    map->showDailyRewardDialog();
    DailyReward* daily = map->getDailyReward();
    ASSERT_NE(daily->getVideoButton(), nullptr);
    tapNode(daily->getVideoButton());
    EXPECT_EQ(map->getPendingReward(), GameMap::REWARD_COINS);
    EXPECT_EQ(count("showRewardedAd()"), 1);
    EXPECT_EQ(map->getDailyReward(), daily) << "the dialog stays open for the video";

    // Read after the tap, so the difference below is what the host's report paid and asking alone
    // is not mixed in.
    const int before = data()->getTotalCoins();
    watchVideo();
    EXPECT_EQ(data()->getTotalCoins(), before + Settings::gameMapCoinsReward);
    EXPECT_EQ(map->getCoinCounter()->getShownValue(), before + Settings::gameMapCoinsReward);
    EXPECT_EQ(map->getPendingReward(), GameMap::REWARD_NONE);
    EXPECT_EQ(count("trackEvent(rewarded_float_coin)"), 1);
    EXPECT_FALSE(data()->isGameMapTimeOK(Settings::gameMapCoinsRewardinterval)) << "the reward time is stored";

    // The host reports the same video again: the offer has paid already.
    watchVideo();
    EXPECT_EQ(data()->getTotalCoins(), before + Settings::gameMapCoinsReward);
    EXPECT_EQ(count("trackEvent(rewarded_float_coin)"), 1);
}

TEST_F(GameMapRewardsTest, APassCardDescriptionHidesTheDailyRewardUntilItCloses) {
    GameMap* map = openMapAtPhase(3);
    map->showDailyRewardDialog();
    DailyReward* daily = map->getDailyReward();
    DailyRewardItem* pass = nullptr;
    // Looks the pass up by kind, so the test does not depend on which day gives it.
    for (int i = 0; i < DailyReward::DAYS && !pass; ++i) {
        if (daily->getItem(i)->getKind() == DailyRewardItem::KIND_PASS) pass = daily->getItem(i);
    }
    ASSERT_NE(pass, nullptr);
    daily->showDescription(pass);
    EXPECT_FALSE(daily->isVisible());
    // The cast of a null pointer is null, so the assertion fails both for a missing card and for
    // one that is not a DialogBox.
    auto* card = dynamic_cast<DialogBox*>(overlayChild(map, "pass card"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getTitleLabel()->getString(), PickableData(PickableItem::PASS).title);
    // Hidden, the dialog asks in vain: no second description.
    daily->showDescription(pass);
    int cards = 0;
    // Counts the children because overlayChild() would return the first card and hide a second.
    for (engine::Node* child : map->getOverlayLayer()->getChildren()) cards += child->getName() == "pass card";
    EXPECT_EQ(cards, 1);
    card->close();
    step();
    EXPECT_TRUE(daily->isVisible());
    EXPECT_EQ(overlayChild(map, "pass card"), nullptr);
}

TEST_F(GameMapRewardsTest, TheRobotBatteryOfAVideoRefillsTheMagnetaRecordOnly) {
    // A magneta record, another kind, one with a missing value and one with garbage.
    data()->setEquipment("1,40.5|3,12|4|3,abc");
    GameMap* map = openMapAtPhase(3);
    map->showMapMenu();
    step();
    MapMenu* menu = map->getMapMenu();
    menu->openItems();
    ASSERT_NE(menu->getBag(), nullptr);
    // Sends the bag's video code straight to its callback, without a tap on a button in the bag.
    menu->getBag()->call(Bag::CODE_VIDEO, 0);
    EXPECT_EQ(map->getPendingReward(), GameMap::REWARD_ROBOT_BATTERY);
    EXPECT_EQ(count("showRewardedAd()"), 1);
    EXPECT_NE(menu->getBag(), nullptr) << "the bag stays open for the video";

    watchVideo();
    // Record by record: "1,40.5" is kept, "3,12" becomes "3,100", "4" gets its missing value as 0,
    // and "3,abc" is read as 0 and then refilled to 100 because its kind is 3. Damaged records are
    // thus repaired in place, and order and number stay the same.
    EXPECT_EQ(data()->getEquipments(), "1,40.5|3,100|4,0|3,100");
    EXPECT_TRUE(driver_->logContains("saved record \"4\": field 2 is missing, read as 0"));
    EXPECT_TRUE(driver_->logContains("saved record \"3,abc\": field 2 is not a number, read as 0"));
    EXPECT_EQ(count("trackEvent(rewarded_magneta_battery)"), 1);
    EXPECT_EQ(menu->getBag(), nullptr) << "the bag the video was asked from closes";
    EXPECT_EQ(map->getMapMenu(), menu) << "the menu stays";
    EXPECT_EQ(map->getPendingReward(), GameMap::REWARD_NONE);

    // A second video asked and watched refills again; a repeated report pays nothing more.
    data()->setEquipment("3,7");
    // The first payment closed the bag, so it must be opened again before getBag() can be used.
    menu->openItems();
    menu->getBag()->call(Bag::CODE_VIDEO, 0);
    watchVideo();
    EXPECT_EQ(data()->getEquipments(), "3,100");
    // Put back to 7 first: with the battery still at 100, a wrongly repeated refill would leave
    // the same text and go unnoticed.
    data()->setEquipment("3,7");
    watchVideo();
    EXPECT_EQ(data()->getEquipments(), "3,7");
    EXPECT_EQ(count("trackEvent(rewarded_magneta_battery)"), 2);
}

TEST_F(GameMapRewardsTest, TheVideoOfferDialogClosesOnBackAndItsButtonAsksOnce) {
    // Stage 2 is enough for the floating reward to be on the map, which gives the later check that
    // it has gone its meaning.
    data()->setCurrentStage(2);
    GameMap* map = openMapAtPhase(3);
    map->showRewardDialog();
    ASSERT_NE(map->getRewardDialog(), nullptr);
    ASSERT_NE(map->getDialogBackdrop(), nullptr);
    pressBack();
    EXPECT_EQ(map->getRewardDialog(), nullptr);
    EXPECT_EQ(map->getDialogBackdrop(), nullptr);
    // With no dialog open the same key leaves the map, so the running scene shows that one press
    // did not do both.
    EXPECT_EQ(runningName(), "GameMap") << "back closed the dialog only";

    map->showRewardDialog();
    auto* watch = dynamic_cast<engine::ui::Button*>(map->getRewardDialog()->getChildByName("watch"));
    ASSERT_NE(watch, nullptr);
    // This tap takes the dialog away, so the button pointer is not used again after it.
    tapNode(watch);
    EXPECT_EQ(map->getPendingReward(), GameMap::REWARD_COINS);
    EXPECT_EQ(map->getRewardDialog(), nullptr);
    EXPECT_EQ(map->getFloatReward(), nullptr) << "the floating reward goes with the offer";
    EXPECT_EQ(count("showRewardedAd()"), 1);
    const int before = data()->getTotalCoins();
    watchVideo();
    // The second report comes with no new offer in between; if it paid as well, the total would be
    // off by a second reward.
    watchVideo();
    EXPECT_EQ(data()->getTotalCoins(), before + Settings::gameMapCoinsReward);
}

TEST_F(GameMapRewardsTest, TheComingSoonNoticeOpensFromPhase13AndClosesOnBack) {
    GameMap* map = openMapAtPhase(13);
    ASSERT_TRUE(map->getComingSoonButton()->isVisible());
    tapNode(map->getComingSoonButton());
    GameMapComingSoon* notice = map->getComingSoon();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getRateButton()->getTitleText(), "OK");

    // The rate button opens the store page each time.
    const auto storeOpenings = [this] {
        int n = 0;
        for (const std::string& line : driver_->logLines())
            n += line.find("openURL: " + std::string(Settings::STORE_URL)) != std::string::npos;
        return n;
    };
    // The log may already hold such lines, so the two taps are measured against the count taken
    // here.
    const int opened = storeOpenings();
    tapNode(notice->getRateButton());
    tapNode(notice->getRateButton());
    EXPECT_EQ(storeOpenings(), opened + 2);
    EXPECT_EQ(map->getComingSoon(), notice);

    // Its back button closes it once, a moment later.
    notice->retain();
    tapCentre(notice->getBackButton());
    // Disabled by the first tap already, so a second tap during the short wait cannot close the
    // notice again.
    EXPECT_FALSE(notice->getBackButton()->isEnabled());
    run(0.1f);
    EXPECT_EQ(map->getComingSoon(), nullptr);
    EXPECT_EQ(notice->getParent(), nullptr);
    notice->release();

    // The back key closes a new one at once, and then leaves the map.
    tapNode(map->getComingSoonButton());
    ASSERT_NE(map->getComingSoon(), nullptr);
    pressBack();
    EXPECT_EQ(map->getComingSoon(), nullptr);
    EXPECT_EQ(runningName(), "GameMap");
    pressBack();
    EXPECT_EQ(runningName(), "Intro");
}

TEST_F(GameMapRewardsTest, TheNoticeSpeaksIndonesianInLanguage1) {
    // Set before the notice is created, so that its texts are built in this language.
    Lang::getInstance()->setLang(1);
    GameMap* map = openMapAtPhase(13);
    map->showComingSoon();
    ASSERT_NE(map->getComingSoon(), nullptr);
    EXPECT_EQ(map->getComingSoon()->getRateButton()->getTitleText(), "Yuuk..");
}

TEST_F(GameMapRewardsTest, TheGemHintShowsInStage5ForAStuckPlayerWithoutTheGem) {
    // The mission is common to all the rows, which vary only the level, the failures and the bag.
    MissionData::getInstance()->add(GameMap::GEM_HINT_MISSION);
    MissionData::getInstance()->save();
    struct Row {
        int level;
        int failures;
        const char* bag;
        bool shown;
    };
    // Level 7 shows the hint with no failures at all, while level 3 needs 8 of them and 7 are too
    // few. In the fourth row the bag's second record is of kind 27, the gem, and that alone turns
    // the first row's result round.
    const Row rows[] = {
        {7, 0, "", true},
        {3, 8, "", true},
        {3, 7, "", false},
        {7, 0, "11,0,-1|27,0,-1", false},
        // Damaged records read as kind 0 (logged), not as the gem.
        {7, 0, "x27,0|,5", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.level) + " " + row.bag);
        // All four values are stored before the map is opened, because the hint is looked for
        // right after opening.
        data()->setCurrentStage(5);
        data()->setStageProgress(5, row.level);
        data()->setPlayFailedCount(row.failures);
        data()->saveItemData(row.bag);
        GameMap* map = openMapAtPhase(8);
        ASSERT_EQ(map->getGemHint() != nullptr, row.shown);
        if (row.shown) {
            // Placed relative to button 7, shifted sideways only, so the expectation follows the
            // button if its place changes.
            EXPECT_EQ(map->getGemHint()->getPosition(),
                      map->getButton(7)->getPosition() + engine::Vec2(GameMap::GEM_HINT_DX, 0));
        }
    }
    EXPECT_TRUE(driver_->logContains("saved record \"x27,0\": field 1 is not a number, read as 0"));
}

TEST_F(GameMapRewardsTest, TheRewardPanelCentresItsDialogOverAnInvisibleBlocker) {
    // The panel is built without a map or a scene, so its layout depends on the given size alone:
    // half of 960 by 540 is (480, 270).
    GameMapRewardDialog* panel = GameMapRewardDialog::create(960, 540);
    ASSERT_NE(panel->getDialog(), nullptr);
    EXPECT_EQ(panel->getDialog()->getTitleLabel()->getString(), "Reward");
    EXPECT_EQ(panel->getDialog()->getPosition(), engine::Vec2(480, 270));
    // The first child is expected to be the blocker, which places it beneath the dialog in the
    // child order.
    const auto* blocker = dynamic_cast<const LayerBlock*>(panel->getChildren().front());
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getOpacity(), 0);
}

}  // namespace
