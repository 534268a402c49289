// Every one-shot story step runs once, even when its trigger reports twice
// in the same frame: each row fires its trigger twice with no frame between
// and counts what the step gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/story/Enemy3Doll.h"
#include "Classes/story/GunHouse.h"
#include "Classes/story/House2.h"
#include "Classes/story/House3.h"
#include "Classes/story/LevelEnemy3Tut.h"
#include "Classes/story/LevelHouse2Bunker.h"
#include "Classes/story/LevelHouse2BunkerBunker.h"
#include "Classes/story/LevelTCMainBunker.h"
#include "Classes/story/TutorialGun.h"
#include "Classes/story/TutorialGunCompleted.h"
#include "Classes/ui/Dialog.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/Equipment.h"
#include "tests/Classes/story/StoryFixture.h"

namespace {

// Checks story steps against double triggers with a table of rows. For each row the test prepares
// stored or static state, opens the map, fires the trigger twice with no step between, lets the
// game run on and then counts the results. The fixture's helpers do the counting from three
// places: screens on the overlay, names in the analytics list and records in the saved equipment
// text. The second trigger meets whatever the first left behind, so several triggers test for an
// object before using it.
class OneShotStepsTest : public StoryFixture {
public:
    // The rows' steps reach the fixture through these.
    using StoryFixture::level;
    using StoryFixture::levelAs;
    using StoryFixture::npc;
    using StoryFixture::overlay;
    using StoryFixture::paper;

    template <class T>
    int countOnOverlay() const {
        int n = 0;
        // Looks at direct children only, and the cast also counts classes derived from T.
        for (engine::Node* child : level()->getOverlayLayer()->getChildren())
            if (dynamic_cast<T*>(child)) ++n;
        return n;
    }
    int tracked(const std::string& name) const {
        return static_cast<int>(std::count(analytics.begin(), analytics.end(), name));
    }
    static int savedRecords(int kind) {
        // The bar put in front lets the first record match like the later ones, and the comma ends
        // the number. For kind 3, the text "3,1|13,1" becomes "|3,1|13,1" and "|3," is found once;
        // without the bar, the "3," inside "13," would count too.
        const std::string text = "|" + GData::getInstance()->getEquipments();
        const std::string key = "|" + std::to_string(kind) + ",";
        int n = 0;
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) ++n;
        return n;
    }
};

struct Row {
    const char* name;
    const char* map;
    // Runs before the map is opened and gets no fixture, so it can set only global state such as
    // GData or a static step.
    std::function<void()> prepare;
    std::function<void(OneShotStepsTest&)> trigger;
    std::function<void(OneShotStepsTest&)> check;
};

