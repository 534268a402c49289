// The stage level-select screens through the real application: locks and
// markers by saved progress, clicks and drags, the glide, gifts, extra and
// bonus levels, the side menu and the stage-4 and stage-7 places.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/data/GData.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/map/LevelStage.h"
#include "Classes/map/LevelStage4.h"
#include "Classes/map/LevelStage7.h"
#include "Classes/map/LevelStageHilite.h"
#include "Classes/map/LevelStageIcon.h"
#include "Classes/map/LevelStageIconBonus.h"
#include "Classes/map/MapMenu.h"
#include "Classes/map/MapMenuEvent.h"
#include "Classes/map/MissionData.h"
#include "Classes/map/StageScreenEvent.h"
#include "Classes/ui/GiftDialog.h"
#include "Classes/ui/ScreenFixture.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/scene/Director.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "framework/ui/InvButton.h"

namespace {

using Report = std::pair<int, int>;

// Starts the application for each test and shows stage screens for a given saved progress. Events
// arrive in reports_ as pairs of event and parameter, where -1 stands in events that carry no
// number.
class StageScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        game_ = start(0);
    }

    /// Shows the stage screen with this saved progress; its reports are kept
    /// here instead of reaching the application.
    LevelStage* open(int stageId, int progress) {
        // The progress is saved before the screen is shown, because locks and markers are set up
        // from it. A change to the save made later is looked at by opening the screen again.
        GData::getInstance()->setStageProgress(stageId, progress);
        game_->showStage(stageId);
        step();
        LevelStage* stage = game_->getStage();
        // reports_ is not emptied here, so a test that opens several screens either clears it or
        // looks only at the last report.
        stage->setCallback([this](int event, int param) { reports_.push_back({event, param}); });
        return stage;
    }

    static int markers(const LevelStage* stage) {
        int count = 0;
        for (engine::Node* child : stage->getMap()->getChildren()) {
            // The cast gives null for other kinds of node, so the comparison adds 1 for a marker
            // and 0 for anything else. Only direct children of the map are looked at.
            count += dynamic_cast<LevelStageHilite*>(child) != nullptr;
        }
        return count;
    }
    /// Where a node of the map is on the screen.
    static engine::Vec2 onScreen(const engine::Node* node) { return node->convertToWorldSpaceAR(engine::Vec2()); }

    App* game_ = nullptr;
    std::vector<Report> reports_;
};

// With progress 4 the icons 1 to 4 are enabled and 5 to 11 locked. Even at progress 11, where
// nothing is locked, there is exactly one marker.
TEST_F(StageScreenTest, LevelsAboveTheProgressAreLockedAndTheNextOneIsMarked) {
    for (int progress : {1, 4, 10, 11}) {
        LevelStage* stage = open(3, progress);
        ASSERT_EQ(stage->getNumLevels(), 11) << progress;
        EXPECT_EQ(GData::getInstance()->getStageNumLevels(3), 11);
        for (LevelStageIcon* icon : stage->getLevelIcons()) {
            EXPECT_EQ(icon->getButton()->isEnabled(), icon->getID() <= progress) << progress << " " << icon->getID();
        }
        EXPECT_EQ(markers(stage), 1) << progress;
        EXPECT_TRUE(stage->getLevelIcon(11)->isBoss());
    }
}

TEST_F(StageScreenTest, AnUntakenGiftBeforeTheNextLevelComesFirst) {
    // Stage 1's gun gift stands before level 1.
    LevelStage* stage = open(1, 1);
    ASSERT_EQ(stage->getGifts().size(), 1u);
    EXPECT_TRUE(stage->getGifts()[0]->isEnabled());
    // Progress 1 alone would open level 1; the gift standing before it keeps it locked, and the
    // single marker is not doubled by the gift.
    EXPECT_FALSE(stage->getLevelIcon(1)->getButton()->isEnabled());
    EXPECT_EQ(markers(stage), 1);

    tapNode(stage->getGifts()[0]);
    EXPECT_EQ(reports_, (std::vector<Report>{{StageScreenEvent::STOP_MUSIC, -1}}));
    GiftDialog* dialog = stage->getGiftDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog needs about two seconds until its item shows, and the OK button is pressed only
    // in that state.
    run(2.5f);
    ASSERT_EQ(dialog->getRollState(), GiftDialog::SHOWN);
    tapNode(dialog->getOkButton());
    EXPECT_EQ(reports_.back(), Report(StageScreenEvent::GUN_TUTORIAL, -1));
    // The weapon and the taken mark are in the save by the time OK has been handled, so the screen
    // opened next finds no gift and unlocks level 1.
    EXPECT_TRUE(GData::getInstance()->isStageGiftTaken(1, 0));
    EXPECT_TRUE(GData::getInstance()->haveWeapon(Weapon::WATER_GUN));

    // Back on the screen the gift is gone and level 1 is open and marked.
    stage = open(1, 1);
    EXPECT_TRUE(stage->getGifts().empty());
    EXPECT_TRUE(stage->getLevelIcon(1)->getButton()->isEnabled());
}

