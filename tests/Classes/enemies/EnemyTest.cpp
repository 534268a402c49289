/*
 * Checks the life that enemies share, using a plain enemy, a hero and a world without a level:
 * sleeping, waking, being hit, sliding on ice and asking to be removed. Enemies start asleep, so
 * the tests that need a hit or a slide call activate first. Most steps are direct calls, including
 * update with a sixtieth of a second, so time moves only where a test moves it. What an enemy
 * would tell its level is read from the codes its callback records.
 */
#include "Classes/enemies/Enemy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/enemies/Enemy1.h"
#include "Classes/enemies/EnemySand.h"
#include "Classes/hero/Hero.h"
#include "Classes/objects/IceFloor.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/physics/WalkEntity.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

class EnemyTest : public ::testing::Test {
protected:
    // The order matters: the app must run before a scene can be shown, and the enemy must exist
    // before standHero reads its height. The hero starts 100 px to the enemy's right.
    void SetUp() override {
        auto owned = std::make_unique<RecordingApp>();
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        world = new PlatformerWorld();
        app->changeScene(world);
        spawn();
        hero = new Hero(world);
        world->addEntity(hero);
        standHero(600, 0);
    }

    /// A fresh sleeping enemy standing at (500, 101); messages cleared.
    void spawn() {
        // Only the pointer is replaced; an enemy spawned earlier stays in the world. Tests call
        // this once per row to start again with full HP, no immunity and an empty list of codes.
        enemy = new Enemy1(world);
        enemy->setPosition(500, 149);
        world->addEntity(enemy);
        enemy->setCallback([this](Entity*, int code) { messages.push_back(code); });
        messages.clear();
    }

    /// Hero's feet `dy` px above the enemy's, `x` its centre.
    void standHero(float x, float dy) { hero->setPosition(x, enemy->getPositionY() + dy); }

    int countOf(int code) const {
        int n = 0;
        for (int m : messages) n += m == code;
        return n;
    }

    engine::HeadlessDriver driver;
    PlatformerWorld* world = nullptr;
    Enemy* enemy = nullptr;
    Hero* hero = nullptr;
    std::vector<int> messages;
};