TEST_F(OneShotStepsTest, AStepReportedTwiceInOneFrameRunsOnce) {
    const Row rows[] = {
        {"the racket repair", "house2.tmx", [] {},
         [](OneShotStepsTest& t) { t.levelAs<House2>()->onAdditionalItemUsed(PickableItem::WIRE); },
         [](OneShotStepsTest& t) {
             EXPECT_EQ(t.countOnOverlay<DialogBox>(), 1);
             EXPECT_EQ(t.tracked("got_weapon_racket"), 1);
         }},
        {"the spear", "house3.tmx", [] { GData::getInstance()->setPhase(6); },
         [](OneShotStepsTest& t) { t.level()->onAfterTalking(t.npc("npc1")); },
         [](OneShotStepsTest& t) {
             EXPECT_EQ(t.countOnOverlay<DialogBox>(), 1);
             EXPECT_EQ(t.tracked("got_weapon_spear"), 1);
         }},
        {"the water gun", "gun_house.tmx", [] {}, [](OneShotStepsTest& t) { t.level()->onAfterTalking(t.npc("npc1")); },
         [](OneShotStepsTest& t) { EXPECT_EQ(t.countOnOverlay<Dialog>(), 1); }},
        {"the south house's gifts", "south_house.tmx", [] { GData::getInstance()->setPhase(1); },
         [](OneShotStepsTest& t) { t.level()->onAfterTalking(t.npc("npc1")); },
         [](OneShotStepsTest&) {
             EXPECT_EQ(savedRecords(Equipment::TYPE_LANTERN), 1);
             EXPECT_EQ(savedRecords(Equipment::TYPE_POWER_BANK), 1);
         }},
        {"the bunker's crack", "house2-bunker.tmx", [] {},
         [](OneShotStepsTest& t) {
             auto* bunker = t.levelAs<LevelHouse2Bunker>();
             // Asked for again on each call: if the first blast has already removed the zone, the
             // second call does nothing and the count must still be 1.
             if (Entity* crack = bunker->getCrackZone()) {
                 // Each call brings its own bomb, placed on the crack and added to the level
                 // before the collision is reported.
                 auto* bomb = new HeroBomb();
                 bomb->setPosition(crack->getPosition());
                 t.level()->addEntity(bomb);
                 t.level()->onCollided(crack, bomb);
             }
         },
         [](OneShotStepsTest& t) { EXPECT_EQ(t.tracked("secret_bunker_open"), 1); }},
        {"the key", "house2-bunker-bunker.tmx", [] {},
         [](OneShotStepsTest& t) {
             // A key already taken may be gone by the second call, which then passes without a
             // hit.
             if (Entity* key = t.levelAs<LevelHouse2BunkerBunker>()->getKey()) t.level()->onHeroHit(key);
         },
         [](OneShotStepsTest&) { EXPECT_EQ(savedRecords(Equipment::TYPE_KEY), 1); }},
        {"the diary's pipe", "tc_main-bunker.tmx", [] {},
         [](OneShotStepsTest& t) {
             auto* prison = t.levelAs<LevelTCMainBunker>();
             if (!prison->getDiary()) prison->showBook();
             if (Book* diary = prison->getDiary()) {
                 // The finish code is sent twice to the same book within one trigger, since the
                 // next trigger may find the diary gone and open it again. The check still expects
                 // one dialog and one report.
                 diary->call(Book::CODE_FINISHED, 0);
                 diary->call(Book::CODE_FINISHED, 0);
             }
         },
         [](OneShotStepsTest& t) {
             EXPECT_EQ(t.countOnOverlay<DialogBox>(), 1);
             EXPECT_EQ(t.tracked("got_weapon_metal_pipe"), 1);
         }},
        {"the gun training's end", "tutorial_gun.tmx", [] {},
         [](OneShotStepsTest& t) { t.levelAs<TutorialGun>()->tutCompleted(); },
         [](OneShotStepsTest& t) { EXPECT_EQ(t.countOnOverlay<TutorialGunCompleted>(), 1); }},
        {"the toilet thought", "tc_office_lib.tmx", [] { LevelVillage::step = 2; },
         [](OneShotStepsTest& t) {
             // The paper is read only when no thinking screen is up, so a second call does not
             // stack another one over a screen still there.
             if (!t.overlay<ThinkerScreen>()) t.level()->onAfterRead(t.paper("news2"));
             t.level()->hideThinkScreen(1);
         },
         [](OneShotStepsTest& t) {
             EXPECT_EQ(LevelVillage::step, 3);
             EXPECT_EQ(t.countOnOverlay<ThinkerScreen>(), 0);
             EXPECT_EQ(t.level()->getPhase(), LevelPhase::PLAYING);
         }},
        {"the beaten doll", "enemy3_tut.tmx", [] {},
         [](OneShotStepsTest& t) {
             Enemy3Doll* doll = t.levelAs<LevelEnemy3Tut>()->getDoll();
             // The state is forced only while the doll is unbeaten. Forcing it on the second call
             // too would overwrite the state left by the first hit, which the check reads.
             if (!doll->isDefeated()) doll->setState(Enemy3Doll::STATE_SHARPEN);
             t.level()->onStickHit(doll);
         },
         [](OneShotStepsTest& t) {
             Enemy3Doll* doll = t.levelAs<LevelEnemy3Tut>()->getDoll();
             EXPECT_TRUE(doll->isDefeated());
             EXPECT_EQ(doll->getState(), Enemy3Doll::STATE_ATTACKED);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare();
        open(row.map);
        // Stops the whole test, not just this row, when the wrong map is open, because the
        // triggers cast the level and use it without a check.
        ASSERT_EQ(map(), row.map);
        row.trigger(*this);
        row.trigger(*this);
        // Gives delayed effects time to appear, so a duplicate that needs some frames is counted
        // as well.
        step(8);
        row.check(*this);
        game->clearLevels();
    }
}

}  // namespace