// A normal level is reported by its number. The boss is reported with another event, and the map
// file to play is then read from getSelectedTMX().
TEST_F(StageScreenTest, ClicksReportTheLevelOrTheBossMapOnceAndDragsOpenNothing) {
    LevelStage* stage = open(2, 11);
    tapNode(stage->getLevelIcon(1)->getButton());
    EXPECT_EQ(reports_, (std::vector<Report>{{StageScreenEvent::PLAY_LEVEL, 1}}));
    tapNode(stage->getLevelIcon(1)->getButton());
    EXPECT_EQ(reports_.size(), 1u) << "a clicked icon takes no second click";

    LevelStageIcon* boss = stage->getLevelIcon(11);
    // The one-click rule is kept per icon: level 1 has been clicked already, yet the boss icon
    // still answers.
    tapNode(boss->getButton());
    EXPECT_EQ(reports_.back(), Report(StageScreenEvent::PLAY_SELECTED, 11));
    EXPECT_EQ(stage->getSelectedTMX(), "boss_stage2.tmx");

    // Press on an icon, drag the map 120 px, let go over the icon's new place.
    reports_.clear();
    stage = open(2, 11);
    // A negative distance moves the map left. The huge value is cut off at the right end, which
    // leaves room to drag the map 120 px to the right again.
    stage->moveMap(-10000);
    step();
    LevelStageIcon* icon = stage->getLevelIcon(2);
    const engine::Vec2 at = onScreen(icon);
    driver_->touchBegan(at);
    step();
    driver_->touchMoved(at + engine::Vec2(60, 0));
    step();
    driver_->touchMoved(at + engine::Vec2(120, 0));
    step();
    // The finger is let go over the icon's new position, so the release does land on the icon.
    // Only the distance dragged can keep it from counting as a click.
    driver_->touchEnded(onScreen(icon));
    step();
    EXPECT_TRUE(reports_.empty());
}

TEST_F(StageScreenTest, AFlingGlidesOnSlowingDownAndNeverPassesTheEnds) {
    LevelStage* stage = open(2, 1);
    const float mapWidth = stage->getMap()->getContentSize().width;
    ASSERT_GT(mapWidth, stage->getWidth());
    CamController* camera = stage->getCamera();
    EXPECT_FLOAT_EQ(camera->getLeft(), 0) << "the marker on level 1 keeps the left end in view";

    // Starts well to the right, so four moves of 40 px to the left stay inside the window.
    const engine::Vec2 from(800, 60);
    driver_->touchBegan(from);
    step();
    for (int i = 1; i <= 4; ++i) {
        driver_->touchMoved(from - engine::Vec2(40.0f * static_cast<float>(i), 0));
        step();
    }
    // Four moves of 40 px give 160: the view's left edge goes right by as much as the finger goes
    // left.
    EXPECT_NEAR(camera->getLeft(), 160, 0.01f) << "the map follows the finger";
    const float v0 = stage->getScrollVelocity();
    // 40 px within a frame of 1/60 s make 2400 px/s.
    EXPECT_NEAR(v0, 40 * 60, 1) << "px/s of the last frame's drag";
    driver_->touchEnded(from - engine::Vec2(160, 0));
    step();
    const float released = camera->getLeft();
    // In each glide frame the speed is first multiplied by GLIDE_KEEP and then applied for 1/60 s,
    // which is why the released position already contains the reduced speed.
    EXPECT_NEAR(stage->getScrollVelocity(), v0 * LevelStage::GLIDE_KEEP, 0.5f);
    EXPECT_NEAR(released, 160 + v0 * LevelStage::GLIDE_KEEP / 60, 0.1f);
    step();
    EXPECT_GT(camera->getLeft(), released);
    run(3);
    const float rest = camera->getLeft();
    step(10);
    // After three seconds the glide has practically died out; ten more frames may move the view by
    // half a pixel at most.
    EXPECT_NEAR(camera->getLeft(), rest, 0.5f);

    // However far the finger goes, the view stays on the map.
    stage->moveMap(-100000);
    // The left edge can go no further than the map's width less the camera's, where the right ends
    // meet. The other way it stops at 0.
    EXPECT_FLOAT_EQ(camera->getLeft(), mapWidth - camera->getWidth());
    stage->moveMap(100000);
    EXPECT_FLOAT_EQ(camera->getLeft(), 0);
    // A frame of no time leaves the glide as it is.
    stage->update(0);
    EXPECT_FLOAT_EQ(camera->getLeft(), 0);
}