TEST_F(EnemyTest, SleepsUntouchableUntilActivated) {
    EXPECT_EQ(enemy->getType(), EntityType::ENEMY);
    EXPECT_FALSE(enemy->isActivated());
    EXPECT_FALSE(enemy->isAttackable());
    EXPECT_FALSE(enemy->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_FLOAT_EQ(enemy->getHP(), 3);
    // Without gravity a sleeping enemy keeps its place although this world has no floor. Waking it
    // turns gravity on.
    EXPECT_FLOAT_EQ(enemy->getGravityRatio(), 0);

    EXPECT_TRUE(enemy->activate());
    EXPECT_TRUE(enemy->isActivated());
    EXPECT_TRUE(enemy->isAttackable());
    EXPECT_FLOAT_EQ(enemy->getGravityRatio(), 1);
    EXPECT_TRUE(enemy->isAllowStaticCollision());
    EXPECT_EQ(countOf(Enemy::MSG_ACTIVATED), 1);

    enemy->deactivate();
    EXPECT_FALSE(enemy->isAttackable());
    EXPECT_EQ(countOf(Enemy::MSG_DEACTIVATED), 1);
}

TEST_F(EnemyTest, HitKnocksBackAwayFromTheAttackerAndReportsUnlessLavaOrSpike) {
    struct Row {
        int attackerType;
        int attacked;
    };
    // The blow, the push and the state are the same for the three attackers. Only the report to
    // the level is left out for lava and spikes.
    const Row rows[] = {{EntityType::HERO, 1}, {EntityType::LAVA, 0}, {EntityType::SPIKE, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attackerType);
        spawn();
        enemy->activate();
        // This attacker is never added to the world. It lives on the stack for one row, and no
        // frames are stepped meanwhile.
        Entity attacker;
        attacker.setType(row.attackerType);
        attacker.setPosition(400, 149);  // left of the enemy

        EXPECT_TRUE(enemy->attackedBy(&attacker, engine::Vec2(), 1, engine::Vec2()));
        EXPECT_FLOAT_EQ(enemy->getHP(), 2);
        // An empty push lets the enemy choose its own: the attacker at x 400 is left of the enemy
        // at 500, so it flies right and up while turning to face left.
        EXPECT_EQ(enemy->getV(), engine::Vec2(400, 300));
        EXPECT_FLOAT_EQ(enemy->getScaleX(), -1) << "faces the attacker";
        EXPECT_EQ(enemy->getState(), Enemy::STATE_ATTACKED);
        EXPECT_EQ(countOf(Enemy::MSG_ATTACKED), row.attacked);
        // Immune for half a second.
        EXPECT_FALSE(enemy->attackedBy(&attacker, engine::Vec2(), 1, engine::Vec2()));
        EXPECT_FLOAT_EQ(enemy->getHP(), 2);
    }
}

TEST_F(EnemyTest, AnExplicitPushWinsAndAKillingHitTurnsCollisionOff) {
    enemy->activate();
    // The hero is at x 600, to the right. The given push is used unchanged, and the enemy still
    // turns towards him. Damage 5 is more than its 3 HP, so the hit kills.
    EXPECT_TRUE(enemy->attackedBy(hero, engine::Vec2(-250, 100), 5, engine::Vec2()));
    EXPECT_EQ(enemy->getV(), engine::Vec2(-250, 100));
    EXPECT_FLOAT_EQ(enemy->getScaleX(), 1);
    EXPECT_TRUE(enemy->hasDied());
    EXPECT_FALSE(enemy->isAllowCollision());
    EXPECT_FALSE(enemy->isAttackable());
}

TEST_F(EnemyTest, StompPushesSidewaysAwayFromTheStomper) {
    enemy->activate();
    standHero(520, 100);  // right of the enemy
    EXPECT_TRUE(enemy->stompedBy(hero));
    // The stomper is 20 px to the right of the enemy's centre, so the push goes left. Unlike an
    // ordinary hit it has no upward part.
    EXPECT_EQ(enemy->getV(), engine::Vec2(-400, 0));
    EXPECT_FLOAT_EQ(enemy->getHP(), 2);
}

TEST_F(EnemyTest, SeeingTheHeroWakesOnlyInsideTheActivationArea) {
    struct Row {
        float dx;
        float dy;
        bool wakes;
    };
    // Sideways the limit of 400 px holds on both sides and is itself outside: -399 wakes, 400 does
    // not. Sight alone is not enough, since each call here says that the hero is seen.
    const Row rows[] = {
        {300, 0, true},      // in front, same floor
        {-399, 30, true},    // behind, a little higher
        {400, 0, false},     // on the limit: strict
        {200, 64, false},    // too high
        {200, -110, false},  // too low
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.dx << ", " << row.dy);
        spawn();
        standHero(enemy->getPositionX() + row.dx, row.dy);
        enemy->onSeeHero(hero, true);
        EXPECT_EQ(enemy->isActivated(), row.wakes);
        // The hero becomes the target only if the enemy wakes; otherwise the target stays null.
        EXPECT_EQ(enemy->getTargetHero(), row.wakes ? hero : nullptr);
        if (row.wakes) {
            EXPECT_FLOAT_EQ(enemy->getScaleX(), row.dx > 0 ? 1 : -1);
        }
    }
}

TEST_F(EnemyTest, PassModeWakesOnlyAfterTheHeroHasWalkedOver) {
    enemy->setPassMode(true);
    // Seeing him while he overlaps does not wake it but is remembered. The later updates compare
    // the positions, and the one after he has moved 120 px aside wakes it without another
    // onSeeHero.
    standHero(enemy->getPositionX(), 10);
    enemy->onSeeHero(hero, true);
    EXPECT_FALSE(enemy->isActivated());

    enemy->update(1.0f / 60);
    EXPECT_FALSE(enemy->isActivated()) << "still overlapping";
    standHero(enemy->getPositionX() + 120, 0);
    enemy->update(1.0f / 60);
    EXPECT_TRUE(enemy->isActivated());
}

TEST_F(EnemyTest, ASleepingEnemyAsksForHeroChecksOnlyWhenItWakesByItself) {
    enemy->update(1.0f / 60);
    enemy->update(1.0f / 60);
    // It asks once per update while asleep, so two updates give two codes. With self-activation
    // off it stays silent.
    EXPECT_EQ(countOf(Enemy::MSG_CHECK_HERO), 2);

    messages.clear();
    enemy->setSelfActivation(false);
    enemy->update(1.0f / 60);
    EXPECT_EQ(countOf(Enemy::MSG_CHECK_HERO), 0);
}

