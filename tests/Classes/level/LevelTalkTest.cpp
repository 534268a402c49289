// Talking characters, signs and the HUD refresh on a level put straight into
// its phase, with a hero of our own floating in an empty world.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/ui/LanternButton.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/NPCDialog.h"
#include "Classes/ui/Sign.h"
#include "engine/label/Label.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

constexpr float FRAME = 0.05f;

class TalkLevel : public Level {
public:
    using Level::Level;

    void onBeforeTalking(NPC* npc) override { hooks.push_back("before:" + npc->getName()); }
    void onAfterTalking(NPC* npc) override { hooks.push_back("after:" + npc->getName()); }
    void onAfterTalkingWithAnswer(NPC* npc, bool yes) override {
        hooks.push_back(std::string(yes ? "yes:" : "no:") + npc->getName());
    }

    Hero* addHero(float x, float y) {
        auto* h = new Hero(this);
        h->setPosition(x, y);
        h->setGravityRatio(0);
        addEntity(h);
        hero = h;
        return h;
    }
    NPC* addNPC(const std::string& name, float x, float bottom) {
        auto* npc = new NPC("npc", "icon.png");
        npc->setName(name);
        npc->setPosition(x, bottom + NPC::HEIGHT / 2);
        addEntity(npc);
        npcs.push_back(npc);
        return npc;
    }

    using Level::bombButton;
    using Level::bombCountLabel;
    using Level::equipment;
    using Level::lanternButton;
    using Level::npcDialog;
    using Level::phase;
    using Level::powerBankBar;
    using Level::signPanel;

    std::vector<std::string> hooks;
};

class LevelTalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new TalkLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        driver.step();
        level->phase = LevelPhase::PLAYING;
        hero = level->addHero(500, 300);
        widget = engine::Node::create();
        level->addOverlayChild(widget);
    }
    void TearDown() override {
        GData::destroyInstance();
        Lang::destroyInstance();
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    TalkLevel* level = nullptr;
    Hero* hero = nullptr;
    engine::Node* widget = nullptr;  // stands for a HUD widget
};

TEST_F(LevelTalkTest, OnlyTheFirstNearEnabledNPCInMapOrderIsMet) {
    const float feet = hero->getBottom();
    struct Row {
        float dx;
        float dFeet;
        bool enabled;
        bool met;
    };
    const Row rows[] = {
        {50, 120, true, true},  {50, 160, true, false}, {99, -149, true, true},
        {100, 0, true, false},  {0, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << " " << row.dFeet);
        NPC* npc = level->addNPC("n", 500 + row.dx, feet + row.dFeet);
        npc->setEnable(row.enabled);
        level->checkMeetNPC();
        EXPECT_EQ(npc->isTalkButtonShowed(), row.met);
        level->removeEntity(npc, true);
        driver.step();
    }

    NPC* first = level->addNPC("first", 520, feet);
    NPC* second = level->addNPC("second", 510, feet);
    level->checkMeetNPC();
    EXPECT_TRUE(first->isTalkButtonShowed());
    EXPECT_FALSE(second->isTalkButtonShowed());
}

TEST_F(LevelTalkTest, TalkingPausesOpensTheDialogAndTheEndResumesWithTheHooks) {
    NPC* npc = level->addNPC("owl", 520, hero->getBottom());
    npc->addTalk("one", "");
    npc->addTalk("two", "");
    npc->setQuestion("Help?", "Yes", "No");

    level->onNPCTalk(npc);
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    ASSERT_NE(level->npcDialog, nullptr);
    NPCDialog* dialog = level->npcDialog;
    EXPECT_EQ(dialog->getNPC(), npc);
    EXPECT_FALSE(widget->isVisible());
    level->showNPCDialog(npc);  // one at a time
    EXPECT_EQ(level->hooks, std::vector<std::string>{"before:owl"});

    dialog->next();
    dialog->next();
    EXPECT_TRUE(dialog->isAsking());
    dialog->answer(true);
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    EXPECT_EQ(level->npcDialog, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(level->hooks, (std::vector<std::string>{"before:owl", "after:owl", "yes:owl"}));
    driver.step(2, FRAME);  // the dialog leaves the HUD (and is freed)
    const auto& hud = level->getOverlayLayer()->getChildren();
    EXPECT_EQ(std::find(hud.begin(), hud.end(), static_cast<engine::Node*>(dialog)), hud.end());
}

TEST_F(LevelTalkTest, ASignOpensOverAPausedLevelAndClosesBackIntoPlay) {
    auto* sign = new Sign("sign1", 64, 64);
    sign->setPosition(500, 300);
    level->addEntity(sign);
    sign->setCallback([this](Entity* e, int code) {
        if (code == Sign::MSG_READ) level->readSign(static_cast<Sign*>(e));
    });
    widget->setVisible(true);
    auto* hidden = engine::Node::create();
    hidden->setVisible(false);  // hidden on purpose: stays hidden after the panel
    level->addOverlayChild(hidden);

    sign->read();
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    ASSERT_NE(level->signPanel, nullptr);
    engine::Node* panel = level->signPanel;
    EXPECT_EQ(panel->getParent(), level->getOverlayLayer());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(widget->isVisible());

    level->hideSign();
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(level->signPanel, panel);  // leaves on the next delayed call
    driver.step(2, FRAME);
    EXPECT_EQ(level->signPanel, nullptr);
}

TEST_F(LevelTalkTest, RefreshShowsTheBombButtonOnlyWithBombs) {
    level->bombButton = engine::Node::create();
    level->addOverlayChild(level->bombButton);
    auto* label = engine::Label::create();
    ASSERT_NE(label, nullptr);
    level->bombCountLabel = label;
    level->bombButton->addChild(label);

    level->refreshGUI();
    EXPECT_FALSE(level->bombButton->isVisible());
    hero->addBomb(3);
    level->refreshGUI();
    EXPECT_TRUE(level->bombButton->isVisible());
    EXPECT_EQ(label->getString(), "3");
}

TEST_F(LevelTalkTest, TheLanternButtonNeedsALanternAndACharge) {
    level->powerBankBar = engine::Node::create();
    level->powerBankBar->setPosition(200, 500);
    level->addOverlayChild(level->powerBankBar);
    level->equipment = {Equipment(Equipment::TYPE_LANTERN, 0), Equipment(Equipment::TYPE_POWER_BANK, 0)};
    level->showLanternButton();
    EXPECT_EQ(level->lanternButton, nullptr);

    level->equipment[1].value = 40;
    level->showLanternButton();
    ASSERT_NE(level->lanternButton, nullptr);
    EXPECT_FALSE(level->lanternButton->isON());
    EXPECT_FLOAT_EQ(level->lanternButton->getPositionY(), 500);
    EXPECT_GT(level->lanternButton->getPositionX(), 200);

    level->equipment[1].value = 0;  // drained: the button goes
    level->showLanternButton();
    EXPECT_EQ(level->lanternButton, nullptr);
}

}  // namespace