TEST_F(StageScreenTest, ATapOnAScreenScrolledToItsMarkerNeitherFlingsNorCountsAsADrag) {
    // Progress 6: the marker on level 6 has scrolled the map from its left end.
    LevelStage* stage = open(1, 6);
    CamController* camera = stage->getCamera();
    const float left = camera->getLeft();
    // The view has to be away from 0 first: at the left end a jump to the start would not be
    // noticed.
    ASSERT_GT(left, 64);
    tap(480, 470);
    step(30);
    EXPECT_FLOAT_EQ(camera->getLeft(), left);
    EXPECT_FALSE(stage->isClickDragged());
    // Goes to the icon directly, past its button, so that the answer depends on the screen's drag
    // mark. Had the tap been taken for a drag, no level would be reported.
    stage->getLevelIcon(6)->call(0, 6);
    EXPECT_EQ(reports_, (std::vector<Report>{{StageScreenEvent::PLAY_LEVEL, 6}}));
}

TEST_F(StageScreenTest, AOneFrameTapAwayFromTheLeftEndLeavesTheViewWhereItIs) {
    LevelStage* stage = open(2, 1);
    // Takes the view off the left end, so that a false fling would have room in both directions.
    stage->moveMap(-600);
    step();
    CamController* camera = stage->getCamera();
    const float left = camera->getLeft();
    ASSERT_GT(left, 0);

    const engine::Vec2 at(480, 500);
    driver_->touchBegan(at);
    step();
    // A frame of no time during the press measures nothing.
    stage->update(0);
    EXPECT_FLOAT_EQ(stage->getScrollVelocity(), 0);
    driver_->touchEnded(at);
    step();
    // A full second gives even a slow glide time to show before the position is compared.
    run(1);
    EXPECT_FLOAT_EQ(stage->getScrollVelocity(), 0);
    EXPECT_FLOAT_EQ(camera->getLeft(), left);
}

TEST_F(StageScreenTest, OnAMapNoWiderThanTheWindowIconsTakeTheirClicks) {
    // Ten tiles wide: the map stands centred and never scrolls.
    const std::string folder = contentFolder("narrow_stage");
    // Takes the place of stage 3's own map and must be written before the screen opens. Ten tiles
    // of 64 px are 640 px wide. The map has a single object group with one level and no tile
    // layers, so the screen has to work without them.
    writeFile(folder + "tiled/stage3.tmx",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"10\" "
              "height=\"8\" tilewidth=\"64\" tileheight=\"64\" infinite=\"0\">\n"
              " <objectgroup id=\"1\" name=\"levels\">\n"
              "  <object id=\"1\" x=\"120\" y=\"200\" width=\"80\" height=\"80\">\n"
              "   <properties><property name=\"id\" type=\"int\" value=\"1\"/></properties>\n"
              "  </object>\n"
              " </objectgroup>\n"
              "</map>\n");
    LevelStage* stage = open(3, 1);
    ASSERT_LT(stage->getMap()->getContentSize().width, stage->getWidth());
    // The number of levels comes from the map's objects: one here, against 11 on the usual stage 3
    // map.
    ASSERT_EQ(stage->getNumLevels(), 1);
    tapNode(stage->getLevelIcon(1)->getButton());
    EXPECT_EQ(reports_, (std::vector<Report>{{StageScreenEvent::PLAY_LEVEL, 1}}));
}

