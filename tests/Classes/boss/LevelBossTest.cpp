// The boss level base on the third boss map (it has a rules sign, a floor
// switch with its gate and a boss checkpoint): the rules board, the battle
// music, the shrouded ghost boss's bombs and landing quakes, floor switches,
// parachute waves and the checkpoint retry.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Classes/boss/LevelBoss.h"
#include "Classes/boss/TTBoss.h"
#include "Classes/enemies/Enemy1Boss.h"
#include "Classes/enemies/Enemy3.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Gate.h"
#include "Classes/objects/GateSwitch.h"
#include "Classes/objects/Parachute.h"
#include "engine/label/Label.h"
#include "tests/Classes/boss/BossFixture.h"

namespace {

using LevelBossTest = BossFixture<LevelBoss>;
// Each test here builds its level from this map, so what they look up in it must stay there: the
// rules sign, the floor switch and gate with id 5, the boss checkpoint.
constexpr const char* MAP = "boss_stage3.tmx";

// Gives null when the board is missing, has no child of that name, or the child is not a label,
// since dynamic_cast passes a null pointer through.
engine::Label* boardLabel(engine::Node* board, const std::string& name) {
    return board ? dynamic_cast<engine::Label*>(board->getChildByName(name)) : nullptr;
}

// Keeps the order of the entity list. The throw test depends on this when it takes the last
// element as the bomb just thrown.
std::vector<HeroBomb*> bombs(Level* level) {
    std::vector<HeroBomb*> out;
    for (Entity* e : level->getEntityList())
        if (auto* bomb = dynamic_cast<HeroBomb*>(e)) out.push_back(bomb);
    return out;
}

std::vector<Parachute*> parachutes(Level* level) {
    std::vector<Parachute*> out;
    for (Entity* e : level->getEntityList())
        if (auto* p = dynamic_cast<Parachute*>(e)) out.push_back(p);
    return out;
}

}  // namespace

TEST_F(LevelBossTest, TheRulesBoardPausesTheLevelShowsTheSignsTextAndAClickClosesIt) {
    open(MAP);
    ASSERT_NE(level->getTTSign(), nullptr);
    // Without this check an empty sign would match an empty rules label further down, and that
    // comparison would prove nothing.
    EXPECT_FALSE(level->getTTSign()->getContent().empty());
    level->readNewspaper(level->getTTSign());
    ASSERT_TRUE(level->isTTBossShown());
    EXPECT_EQ(level->getPhase(), LevelPhase::PAUSED);
    engine::Node* board = level->getTTBoard();
    ASSERT_NE(boardLabel(board, "title1"), nullptr);
    EXPECT_EQ(boardLabel(board, "title1")->getString(), "The Rules of");
    EXPECT_EQ(boardLabel(board, "title2")->getString(), "Boss Level");
    ASSERT_NE(boardLabel(board, "rules"), nullptr);
    EXPECT_EQ(boardLabel(board, "rules")->getString(), level->getTTSign()->getContent());
    EXPECT_EQ(board->getContentSize().width, LevelBoss::BOARD_WIDTH);

    board->retain();  // to look at it after the overlay let it go
    driver.tap(engine::Vec2(480, 270));
    run(0.1f);
    EXPECT_FALSE(level->isTTBossShown());
    EXPECT_EQ(level->getPhase(), LevelPhase::PLAYING);
    EXPECT_EQ(board->getParent(), nullptr) << "the board leaves the overlay";
    // Gives back the reference taken by the retain above. Until here the board could be asked for
    // its parent even though the overlay had dropped it.
    board->release();
}

TEST_F(LevelBossTest, TheRulesBoardSpeaksIndonesianInLanguageOne) {
    open(MAP);
    // The language is set before the board is shown, because the titles are expected in the
    // language in force at that moment. Lang is a singleton, so the test sets it back to 0 at the
    // end for the tests that expect English titles.
    Lang::getInstance()->setLang(1);
    level->showTTBoss();
    EXPECT_EQ(boardLabel(level->getTTBoard(), "title1")->getString(), "Tata Tertib");
    EXPECT_EQ(boardLabel(level->getTTBoard(), "title2")->getString(), "Level Boss");
    Lang::getInstance()->setLang(0);
}

TEST_F(LevelBossTest, BattleMusicTakesOverUntilItEndsOrTheHeroDies) {
    open(MAP);
    EXPECT_EQ(level->getMapMusic(), "level01.ogg");
    level->playMusicBattle();
    // This checks the level's own record of the track. The next line asks MediaMap whether that
    // track is really playing, which the record alone would not show.
    EXPECT_EQ(level->currentMusic, LevelBoss::BATTLE_MUSIC);
    EXPECT_NE(MediaMap::getInstance()->getPlayingMusic(LevelBoss::BATTLE_MUSIC), nullptr);
    level->stopMusicBattle();
    EXPECT_EQ(level->currentMusic, "level01.ogg");

    // A death before any battle still asks for the map's music.
    events.clear();
    level->onHeroDie();
    EXPECT_TRUE(saw("battle music off"));
    EXPECT_EQ(level->currentMusic, "level01.ogg");
}

