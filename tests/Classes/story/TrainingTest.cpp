// The training maps through the application: the tutorial's villagers,
// doll, battery and lantern wall; the water-gun training's exit; and the
// knife doll of the side training.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/objects/Door.h"
#include "Classes/story/Enemy3Doll.h"
#include "Classes/story/Enemy3DollKnife.h"
#include "Classes/story/Level03.h"
#include "Classes/story/LevelEnemy3Tut.h"
#include "Classes/story/Tutorial.h"
#include "Classes/story/TutorialGun.h"
#include "Classes/story/TutorialGunCompleted.h"
#include "Classes/ui/NewMissionDialog.h"
#include "engine/platform/FileUtils.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "tests/Classes/story/StoryFixture.h"

namespace {

// The tests open a training map, do what the lesson asks and check which walls, villagers and
// doors give way. Some lessons are played through frames, while others are set off directly with a
// doll's message or a call to the level, so that no fight has to be won first. A wall counts as
// gone only when both its static body and its tiles are gone, which hasStatic and drawnAt check
// separately. Where a wall is to vanish, its centre is taken beforehand, since the body cannot be
// asked later.
class TrainingTest : public StoryFixture {
protected:
    bool doorOpen(int id) const {
        for (Door* door : entities<Door>(EntityType::DOOR))
            if (door->getDoorId() == id) return door->isOpened();
        return false;
    }
    bool hasStatic(int tid) const {
        const auto& statics = level()->getStaticList();
        return std::any_of(statics.begin(), statics.end(), [tid](Entity* s) { return s->getTID() == tid; });
    }
    // Asking for a body that is already gone is a failure and gives the origin, so the centre is
    // read before the wall is removed.
    engine::Vec2 staticCentre(int tid) const {
        for (Entity* s : level()->getStaticList())
            if (s->getTID() == tid) return s->getPosition();
        ADD_FAILURE() << "no static " << tid;
        return {};
    }
    /// Whether a shown layer of the map draws a tile at the point.
    bool drawnAt(const engine::Vec2& point) const {
        for (engine::Node* child : level()->getStage()->getChildren()) {
            auto* tiles = dynamic_cast<engine::TMXTiledMap*>(child);
            // Hidden maps and layers are passed over, so a wall counts as undrawn whether its
            // layer was hidden or its tiles were cleared.
            if (!tiles || !tiles->isVisible()) continue;
            for (engine::Node* node : tiles->getChildren()) {
                auto* layer = dynamic_cast<engine::TMXLayer*>(node);
                if (!layer || !layer->isVisible()) continue;
                const engine::Size& tile = layer->getMapTileSize();
                const int column = static_cast<int>(point.x / tile.width);
                // Points count upwards from the bottom and tile rows downwards from the top, so
                // the row is turned round. In a layer of 10 rows of 64 px, y = 100 lies in row 1
                // from the bottom, which is 10 - 1 - 1 = 8 from the top.
                const int row =
                    static_cast<int>(layer->getLayerSize().height) - 1 - static_cast<int>(point.y / tile.height);
                if (layer->getTileGIDAt(column, row) != 0) return true;
            }
        }
        return false;
    }
    Entity* firstOf(int kind) const {
        for (Entity* e : level()->getEntityList())
            if (e->getType() == kind) return e;
        return nullptr;
    }
    // The speed is cleared as well, or a fall from the old place would go on at the new one.
    void heroAt(float x, float y) {
        Hero* hero = level()->getHero();
        hero->setV(0, 0);
        hero->setPosition(x, y);
    }
};

// --- the tutorial -------------------------------------------------------------------------------

TEST_F(TrainingTest, TheTutorialsVillagersGoAsTheHeroLearnsAndTheLastOneMovesTheStory) {
    GData::getInstance()->setPhase(1);
    // Fills the bag, so that picking up the battery further down tests the exception made for it.
    for (int i = 0; i < 16; ++i) GData::getInstance()->addItem(PickableItem::FOOD);
    open("tutorial.tmx");
    ASSERT_NE(levelAs<Tutorial>(), nullptr);
    EXPECT_FALSE(doorOpen(Tutorial::DOOR_BACK));
    EXPECT_FALSE(doorOpen(Tutorial::DOOR_ON));

    // The doll's message stands in for beating it; the level reacts to the message alone.
    firstOf(EntityType::DOLL)->sendMessage(Tutorial::DOLL_GONE);
    EXPECT_FALSE(shown("npc1"));

    auto* battery = static_cast<PickableItem*>(firstOf(EntityType::PICKABLE));
    ASSERT_NE(battery, nullptr);
    ASSERT_EQ(battery->getItemType(), PickableItem::BATTERY);
    EXPECT_TRUE(shown("npc2"));
    level()->heroPick(battery);  // a full bag takes a battery all the same
    EXPECT_FALSE(shown("npc2"));

    EXPECT_TRUE(hasStatic(Tutorial::LAMP_WALL_ID));
    const engine::Vec2 wall = staticCentre(Tutorial::LAMP_WALL_ID);
    EXPECT_TRUE(drawnAt(wall));
    // Switching the lamp off must not count as the lesson learnt; only switching it on takes the
    // wall away.
    level()->onHeroSwitchLamp(false);
    EXPECT_TRUE(hasStatic(Tutorial::LAMP_WALL_ID));
    EXPECT_TRUE(drawnAt(wall));
    level()->onHeroSwitchLamp(true);
    step(2);
    EXPECT_FALSE(hasStatic(Tutorial::LAMP_WALL_ID));
    EXPECT_FALSE(drawnAt(wall)) << "the wall's picture goes with it";
    level()->onHeroSwitchLamp(true);  // nothing left to take away

    // The last talk opens the way on, raises the phase from 1 to 2 and opens the gun mission.
    talkTo("npc4");
    EXPECT_TRUE(doorOpen(Tutorial::DOOR_ON));
    EXPECT_FALSE(doorOpen(Tutorial::DOOR_BACK));
    EXPECT_EQ(GData::getInstance()->getPhase(), 2);
    EXPECT_TRUE(missionOpen(Tutorial::MISSION_GUN));
    // As long as dismissMission waits for an announcement, so one that was due would be up by now.
    step(70);
    EXPECT_EQ(overlay<NewMissionDialog>(), nullptr) << "the mission opens quietly";

    // The phase is already 2 on this visit. The talk must still open the door, or the hero would
    // be shut in, but it may not raise the phase again.
    open("tutorial.tmx");
    talkTo("npc4");
    EXPECT_EQ(GData::getInstance()->getPhase(), 2) << "later talks leave the phase";
    EXPECT_TRUE(doorOpen(Tutorial::DOOR_ON));
}

TEST_F(TrainingTest, TheGunTrainingsExitWaitsForTheDollAndEndsAtTheFirstStage) {
    GData::getInstance()->addWeapon(Weapon::WATER_GUN);
    // The gun is put in hand so that the change to the stick at the end can be seen.
    GData::getInstance()->setActiveWeapon(Weapon::WATER_GUN);
    open("tutorial_gun.tmx");
    auto* training = levelAs<TutorialGun>();
    ASSERT_NE(training, nullptr);
    Entity* exit = training->getExitZone();
    ASSERT_NE(exit, nullptr);

    EXPECT_TRUE(hasStatic(TutorialGun::REFILL_WALL_ID));
    const engine::Vec2 wall = staticCentre(TutorialGun::REFILL_WALL_ID);
    EXPECT_TRUE(drawnAt(wall));
    training->onHeroStartReloadWater();
    step(2);
    EXPECT_FALSE(hasStatic(TutorialGun::REFILL_WALL_ID));
    EXPECT_FALSE(drawnAt(wall)) << "the wall's picture goes with it";

    // The hero is put inside the exit zone and the frames let the touch be noticed, rather than
    // the level being told of it.
    heroAt(exit->getPositionX(), exit->getPositionY() - 20);
    step(10);
    EXPECT_EQ(overlay<TutorialGunCompleted>(), nullptr) << "the doll still stands";
    firstOf(EntityType::DOLL)->sendMessage(TutorialGun::DOLL_GONE);
    // Put back in the zone, as the ten frames before may have moved him.
    heroAt(exit->getPositionX(), exit->getPositionY() - 20);
    step(10);
    TutorialGunCompleted* box = overlay<TutorialGunCompleted>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->getCloseButton()->isVisible());
    EXPECT_EQ(level()->getPhase(), LevelPhase::PAUSED);
    // The hero's hand and the saved game are separate records of the weapon, and both must have
    // changed.
    EXPECT_EQ(level()->getHero()->getWeaponType(), Weapon::STICK);
    EXPECT_EQ(GData::getInstance()->getActiveWeapon(), Weapon::STICK);
    step(30);
    EXPECT_EQ(level()->getPhase(), LevelPhase::PAUSED) << "the box waits for its button";

