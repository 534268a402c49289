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
#include "Classes/ui/Equipment.h"
#include "Classes/ui/ItemCounter2.h"
#include "Classes/ui/LanternButton.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/NPCDialog.h"
#include "Classes/ui/Newspaper.h"
#include "Classes/ui/ReadNewspaper.h"
#include "Classes/ui/ReadSign.h"
#include "Classes/ui/Sign.h"
#include "Classes/ui/Thinker.h"
#include "Classes/ui/ThinkerScreen.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "framework/analytics/EventTracker.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Seconds of game time per step in this suite, so a two-step wait advances 0.1 s.
constexpr float FRAME = 0.05f;

// A level whose hooks write to one shared list as kind:name, so a single comparison checks which
// hooks ran, for whom and in what order. It also opens the members that the tests set or inspect
// directly.
class TalkLevel : public Level {
public:
    using Level::Level;

    void onBeforeTalking(NPC* npc) override { hooks.push_back("before:" + npc->getName()); }
    void onAfterTalking(NPC* npc) override { hooks.push_back("after:" + npc->getName()); }
    // Records both answers, though a "no" is expected not to reach this hook at all: the villager
    // test finds no such entry after it.
    void onAfterTalkingWithAnswer(NPC* npc, bool yes) override {
        hooks.push_back(std::string(yes ? "yes:" : "no:") + npc->getName());
    }
    void onAfterRead(Newspaper* paper) override { hooks.push_back("read:" + paper->getName()); }

    Hero* addHero(float x, float y) {
        auto* h = new Hero(this);
        h->setPosition(x, y);
        // Without gravity the hero stays where it was put, so the distances to characters placed
        // around it hold while frames run.
        h->setGravityRatio(0);
        addEntity(h);
        hero = h;
        return h;
    }
    NPC* addNPC(const std::string& name, float x, float bottom) {
        auto* npc = new NPC("npc", "icon.png");
        npc->setName(name);
        // Positions are centres, so half the height is added to make the character's feet stand at
        // the given bottom.
        npc->setPosition(x, bottom + NPC::HEIGHT / 2);
        addEntity(npc);
        // The order of this list is the map order in which the level looks for a character to
        // meet.
        npcs.push_back(npc);
        return npc;
    }

    using Level::bombButton;
    using Level::bombCountLabel;
    using Level::equipment;
    using Level::lanternButton;
    using Level::levelDoc;
    using Level::newspaperPanel;
    using Level::npcDialog;
    using Level::phase;
    using Level::powerBankBar;
    using Level::readingNewspaper;
    using Level::shade;
    using Level::signPanel;
    using Level::thinkScreen;

    std::vector<std::string> hooks;
};

// Starts a headless app with a level of its own, puts that level into play by hand and adds a hero
// at (500, 300) and one HUD node. The tests then call the level's methods directly and watch the
// phase, the panel pointers and the visibility of that node.
class LevelTalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game data is a singleton that outlives a test, so it is dropped at both ends to keep
        // one test's progress out of the next.
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // The driver takes ownership below, so the plain pointer has to be taken before the move.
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
        // Some tests switch the language; dropping the singleton keeps the next test from starting
        // in the language the last one chose.
        Lang::destroyInstance();
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    TalkLevel* level = nullptr;
    Hero* hero = nullptr;
    engine::Node* widget = nullptr;  // stands for a HUD widget
};