TEST_F(LevelBossTest, ThePortableCheckpointCannotBeUsedOnABossMap) {
    open(MAP);
    // The ban is tested through the level's list of disabled items, which must hold CP_PORT as
    // soon as the map is open.
    EXPECT_NE(std::find(level->disabledItems.begin(), level->disabledItems.end(), PickableItem::CP_PORT),
              level->disabledItems.end());
}

TEST_F(LevelBossTest, TheGhostBossThrowsBombsAtSpeedsByItsAggressivity) {
    struct Row {
        int code;
        int agr;
        bool faceRight;
        float vx;
        float vy;
    };
    // Low throws fly flat, at 600, 800 and 1000 for aggressivity 0, 1 and 3. High throws add an
    // upward 300 and go at 800, then at 1200 for both 2 and 3. The sign of vx follows the facing,
    // so aggressivity 1 facing left gives -800.
    const Row rows[] = {
        {LevelBoss::MSG_MURVEL_BOSS_THROW_LOW, 0, true, 600, 0},
        {LevelBoss::MSG_MURVEL_BOSS_THROW_LOW, 1, false, -800, 0},
        {LevelBoss::MSG_MURVEL_BOSS_THROW_LOW, 3, true, 1000, 0},
        {LevelBoss::MSG_MURVEL_BOSS_THROW_HIGH, 0, false, -800, 300},
        {LevelBoss::MSG_MURVEL_BOSS_THROW_HIGH, 2, true, 1200, 300},
        {LevelBoss::MSG_MURVEL_BOSS_THROW_HIGH, 3, true, 1200, 300},
    };
    open(MAP);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.code) + " agr " + std::to_string(row.agr));
        // Each row gets a new boss, so neither aggressivity nor facing carries over from the row
        // before.
        auto* boss = new Enemy1Boss(level);
        boss->setPosition(2000, 300);
        level->addEntity(boss);
        boss->setAggressivity(row.agr);
        boss->setScaleX(row.faceRight ? 1 : -1);
        const size_t before = bombs(level).size();
        level->enemyListener(boss, row.code);
        std::vector<HeroBomb*> after = bombs(level);
        ASSERT_EQ(after.size(), before + 1);
        HeroBomb* bomb = after.back();
        EXPECT_FLOAT_EQ(bomb->getV().x, row.vx);
        EXPECT_FLOAT_EQ(bomb->getV().y, row.vy);
        EXPECT_TRUE(bomb->isEnemySide());
        // The expected x is the middle of the bomb: half its size plus BOMB_GAP beyond the boss's
        // edge on the side it faces. That leaves exactly the gap between the two bodies.
        const float edge = row.faceRight ? boss->getRight() + HeroBomb::SIZE / 2 + LevelBoss::BOMB_GAP
                                         : boss->getLeft() - HeroBomb::SIZE / 2 - LevelBoss::BOMB_GAP;
        EXPECT_NEAR(bomb->getPositionX(), edge, 0.5f);
        // Bomb and boss are both removed and a frame is run before the next row takes its count of
        // bombs.
        level->removeEntity(bomb, true);
        level->removeEntity(boss, true);
        run(FRAME);
    }
}

TEST_F(LevelBossTest, OnlyTheGhostBossThrowsAndShakesTheGround) {
    open(MAP);
    // This enemy is of kind MURVEL, not MURVEL_BOSS, and is sent all three messages. The listener
    // must look at the sender's kind and not only at the code.
    auto* other = new BossKindEnemy(Enemy::MURVEL);
    other->setPosition(2000, 300);
    level->addEntity(other);
    const size_t before = bombs(level).size();
    for (int code : {LevelBoss::MSG_MURVEL_BOSS_THROW_LOW, LevelBoss::MSG_MURVEL_BOSS_THROW_HIGH,
                     LevelBoss::MSG_MURVEL_BOSS_LANDING})
        level->enemyListener(other, code);
    EXPECT_EQ(bombs(level).size(), before);
    // A real landing sets the clock to 0, so a non-zero value shows that this enemy's landing was
    // ignored. It has to be checked before the boss below lands, as the clock would be 0 from then
    // on.
    EXPECT_NE(level->quakeClock, 0);

    auto* boss = new Enemy1Boss(level);
    boss->setPosition(2400, 300);
    level->addEntity(boss);
    level->enemyListener(boss, LevelBoss::MSG_MURVEL_BOSS_LANDING);
    EXPECT_EQ(level->quakeClock, 0) << "the landing opens the quake's hit window";
    EXPECT_EQ(bombs(level).size(), before);
}