    // Sends the code of the box's button instead of tapping it.
    box->call(TutorialGunCompleted::CODE_CONTINUE, 0);
    settle();
    EXPECT_EQ(level(), nullptr);
    // No earlier map is left to go back to, so the hero comes out at the stage screen and not in
    // the village.
    EXPECT_TRUE(game->getStates().empty());
    EXPECT_NE(runningName().find("Stage"), std::string::npos) << runningName();
}

// --- the knife doll -----------------------------------------------------------------------------

class KnifeDollTest : public TrainingTest {
protected:
    // The base call comes first because it launches the game that open() needs. When an assertion
    // here fails, googletest skips the test's body, so the tests can use the level and the doll
    // without checking them.
    void SetUp() override {
        TrainingTest::SetUp();
        open("enemy3_tut.tmx");
        training = levelAs<LevelEnemy3Tut>();
        ASSERT_NE(training, nullptr);
        doll = training->getDoll();
        ASSERT_NE(doll, nullptr);
        step(30);  // the doll settles on the floor
    }
    /// The hero on the floor, `dx` px beside the doll.
    void heroBeside(float dx) {
        Hero* hero = level()->getHero();
        hero->setV(0, 0);
        // The floor lies at y = 128 and the hero is placed by his centre, hence half a body height
        // above it.
        hero->setPosition(doll->getPositionX() + dx, 128 + Hero::BODY_HEIGHT / 2);
    }
    // Collected anew on each call, because knives come and go between frames.
    std::vector<Enemy3DollKnife*> knives() const { return entities<Enemy3DollKnife>(EntityType::LEVEL_SPECIAL); }