TEST_F(LevelTalkTest, OnlyTheFirstNearEnabledShownNPCInMapOrderIsMet) {
    // Heights are compared between feet, so the rows give offsets from the hero's bottom rather
    // than from its centre.
    const float feet = hero->getBottom();
    struct Row {
        float dx;
        float dFeet;
        bool enabled;
        bool shown;
        bool met;
    };
    // The first four rows close in on the reach. Sideways 99 px is met and 100 is not; in height
    // 120 above and 149 below are met and 160 is not. The last two stand right on the hero, yet
    // fail because one is disabled and the other hidden.
    const Row rows[] = {
        {50, 120, true, true, true}, {50, 160, true, true, false}, {99, -149, true, true, true},
        {100, 0, true, true, false}, {0, 0, false, true, false},   {0, 0, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << " " << row.dFeet << (row.shown ? "" : " hidden"));
        NPC* npc = level->addNPC("n", 500 + row.dx, feet + row.dFeet);
        npc->setEnable(row.enabled);
        npc->setVisible(row.shown);
        level->checkMeetNPC();
        EXPECT_EQ(npc->isTalkButtonShowed(), row.met);
        // Taken out, with a step to carry the removal through, so the next row's character is
        // judged alone.
        level->removeEntity(npc, true);
        driver.step();
    }

    // The first stands 20 px away and the second 10 px, so choosing by distance would pick the
    // second; the order of adding decides instead.
    NPC* first = level->addNPC("first", 520, feet);
    NPC* second = level->addNPC("second", 510, feet);
    level->checkMeetNPC();
    EXPECT_TRUE(first->isTalkButtonShowed());
    EXPECT_FALSE(second->isTalkButtonShowed());
    // A hidden character does not keep the one behind it from being met.
    NPC* third = level->addNPC("third", 505, feet);
    first->setVisible(false);
    second->setVisible(false);
    level->checkMeetNPC();
    EXPECT_TRUE(third->isTalkButtonShowed());
}

TEST_F(LevelTalkTest, TalkingPausesOpensTheDialogAndTheEndResumesWithTheHooks) {
    NPC* npc = level->addNPC("owl", 520, hero->getBottom());
    npc->addTalk("one", "");
    npc->addTalk("two", "");
    npc->setQuestion("Help?", "Yes", "No");

    // Starts the talk as the button would: the level pauses, the before hook runs, the HUD is
    // hidden and the dialog opens. The end of the dialog undoes this in one go, without waiting
    // for a frame.
    level->onNPCTalk(npc);
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    ASSERT_NE(level->npcDialog, nullptr);
    NPCDialog* dialog = level->npcDialog;
    EXPECT_EQ(dialog->getNPC(), npc);
    EXPECT_FALSE(widget->isVisible());
    level->showNPCDialog(npc);  // one at a time
    // Still one entry: the second request neither opened another dialog nor ran the before hook
    // again.
    EXPECT_EQ(level->hooks, std::vector<std::string>{"before:owl"});

    // There are two lines and a question: the first call moves from "one" to "two", the second
    // from "two" to the question.
    dialog->next();
    dialog->next();
    EXPECT_TRUE(dialog->isAsking());
    dialog->answer(true);
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    EXPECT_EQ(level->npcDialog, nullptr);
    EXPECT_TRUE(widget->isVisible());
    // The general after hook comes before the one for the answer, so a level can rely on that
    // order.
    EXPECT_EQ(level->hooks, (std::vector<std::string>{"before:owl", "after:owl", "yes:owl"}));
    driver.step(2, FRAME);  // the dialog leaves the HUD (and is freed)
    const auto& hud = level->getOverlayLayer()->getChildren();
    // The dialog may be freed by now, so its pointer is only compared with the children and not
    // followed.
    EXPECT_EQ(std::find(hud.begin(), hud.end(), static_cast<engine::Node*>(dialog)), hud.end());
}