TEST_F(StageScreenTest, TheExtraLevelOpensAfterItsLevelAndPlaysItsOwnMap) {
    struct Case {
        int progress;
        bool open;
    };
    for (const Case& c : {Case{3, false}, Case{4, true}}) {
        LevelStage* stage = open(2, c.progress);
        LevelStageIcon* extra = nullptr;
        for (engine::Node* child : stage->getMap()->getChildren()) {
            // The extra level is found by its map file among the map's children, because its
            // number does not tell it from the ordinary levels.
            if (auto* icon = dynamic_cast<LevelStageIcon*>(child); icon && icon->getTMX() == "level21.tmx") extra = icon;
        }
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(extra->getButton()->isEnabled(), c.open) << c.progress;
        EXPECT_EQ(stage->getNumLevels(), 11) << "an extra level is not a level of the stage";
        if (!c.open) continue;
        extra->call(0, extra->getID());
        // An extra level has no number of its own to report, so the parameter is -1 and the map
        // file carries the choice.
        EXPECT_EQ(reports_.back(), Report(StageScreenEvent::PLAY_SELECTED_FREE, -1));
        EXPECT_EQ(stage->getSelectedTMX(), "level21.tmx");
    }
}

// Having progress 11 on stage 3 is not enough; the icon and the tile layer named "bonus" appear
// together once the highest stage is 4.
TEST_F(StageScreenTest, BonusIconsShowOncePastTheStageAndOnlyUnclearedOnesBlink) {
    LevelStage* stage = open(3, 11);
    ASSERT_EQ(stage->getBonusIcons().size(), 1u);
    EXPECT_FALSE(stage->getBonusIcons()[0]->isVisible());
    EXPECT_FALSE(stage->getMap()->getLayer("bonus")->isVisible());

    GData::getInstance()->setCurrentStage(4);
    stage = open(3, 11);
    LevelStageIconBonus* bonus = stage->getBonusIcons()[0];
    EXPECT_TRUE(bonus->isVisible());
    EXPECT_TRUE(bonus->isHilited());
    EXPECT_TRUE(stage->getMap()->getLayer("bonus")->isVisible());
    tapNode(bonus->getButton());
    // The parameter is the bonus level's number, and the same number marks it as cleared below. A
    // cleared bonus level can still be seen but no longer blinks.
    EXPECT_EQ(reports_.back(), Report(StageScreenEvent::CHALLENGE, 1));
    EXPECT_EQ(stage->getSelectedTMX(), "hit_1.tmx");

    GData::getInstance()->setBonusLevelCleared(3, 1);
    stage = open(3, 11);
    EXPECT_FALSE(stage->getBonusIcons()[0]->isHilited());
}

TEST_F(StageScreenTest, BackKeyClosesTheSideMenuFirst) {
    LevelStage* stage = open(2, 3);
    stage->showMapMenu();
    ASSERT_NE(stage->getMapMenu(), nullptr);
    stage->onKeyDown(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK));
    // One frame passes before the menu pointer is checked. The first press is used up by the menu
    // and reports nothing; only the second asks to go back.
    step();
    EXPECT_EQ(stage->getMapMenu(), nullptr);
    EXPECT_TRUE(reports_.empty());
    stage->onKeyDown(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK));
    EXPECT_EQ(reports_, (std::vector<Report>{{StageScreenEvent::BACK, -1}}));
}

TEST_F(StageScreenTest, AGrantedVideoRefillsOnlyTheRobotAndKeepsTheOtherRecords) {
    GData::getInstance()->setEquipment("3,42|5,1|1,12.5");
    LevelStage* stage = open(2, 3);
    stage->showMapMenu();
    // Calls the menu's handler directly with the video event. The screen remembers that a video
    // was asked for, and onRewarded() acts only on that.
    stage->getMapMenu()->call(MapMenuEvent::REWARDED_VIDEO, 0);
    EXPECT_EQ(reports_, (std::vector<Report>{{StageScreenEvent::REWARDED_VIDEO, -1}}));
    stage->onRewarded();
    // Record 3 goes from 42 to 100, while the others keep their order and text, the fraction in
    // 12.5 included.
    EXPECT_EQ(GData::getInstance()->getEquipments(), "3,100|5,1|1,12.5");
    EXPECT_EQ(reports_.back(), Report(StageScreenEvent::SAVE, -1));
    // The request was used up by the first grant, so there is no second refill and no second SAVE.
    stage->onRewarded();
    EXPECT_EQ(reports_.size(), 2u) << "one refill per asked video";
}