    LevelEnemy3Tut* training = nullptr;
    Enemy3Doll* doll = nullptr;
};

TEST_F(KnifeDollTest, TheDollStaysIdleOutOfReach) {
    // On the doll's level but 450 px away, which is too far.
    heroBeside(-450);
    step(60);
    EXPECT_EQ(doll->getState(), Enemy3Doll::STATE_IDLE);
    Hero* hero = level()->getHero();
    // Now he is near enough at 200 px but 11 px too high. Without gravity he stays at that height
    // for all 60 frames.
    hero->setGravityRatio(0);
    hero->setPosition(doll->getPositionX() - 200,
                      doll->getPositionY() + 11);  // 10 px or more apart; the doll rests within 0.02 px
    step(60);
    EXPECT_EQ(doll->getState(), Enemy3Doll::STATE_IDLE);
}

TEST_F(KnifeDollTest, ThreeJumpsAndKnivesThenItSharpensAndCanBeBeatenOnlyThen) {
    const float hp = level()->getHero()->getHP();
    int thrown = 0;
    // The frame limit, 16 seconds at 60 frames a second, only keeps the loop from running for ever
    // if the doll never comes to sharpen.
    for (int frame = 0; frame < 60 * 16 && doll->getState() != Enemy3Doll::STATE_SHARPEN; ++frame) {
        // Put back each frame, so that the hero stays within the doll's reach and on its level
        // through all its jumps.
        heroBeside(-300);
        step();
        if (doll->getState() == Enemy3Doll::STATE_JUMP) {
            training->onStickHit(doll);  // not while it jumps
            EXPECT_FALSE(doll->isDefeated());
        }
        for (Enemy3DollKnife* knife : knives()) {
            // The hero stands to the left, so a knife still on its way has a negative x speed. The
            // hit turns its collision off and its speed round, so each knife is counted once.
            if (knife->isAllowCollision() && knife->getStuckTimer() <= 0 && knife->getV().x < 0) {
                ++thrown;
                training->onHeroHit(knife);
                EXPECT_FALSE(knife->isAllowCollision());
                EXPECT_GT(knife->getV().x, 0) << "bounced back";
                EXPECT_GT(knife->getV().y, 0) << "and up";
            }
        }
    }
    EXPECT_EQ(thrown, 3);
    ASSERT_EQ(doll->getState(), Enemy3Doll::STATE_SHARPEN);
    EXPECT_FLOAT_EQ(level()->getHero()->getHP(), hp) << "its knives never hurt";

    // The villager's talk must not change before the doll is beaten.
    EXPECT_EQ(npc("npc1")->getAlternateId(), NPC::NO_ALTERNATE);
    // The same hit that did nothing during a jump now counts, because the doll is sharpening.
    training->onStickHit(doll);
    EXPECT_TRUE(doll->isDefeated());
    EXPECT_EQ(doll->getState(), Enemy3Doll::STATE_ATTACKED);
    step(120);  // knocked away, lands, fades
    EXPECT_LT(doll->getOpacity(), 255);
    EXPECT_EQ(npc("npc1")->getAlternateId(), LevelEnemy3Tut::TALK_AFTER_TRAINING);

    // With the doll beaten, the villager's talk leads on to the next map by itself.
    talkTo("npc1");
    settle();
    EXPECT_EQ(map(), "level03.tmx");
    ASSERT_NE(levelAs<Level03>(), nullptr);
}