TEST_F(LevelTalkTest, ATalkWithoutAConversationGoesBackToPlay) {
    // No character: no dialog can be made, and the paused level plays on.
    level->onNPCTalk(nullptr);
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    // The pause must be undone in full: a shade or hidden HUD left behind would cover a level that
    // is running again.
    EXPECT_EQ(level->shade, nullptr);
    EXPECT_EQ(level->npcDialog, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(level->getStage()->isVisible());
    EXPECT_TRUE(level->hooks.empty());
}

TEST_F(LevelTalkTest, ASignOpensOverAPausedLevelAndClosesBackIntoPlay) {
    auto* sign = new Sign("sign1", 64, 64);
    sign->setPosition(500, 300);
    level->addEntity(sign);
    // The sign does not open a panel itself. It reports MSG_READ to its callback, which hands it
    // to the level, so read() below goes through the whole path.
    sign->setCallback([this](Entity* e, int code) {
        if (code == Sign::MSG_READ) level->readSign(static_cast<Sign*>(e));
    });
    // A visible and a hidden node go through the panel together. Showing everything again on
    // closing would pass for the first but wrongly reveal the second, so the level has to restore
    // what it found.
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
    // Play resumes at once, but the pointer stays set until the delayed removal has run. Code that
    // takes a non-null signPanel for an open panel must allow for this gap.
    EXPECT_EQ(level->signPanel, panel);  // leaves on the next delayed call
    driver.step(2, FRAME);
    EXPECT_EQ(level->signPanel, nullptr);
}

TEST_F(LevelTalkTest, RefreshShowsTheBombButtonOnlyWithBombs) {
    // No HUD is built in this suite, so the button and its label are made here and put where the
    // refresh looks for them.
    level->bombButton = engine::Node::create();
    level->addOverlayChild(level->bombButton);
    auto* label = engine::Label::create();
    ASSERT_NE(label, nullptr);
    level->bombCountLabel = label;
    level->bombButton->addChild(label);

    level->refreshGUI();
    // The hero starts with no bombs, so the first refresh hides a button that was visible when
    // created.
    EXPECT_FALSE(level->bombButton->isVisible());
    hero->addBomb(3);
    level->refreshGUI();
    EXPECT_TRUE(level->bombButton->isVisible());
    EXPECT_EQ(label->getString(), "3");
}

TEST_F(LevelTalkTest, TheLanternButtonNeedsALanternAndACharge) {
    level->powerBankBar = ItemCounter2::create(nullptr, Equipment::TYPE_POWER_BANK);
    level->powerBankBar->setPosition(200, 500);
    level->addOverlayChild(level->powerBankBar);
    // Entry 0 is the lantern and entry 1 the power bank, whose value is its charge. With a charge
    // of 0, owning both is not enough for a button.
    level->equipment = {Equipment(Equipment::TYPE_LANTERN, 0), Equipment(Equipment::TYPE_POWER_BANK, 0)};
    level->showLanternButton();
    EXPECT_EQ(level->lanternButton, nullptr);

    level->equipment[1].value = 40;
    level->showLanternButton();
    ASSERT_NE(level->lanternButton, nullptr);
    EXPECT_FALSE(level->lanternButton->isON());
    // The button is placed from the power bank's bar: at the same height and to the right of it.
    // The bar therefore has to be in position before the button is shown.
    EXPECT_FLOAT_EQ(level->lanternButton->getPositionY(), 500);
    EXPECT_GT(level->lanternButton->getPositionX(), 200);

    // The same call also takes the button away and clears the pointer, so it can be repeated after
    // a change of charge.
    level->equipment[1].value = 0;  // drained: the button goes
    level->showLanternButton();
    EXPECT_EQ(level->lanternButton, nullptr);
}

// --- the panels driven by their buttons ---------------------------------------------------------------------

/// A level description with a villager, a sign, a newspaper and a thought in both languages.
const char* const DESCRIPTION = R"(<level>
 <npc name="villager">
  <en><text>Hello!</text><question yes="Yes" no="No">Help us?</question></en>
  <id><text>Halo!</text><question yes="Ya" no="Tidak">Bantu kami?</question></id>
 </npc>
 <sign id="board"><text><en>Storeroom</en><id>Gudang</id></text></sign>
 <newspaper id="paper"><text>
  <en><title>Village Daily</title><content>Ghosts again.</content></en>
  <id><title>Harian Desa</title><content>Hantu lagi.</content></id>
 </text></newspaper>
 <newspaper id="paper"><text><en><title>Second Edition</title></en></text></newspaper>
 <newspaper id="paper"><title>Not read: no text element</title></newspaper>
 <newspaper id="english"><text><en><title>Only English</title></en></text></newspaper>
 <think id="4"><en><text>Hmm.</text><text>A dead end.</text></en><id><text>Hmm.</text><text>Buntu.</text></id></think>
</level>)";