TEST_F(LevelBossTest, AFloorSwitchOpensItsGatesOnce) {
    open(MAP);
    GateSwitch* button = nullptr;
    for (Entity* e : level->getEntityList())
        if (e->getType() == EntityType::GATE_SWITCH) button = static_cast<GateSwitch*>(e);
    ASSERT_NE(button, nullptr);
    // Ties the switch found in the list to the gate 5 named in the log lines and looked up at the
    // end.
    EXPECT_EQ(button->getID(), 5);
    putHero(button->getPositionX());
    run(0.3f);
    EXPECT_TRUE(button->isPushed());
    EXPECT_EQ(count("gate 5 opens"), 1);
    // Stepping 100 px aside and back makes a second contact. The log is not cleared in between, so
    // a count that is still 1 means the second contact opened nothing.
    putHero(button->getPositionX() - 100);
    run(0.2f);
    putHero(button->getPositionX());
    run(0.3f);
    EXPECT_EQ(count("gate 5 opens"), 1) << "a pressed switch takes no more contacts";
    auto gate = std::find_if(level->gates.begin(), level->gates.end(), [](Gate* g) { return g->getID() == 5; });
    ASSERT_NE(gate, level->gates.end());
    EXPECT_TRUE((*gate)->isOpened());
    // A height below the full one shows only that the gate has started to sink, not that it has
    // finished.
    EXPECT_LT((*gate)->getCurrentHeight(), (*gate)->getH()) << "the gate sinks";
}

TEST_F(LevelBossTest, AWaveKeepsItsParachutesApartAndSpreadsThemEvenlyWhenTheRangeIsTooNarrow) {
    open(MAP);
    struct Row {
        float minX;
        float maxX;
        int loads;
        bool even;
    };
    // The last two ranges are too narrow for their loads and must fall back to even spacing. For
    // 3000 to 3300 with 4 loads the step is 300 / 4 = 75, which puts the parachutes at 3037.5,
    // 3112.5, 3187.5 and 3262.5.
    const Row rows[] = {{3000, 4600, 4, false}, {3000, 3600, 3, false}, {3000, 3300, 4, true}, {5000, 5001, 3, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.minX) + ".." + std::to_string(row.maxX));
        std::vector<LevelBoss::DropItemData> items(row.loads, LevelBoss::DropItemData{PickableItem::FOOD, 0, 0, ""});
        std::vector<Parachute*> wave = level->dropEnemies(items, 1, row.minX, row.maxX, 600, 700);
        ASSERT_EQ(static_cast<int>(wave.size()), row.loads);
        const float step = (row.maxX - row.minX) / static_cast<float>(row.loads);
        for (size_t i = 0; i < wave.size(); ++i) {
            EXPECT_GE(wave[i]->getPositionX(), row.minX);
            // The upper end is exclusive. Even the range one pixel wide keeps to this: with a step
            // of 1/3 the third parachute hangs at about 5000.83, below 5001.
            EXPECT_LT(wave[i]->getPositionX(), row.maxX);
            EXPECT_GE(wave[i]->getPositionY(), 600);
            EXPECT_LT(wave[i]->getPositionY(), 700);
            if (row.even) {
                // Each parachute hangs in the middle of its own equal slot, which is where the
                // added half step comes from.
                EXPECT_FLOAT_EQ(wave[i]->getPositionX(), row.minX + step * (static_cast<float>(i) + 0.5f));
            }
            // Compares each pair once, j staying below i. Even rows skip the loop, as the minimum
            // spacing is given up there.
            for (size_t j = 0; j < i && !row.even; ++j)
                EXPECT_GE(std::fabs(wave[i]->getPositionX() - wave[j]->getPositionX()), LevelBoss::PARACHUTE_SPACING);
        }
        for (Parachute* p : wave) level->removeEntity(p, true);
        run(FRAME);
    }
    std::vector<LevelBoss::DropItemData> none;
    // An empty list of loads is valid input and gives an empty wave.
    EXPECT_TRUE(level->dropEnemies(none, 1, 3000, 4000, 600, 700).empty());
}