TEST_F(StageScreenTest, IconsBlinkBadgeAndLockAsAsked) {
    LevelStage* stage = open(2, 1);
    LevelStageIcon* icon = LevelStageIcon::create(7, "");
    stage->addChild(icon);
    EXPECT_EQ(icon->getLabel()->getString(), "7");
    // A text of a single space is taken as given and not replaced by the number.
    EXPECT_EQ(LevelStageIcon::create(7, " ")->getLabel()->getString(), " ");
    int clicks = 0;
    icon->setCallback([&clicks](engine::Node*, int, int) { ++clicks; });
    // A locked icon swallows the tap before the callback and hides its label.
    icon->setLock();
    tapNode(icon->getButton());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(icon->getLabel()->isVisible());

    icon->setHilite();
    int ups = 0;
    int prior = 0;
    // 96 frames at 60 a second are 1.6 s, two rounds of the blink.
    for (int frame = 0; frame < 96; ++frame) {
        step();
        const int opacity = icon->getBlinkPicture()->getOpacity();
        // Counts the frames in which the opacity reaches its top value from another one, so a glow
        // held over several frames counts once.
        ups += opacity == LevelStageIcon::BLINK_OPACITY && prior != opacity;
        prior = opacity;
    }
    EXPECT_EQ(ups, 2) << "one full glow every 0.8 s";

    struct Badge {
        const char* tmx;
        const char* badge;
    };
    const Badge badges[] = {{"time_1.tmx", "ic_bonus_time.png"},         {"test_hit_2.tmx", "ic_bonus_hit.png"},
                            {"coin_1.tmx", "ic_bonus_coin.png"},         {"coinbomb_1.tmx", "ic_bonus_coinbomb.png"},
                            {"test_noe1_1.tmx", "ic_bonus_enemy1.png"},  {"duck_1.tmx", "ic_bonus_duck.png"},
                            {"my_time_1.tmx", "ic_bonus_duck.png"}};
    // A leading "test_" does not matter, and "coinbomb" must not be taken for "coin", with which
    // it begins. "my_time_1.tmx" shows that "time" further inside a name is no match and that such
    // a name gets the duck.
    for (const Badge& b : badges) EXPECT_STREQ(LevelStageIconBonus::badgeOf(b.tmx), b.badge) << b.tmx;
}

TEST_F(StageScreenTest, StageFourMarksTheLevelsOfMissingGemsAndOpensTheMarket) {
    // The gem marks depend on this mission being open, so it is added before the screen is shown.
    ASSERT_NE(MissionData::getInstance()->add(LevelStage4::GEM_MISSION), nullptr);
    GData::getInstance()->saveItemData("25,0,-1|11,0,-1");
    GData::getInstance()->setUGMarketGemInstalled(2);
    auto* stage = static_cast<LevelStage4*>(open(4, 11));
    EXPECT_TRUE(stage->isGemQuestOpen());
    EXPECT_TRUE(stage->isGemShown(0));
    EXPECT_FALSE(stage->isGemShown(1));
    EXPECT_FALSE(stage->isGemShown(2));
    EXPECT_TRUE(stage->isGemShown(3));
    // Gems 0 and 3 are still missing, yet there is one mark: a gem is marked only on a level the
    // progress of 11 has reached. The mark sits 20 to the left of and 36 above level 4's icon.
    ASSERT_EQ(stage->getGemMarks().size(), 1u) << "level 12 is not played yet";
    EXPECT_EQ(stage->getGemMarks()[0]->getPosition(),
              stage->getLevelIcon(4)->getPosition() + engine::Vec2(-20, 36));

    for (int progress : {2, 3}) {
        reports_.clear();
        stage = static_cast<LevelStage4*>(open(4, progress));
        // Until the market is opened its entrance is a level icon on the map, enabled from
        // progress 3 on, and it plays a map of its own.
        auto* entrance = static_cast<LevelStageIcon*>(stage->getMap()->getChildByName("market"));
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(entrance->getButton()->isEnabled(), progress == 3);
        if (progress == 3) {
            entrance->call(0, entrance->getID());
            EXPECT_EQ(reports_.back(), Report(StageScreenEvent::PLAY_SELECTED_FREE, -1));
            EXPECT_EQ(stage->getSelectedTMX(), "market_stage_4.tmx");
        }
    }

    GData::getInstance()->setUGMarketOpened();
    stage = static_cast<LevelStage4*>(open(4, 11));
    EXPECT_TRUE(stage->getGemMarks().empty());
    // Once the market is open, a node of the same name is found on the stage instead of on the
    // map. It is a plain button and leads to the shop, and the gem marks are gone.
    auto* market = static_cast<engine::ui::Button*>(stage->getStage()->getChildByName("market"));
    ASSERT_NE(market, nullptr);
    tapNode(market);
    EXPECT_EQ(reports_.back(), Report(StageScreenEvent::UNDERGROUND_MARKET, -1));
}