// Adds a level description to the talk fixture and works the panels through taps on their real
// buttons, so the button callbacks are covered along with the level's methods.
class LevelPanelsTest : public LevelTalkTest {
protected:
    void SetUp() override {
        LevelTalkTest::SetUp();
        // The level's create methods look up texts in this document by name or id, so it has to be
        // loaded before a character, sign, newspaper or thought is created.
        ASSERT_TRUE(level->levelDoc.load_string(DESCRIPTION));
    }
    void TearDown() override {
        // The tracker is a singleton, and the newspaper test gives it a lambda that refers to a
        // local vector. It is cleared here because that vector is gone once the test body ends.
        Kerno::EventTracker::getInstance()->setCallback({});
        LevelTalkTest::TearDown();
    }
    // A node's position is in its parent's space, so the parent does the conversion to the point
    // tapped; the node must have a parent. A failed assert leaves only this helper, and the test
    // goes on after it.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        driver.tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        driver.step(1, FRAME);
    }
    // Taps the open panel away from its buttons: a dialog or thought moves on one line, and a sign
    // closes.
    void tapCentre() {
        driver.tap(engine::Vec2(480, 270));
        driver.step(1, FRAME);
    }
};

TEST_F(LevelPanelsTest, AVillagerTalksInEitherLanguageAndEndsWithYesOrNo) {
    struct Row {
        int lang;
        bool yes;
        const char* line;
        std::vector<std::string> hooks;
    };
    // A "yes" leaves three hooks, a "no" only the first two.
    const Row rows[] = {
        {0, true, "Hello!", {"before:villager", "after:villager", "yes:villager"}},
        {1, false, "Halo!", {"before:villager", "after:villager"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lang);
        Lang::getInstance()->setLang(row.lang);
        // Both rows run on one level, so the hooks of the row before have to be cleared.
        level->hooks.clear();
        NPC* npc = level->createNPC("villager", "", "villager_face", engine::Vec2(520, 300), engine::Size(64, 128));
        // Meeting the hero is what shows the talk button, and the tap below needs it.
        npc->meetHero();
        driver.step(1, FRAME);
        tap(npc->getTalkButton());
        ASSERT_NE(level->npcDialog, nullptr);
        NPCDialog* dialog = level->npcDialog;
        EXPECT_EQ(level->phase, LevelPhase::PAUSED);
        EXPECT_FALSE(level->getStage()->isVisible());
        EXPECT_EQ(dialog->getTextLabel()->getString(), row.line);
        // The villager has a single line, so one tap already leads to the question.
        tapCentre();
        ASSERT_TRUE(dialog->isAsking());
        tap(row.yes ? dialog->getYesButton() : dialog->getNoButton());
        EXPECT_EQ(level->phase, LevelPhase::PLAYING);
        EXPECT_TRUE(level->getStage()->isVisible());
        EXPECT_EQ(level->hooks, row.hooks);
        driver.step(2, FRAME);
        level->removeEntity(npc, true);
        driver.step(1, FRAME);
    }
}

TEST_F(LevelPanelsTest, TheTalkKeyPassesOverAHiddenVillagerWhoseButtonWasOnShow) {
    NPC* npc = level->createNPC("villager", "", "villager_face", engine::Vec2(520, 300), engine::Size(64, 128));
    npc->meetHero();
    // Hidden while its button is still on show (its 0.6 s are not over).
    npc->setVisible(false);
    level->onKeyDown(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_T));
    // A button on show is not enough: the key also asks whether the villager itself is visible, so
    // the level neither pauses nor runs a hook.
    EXPECT_EQ(level->npcDialog, nullptr);
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    EXPECT_TRUE(level->hooks.empty());
    npc->setVisible(true);
    // No frame has run since the meeting, so the button is still on show and the key works without
    // a second meeting.
    level->onKeyDown(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_T));
    ASSERT_NE(level->npcDialog, nullptr);
    EXPECT_EQ(level->npcDialog->getTextLabel()->getString(), "Hello!");
}