TEST_F(LevelBossTest, LandedParachutesLeaveTheirLoads) {
    open(MAP);
    // The map may hold enemies and items of its own, so the checks after the landing compare
    // growth and not totals.
    const int enemiesBefore = countOfKind(EntityType::ENEMY);
    const int itemsBefore = countOfKind(EntityType::PICKABLE);
    std::vector<LevelBoss::DropItemData> items = {
        {PickableItem::FOOD, Enemy::KUNTI, 2, ""},  // an enemy and an item: only the enemy comes
        {PickableItem::FOOD, 0, 0, ""},
        {0, 99, 1, ""},  // no such kind: nothing
    };
    putHero(2600);
    // Each load gets a parachute, even the one with the unknown kind, so the wave has three
    // although only two of them leave something behind.
    std::vector<Parachute*> wave = level->dropEnemies(items, 4, 2400, 3400, 420, 460);
    ASSERT_EQ(wave.size(), 3u);
    run(4);
    EXPECT_TRUE(parachutes(level).empty()) << "every parachute landed";
    EXPECT_EQ(countOfKind(EntityType::ENEMY), enemiesBefore + 1);
    EXPECT_EQ(countOfKind(EntityType::PICKABLE), itemsBefore + 1);
    Enemy3* kunti = nullptr;
    for (Entity* e : level->getEntityList())
        if (auto* k = dynamic_cast<Enemy3*>(e)) kunti = k;
    ASSERT_NE(kunti, nullptr);
    // The enemy must come out of the landing already active, with the aggressivity of 2 from its
    // load.
    EXPECT_TRUE(kunti->isActivated());
    EXPECT_EQ(kunti->getAggressivity(), 2);
    // The x range given for the wave also becomes the range in which this enemy may teleport, here
    // 2400 to 3400.
    EXPECT_FLOAT_EQ(kunti->getTeleportMinX(), 2400);
    EXPECT_FLOAT_EQ(kunti->getTeleportMaxX(), 3400);
}

TEST_F(LevelBossTest, ARetryFromABossCheckpointPlacesTheLivingHeroThere) {
    open(MAP);
    CheckPoint* cp = nullptr;
    for (Entity* e : level->getEntityList())
        if (e->getType() == EntityType::CHECKPOINT) cp = static_cast<CheckPoint*>(e);
    ASSERT_NE(cp, nullptr);
    ASSERT_EQ(cp->getCPType(), CheckPoint::KIND_BOSS);
    // The hero is still alive at this point, so the retry only has to move him. The case of a dead
    // hero is tested separately below.
    level->retryFromCP(cp);
    EXPECT_FLOAT_EQ(hero()->getPositionX(), cp->getPositionX());
    // The bottoms are compared, not the middles, so that he stands level with the checkpoint
    // whatever their heights.
    EXPECT_FLOAT_EQ(hero()->getBottom(), cp->getBottom());
    EXPECT_TRUE(cp->isActivated());
    EXPECT_FALSE(hero()->isDied());
}

TEST_F(LevelBossTest, ARetryThatFindsTheHeroDeadRevivesHimWhateverTheCheckpoint) {
    for (int kind : {CheckPoint::KIND_NORMAL, CheckPoint::KIND_BOSS}) {
        SCOPED_TRACE(kind);
        open(MAP);
        auto* cp = new CheckPoint(kind);
        // The position is the checkpoint's middle, so adding half its height puts its bottom at y
        // = 192.
        cp->setPosition(1200, 192 + CheckPoint::HEIGHT / 2);
        level->addEntity(cp);
        hero()->instantDie();
        // The death is given half a second to take effect, and the ASSERT below makes sure the
        // retry really meets a dead hero.
        run(0.5f);
        ASSERT_TRUE(hero()->isDied());
        level->retryFromCP(cp);
        EXPECT_FALSE(hero()->isDied()) << "the base revival ran";
        EXPECT_FLOAT_EQ(hero()->getPositionX(), 1200);
        EXPECT_EQ(level->getPhase(), LevelPhase::PLAYING);
    }
}

TEST_F(LevelBossTest, TheGhostBossObjectPlacesTheBossWithItsMapProperties) {
    open(MAP);
    // These values stand in for the properties an object carries in the map. The id of 500 is how
    // the test finds the boss again after it is created.
    engine::ValueMap values{{"agr", engine::Value(2)}, {"hp", engine::Value(7)}, {"id", engine::Value(500)}};
    // The given point is the middle of the object's box, so with a height of 128 its bottom lies
    // at 256 - 64 = 192, the value checked at the end within 2 px.
    level->createOtherObject("enemy1_boss", engine::Vec2(2200, 256), engine::Size(64, 128), values);
    Enemy* boss = enemy(500);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getEnemyType(), Enemy::MURVEL_BOSS);
    EXPECT_EQ(boss->getAggressivity(), 2);
    EXPECT_FLOAT_EQ(boss->getFullHP(), 7);
    EXPECT_NEAR(boss->getBottom(), 192, 2) << "it stands on the object's bottom";
}