// The places follow the stage's progress: the mini-boss is closed at 6 and open at 7, the sword
// closed at 11 and open at 12 together with level 12. A closed place also shows in the tile
// layers, as with the pool's "water_green_disable".
TEST_F(StageScreenTest, StageSevenOpensItsPlacesByProgressAndTheMiniBoss) {
    auto* stage = static_cast<LevelStage7*>(open(7, 6));
    ASSERT_NE(stage->getMiniBoss(), nullptr);
    EXPECT_FALSE(stage->getMiniBoss()->getButton()->isEnabled());
    EXPECT_EQ(stage->getNumLevels(), 12);
    EXPECT_FALSE(stage->getGreenPool()->isEnabled());
    EXPECT_TRUE(stage->getMap()->getLayer("water_green_disable")->isVisible());

    stage = static_cast<LevelStage7*>(open(7, 7));
    tapNode(stage->getMiniBoss()->getButton());
    EXPECT_EQ(reports_, (std::vector<Report>{{StageScreenEvent::STAGE7_MINIBOSS, -1}}));

    struct Case {
        int progress;
        bool sword;
    };
    for (const Case& c : {Case{11, false}, Case{12, true}}) {
        stage = static_cast<LevelStage7*>(open(7, c.progress));
        EXPECT_EQ(stage->getSword()->isEnabled(), c.sword);
        // Two layers picture the sword's place, and exactly one of them is visible.
        EXPECT_EQ(stage->getMap()->getLayer("sword2")->isVisible(), c.sword);
        EXPECT_EQ(stage->getMap()->getLayer("sword")->isVisible(), !c.sword);
        EXPECT_EQ(stage->getLevelIcon(12)->getButton()->isEnabled(), c.sword);
    }
    reports_.clear();
    // After the loop, stage still points to the screen of the last case, progress 12, where the
    // sword can be pressed.
    tapNode(stage->getSword());
    EXPECT_EQ(reports_, (std::vector<Report>{{StageScreenEvent::STAGE7_SWORD, -1}}));
}

TEST_F(StageScreenTest, TheStageScreenIsDrawnWithItsIconsAndMarker) {
    LevelStage* stage = open(2, 4);
    auto backend = std::make_unique<engine::desktop::OffscreenBackend>(960, 540);
    // The backend passes to the director on the next line; this pointer is only for reading the
    // picture and ends with the reset at the bottom.
    engine::desktop::OffscreenBackend* picture = backend.get();
    engine::Director::getInstance()->setRenderBackend(std::move(backend));
    step();
    picture->savePng(testing::TempDir() + "stage2.png");
    // The colour of stage 2's ground shows between the icons.
    int background = 0;
    // Samples the middle row at every eighth pixel, 120 in all. More than 10 have to show the
    // ground, which leaves plenty of room for icons and the path.
    for (int x = 0; x < 960; x += 8) {
        const engine::Color4B c = picture->pixelAt(x, 270);
        background += c.r == 228 && c.g == 205 && c.b == 153;
    }
    EXPECT_GT(background, 10);
    // Level 4's icon is drawn where it stands (not the background colour).
    const engine::Vec2 at = onScreen(stage->getLevelIcon(4));
    // The picture's rows count from the top, so the world's y is taken from the height of 540.
    const engine::Color4B c = picture->pixelAt(static_cast<int>(at.x), 540 - static_cast<int>(at.y));
    EXPECT_FALSE(c.r == 228 && c.g == 205 && c.b == 153);
    engine::Director::getInstance()->setRenderBackend(nullptr);
}

}  // namespace