TEST_F(KnifeDollTest, AKnifeThatMissesFliesStraightSticksForASecondAndGoes) {
    auto* knife = new Enemy3DollKnife();
    // Starts to the left of the doll and flies left, away from it.
    knife->setPosition(doll->getPositionX() - 100, 300);
    level()->addEntity(knife);
    knife->setV(-500, 0);
    step(30);
    EXPECT_FLOAT_EQ(knife->getPositionY(), 300) << "no gravity";
    bool stuck = false;
    for (int frame = 0; frame < 240 && !stuck; ++frame) {
        step();
        // Stops at the first sign of sticking. An empty list ends the loop too, and the assertion
        // below then reports a knife that went without sticking. The list is asked rather than the
        // pointer, which may no longer be valid once the knife is gone.
        stuck = knives().empty() || knives().front()->getStuckTimer() > 0;
    }
    ASSERT_FALSE(knives().empty());
    EXPECT_EQ(knives().front()->getV().x, 0);
    // A little over the one second that the knife stays stuck, at 60 frames a second.
    step(70);
    EXPECT_TRUE(knives().empty());
}

// The stage map of the knife training's villager: the game's own level03.tmx.
class StageVillagerTest : public TrainingTest {
protected:
    Door* door(int id) const {
        for (Door* d : entities<Door>(EntityType::DOOR))
            if (d->getDoorId() == id) return d;
        return nullptr;
    }
    /// The villager's talk, read to its question; true when it asks one.
    bool asksAQuestion(const std::string& name) {
        NPC* talker = npc(name);
        if (!talker) return false;
        talker->talk();
        NPCDialog* dialog = overlay<NPCDialog>();
        if (!dialog) return false;
        for (int i = 0; i < 20 && !dialog->isDone() && !dialog->isAsking(); ++i) dialog->next();
        // Noted before the answer is given, because answering may end the question.
        const bool asking = dialog->isAsking();
        // Answers no, so that asking does not send the hero off to the training.
        if (asking) dialog->answer(false);
        step(2);
        return asking;
    }
};

TEST_F(StageVillagerTest, TheVillagersYesLeadsIntoTheTrainingAndBackTheVillagersAreGone) {
    open("level03.tmx");
    ASSERT_NE(levelAs<Level03>(), nullptr);
    ASSERT_NE(door(Level03::DOOR_TRAINING), nullptr);
    EXPECT_FALSE(doorOpen(Level03::DOOR_TRAINING));
    EXPECT_TRUE(shown("npc1"));
    EXPECT_TRUE(asksAQuestion("npc1"));
    // Time enough for a map change, which the no must not bring.
    settle();
    EXPECT_EQ(map(), "level03.tmx");
    talkTo("npc1", true);
    settle();
    ASSERT_EQ(map(), "enemy3_tut.tmx");

    // Comes back by the door the training names for its return, without having beaten the doll;
    // the villagers are gone all the same.
    level()->enterSubLevel("level03.tmx", LevelEnemy3Tut::RETURN_DOOR);
    settle();
    ASSERT_EQ(map(), "level03.tmx");
    EXPECT_FALSE(doorOpen(Level03::DOOR_TRAINING));
    EXPECT_FALSE(shown("npc1"));
    // Back at the door the training left from.
    ASSERT_NE(door(Level03::DOOR_TRAINING), nullptr);
    // Within 64 px of the door, so the hero is at that door and not at the map's usual start.
    EXPECT_NEAR(level()->getHero()->getPositionX(), door(Level03::DOOR_TRAINING)->getPositionX(), 64);
}

TEST_F(StageVillagerTest, TheVillagersQuestionIsAskedInEitherLanguage) {
    struct Row {
        int lang;
        const char* question;
        const char* yes;
    };
    for (const Row& row : {Row{0, "Shall we train?", "Yes"}, Row{1, "Kita berlatih?", "Ya"}}) {
        SCOPED_TRACE(row.lang);
        // The saved game and the text table each hold the language, so both are set, and before
        // the map is opened.
        GData::getInstance()->setLanguage(row.lang);
        Lang::getInstance()->setLang(row.lang);
        open("level03.tmx");
        ASSERT_NE(npc("npc1"), nullptr);
        std::string question, yes, no;
        ASSERT_TRUE(npc("npc1")->getQuestion(question, yes, no));
        EXPECT_EQ(question, row.question);
        EXPECT_EQ(yes, row.yes);
    }
    // Both objects outlive the loop, so the language is put back to the one the fixture starts
    // with.
    GData::getInstance()->setLanguage(0);
    Lang::getInstance()->setLang(0);
}

}  // namespace