TEST_F(EnemyTest, DarknessAndFallingOut) {
    enemy->activate();
    enemy->setInDark();
    EXPECT_TRUE(enemy->isInDark());
    // Light time overrides the darkness at once, without an update in between.
    enemy->setDarkLightTime(3);
    EXPECT_FALSE(enemy->isInDark());

    // Far below the world's bottom, one update is enough for it to ask for its removal.
    enemy->setPositionY(-200);
    enemy->update(1.0f / 60);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1);
}

TEST_F(EnemyTest, ALandingEnemySlidesOnIceAtFourHundredUntilItSlowsDown) {
    // The ice is not added to the world, so the test calls its addEntity and update itself.
    IceFloor ice(400, 16);
    // Positions are centres: 8 px, half the ice's height of 16, below the enemy's bottom puts the
    // ice's top right at its feet.
    ice.setPosition(enemy->getPositionX(), enemy->getBottom() - 8);
    // Asleep it does not slide.
    enemy->setSlip();
    EXPECT_FLOAT_EQ(enemy->getFriction(), Enemy::NORMAL_FRICTION);
    ASSERT_TRUE(enemy->activate());

    struct Row {
        const char* what;
        float lastVX;
        float facing;
        float push;
    };
    // The last horizontal speed decides the direction of the slide, even against the facing, as
    // the first two rows show. Only at 0 does the facing decide, so -1 gives a push to the left.
    const Row rows[] = {
        {"landing while moving right", 150, -1, IceFloor::LANDING_PUSH},
        {"landing while moving left", -150, 1, -IceFloor::LANDING_PUSH},
        {"landing straight down: along its facing", 0, -1, -IceFloor::LANDING_PUSH},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        enemy->setScaleX(row.facing);
        enemy->setV(row.lastVX, 0);
        // Stores the speed as the last velocity before the current one is zeroed, as if the
        // landing had just stopped it. The slide's direction can then come only from the stored
        // value.
        enemy->_setLastV();
        enemy->setV(0, 0);
        enemy->_setOnGround(true);
        enemy->changeState(WalkEntity::STATE_LANDING, true);
        ASSERT_EQ(enemy->getState(), WalkEntity::STATE_LANDING);
        // Entering the ice while landing starts the slide: the ice holds the enemy, pushes it and
        // takes its friction away, so it keeps its speed.
        ice.addEntity(enemy);
        ASSERT_TRUE(ice.isHolding(enemy));
        EXPECT_FLOAT_EQ(enemy->getV().x, row.push);
        EXPECT_FLOAT_EQ(enemy->getFriction(), 0);
        // Slow again: off the ice's hold, stopped, with its grip back.
        enemy->setVX(10);
        ice.update(1.0f / 60);
        EXPECT_FALSE(ice.isHolding(enemy));
        EXPECT_FLOAT_EQ(enemy->getV().x, 0);
        // Back to idle, so the next row enters the landing state anew.
        enemy->changeState(WalkEntity::STATE_IDLE, true);
    }
    // Walking onto the ice at an ordinary pace is no slide.
    enemy->setV(100, 0);
    ice.addEntity(enemy);
    EXPECT_FALSE(ice.isHolding(enemy));
}

TEST_F(EnemyTest, TheSandBodyIsAPlainEnemyOfItsOwnSize) {
    // The body leaves burning to whoever builds on it.
    struct SandBody : EnemySand {
        void burn(bool) override {}
    };
    auto* sand = new SandBody();
    sand->setPosition(300, 200);
    world->addEntity(sand);
    EXPECT_EQ(sand->getType(), EntityType::ENEMY);
    EXPECT_EQ(sand->getShapeType(), Entity::SHAPE_RECT);
    // Measured from edge to edge, so it checks the shape actually used and not only the constants.
    EXPECT_FLOAT_EQ(sand->getRight() - sand->getLeft(), EnemySand::WIDTH);
    EXPECT_FLOAT_EQ(sand->getTop() - sand->getBottom(), EnemySand::HEIGHT);
    // The base's life: asleep untouchable, awake it takes a hit.
    EXPECT_FALSE(sand->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    ASSERT_TRUE(sand->activate());
    // The HP is read first, so the check needs only the loss of 1 and not the body's starting
    // value.
    const float hp = sand->getHP();
    EXPECT_TRUE(sand->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_FLOAT_EQ(sand->getHP(), hp - 1);
}

}  // namespace