TEST_F(LevelPanelsTest, TheTalkKeyReadsTheSignOnShowAndATapClosesIt) {
    Lang::getInstance()->setLang(1);
    Sign* sign = level->createSign("board", engine::Vec2(500, 300), engine::Size(64, 64));
    level->onKeyDown(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_T));
    EXPECT_EQ(level->signPanel, nullptr);  // no button on show yet
    sign->meetHero();
    level->onKeyDown(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_T));
    // The level keeps the panel as a general node, so the cast also proves that the sign's own
    // kind of reader was opened.
    auto* reader = dynamic_cast<ReadSign*>(level->signPanel);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    ASSERT_NE(reader->getTextLabel(), nullptr);
    EXPECT_EQ(reader->getTextLabel()->getString(), "Gudang");
    tapCentre();
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    EXPECT_TRUE(level->getStage()->isVisible());
    driver.step(2, FRAME);
    EXPECT_EQ(level->signPanel, nullptr);
}

TEST_F(LevelPanelsTest, ANewspaperTakesTheLastMatchingTextsAndReportsItsReading) {
    std::vector<std::string> events;
    Kerno::EventTracker::getInstance()->setCallback(
        [&events](const std::string& name, int value) { events.push_back(name + "=" + std::to_string(value)); });
    Lang::getInstance()->setLang(1);
    Newspaper* english = level->createNewspaper("english", engine::Vec2(700, 300), engine::Size(64, 64));
    EXPECT_EQ(english->getTitle(), "Only English");  // no Indonesian texts: the English ones
    // Three elements carry this id. The third has no text element and is passed over, so the
    // second wins. It has English only, yet its title is used although Indonesian is set and the
    // first element has Indonesian texts: the element is chosen first, the language afterwards.
    Newspaper* paper = level->createNewspaper("paper", engine::Vec2(500, 300), engine::Size(64, 64));
    // The later element wins whole: what it lacks reads empty, not the first one's.
    EXPECT_EQ(paper->getTitle(), "Second Edition");
    EXPECT_EQ(paper->getContent(), "");
    EXPECT_EQ(paper->getLogo(), "");
    EXPECT_EQ(paper->getImage(), "");

    paper->read();
    auto* reader = dynamic_cast<ReadNewspaper*>(level->newspaperPanel);
    ASSERT_NE(reader, nullptr);
    // The event is named after the title with the space turned into an underscore, and counts 1.
    // It is sent on opening, before the close button is tapped.
    EXPECT_EQ(events, std::vector<std::string>{"read_newspaper_Second_Edition=1"});
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    EXPECT_FALSE(level->getStage()->isVisible());
    tap(reader->getCloseButton());
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    // The hook has run by the time the paper is closed, and the level no longer holds on to the
    // paper it was reading.
    EXPECT_EQ(level->hooks, std::vector<std::string>{"read:paper"});
    EXPECT_EQ(level->readingNewspaper, nullptr);
    driver.step(2, FRAME);
    EXPECT_EQ(level->newspaperPanel, nullptr);
}

TEST_F(LevelPanelsTest, AThoughtSpotShowsItsLinesOneAtATimeThenPlayGoesOn) {
    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        // Set before the spot is created, so that its lines can come from the matching part of the
        // description. The first line is the same in both languages; the second tells them apart.
        Lang::getInstance()->setLang(lang);
        Thinker* spot = level->createThinker(4, 500, 300, 64, 128);
        spot->meetHero(hero);
        tap(spot->getButton());
        auto* screen = dynamic_cast<ThinkerScreen*>(level->thinkScreen);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(level->phase, LevelPhase::PAUSED);
        EXPECT_TRUE(level->getStage()->isVisible());  // the world stays under a thought
        spot->think();
        EXPECT_EQ(level->thinkScreen, screen);  // one at a time
        EXPECT_EQ(screen->getTextLabel()->getString(), "Hmm.");
        tapCentre();
        // Two lines take two taps: the first shows the second line, the next closes the screen and
        // resumes play.
        EXPECT_EQ(screen->getTextLabel()->getString(), lang == 1 ? "Buntu." : "A dead end.");
        tapCentre();
        EXPECT_EQ(level->thinkScreen, nullptr);
        EXPECT_EQ(level->phase, LevelPhase::PLAYING);
        // Lets the closed screen leave before the spot goes, so the second language starts on a
        // clean level.
        driver.step(2, FRAME);
        level->removeEntity(spot, true);
        driver.step(1, FRAME);
    }
}

}  // namespace
