#include "Classes/hero/Hero.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/hero/HeroMessage.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/InterLevel.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"

namespace {

using namespace HeroMessage;

class HeroTest : public ::testing::Test {
protected:
    HeroTest() : hero(nullptr) {
        hero.setPosition(engine::Vec2(100, 100));
        hero.setCallback([this](Entity*, int code) { messages.push_back(code); });
    }

    int count(int code) const {
        int n = 0;
        for (int m : messages) n += m == code ? 1 : 0;
        return n;
    }

    // The driver outlives the hero: its teardown drains the autorelease
    // pool that holds the hero's skeleton nodes.
    engine::HeadlessDriver driver;
    Hero hero;
    std::vector<int> messages;
};

TEST_F(HeroTest, HitsHurtPushAndLeaveAGapBeforeTheNext) {
    EXPECT_EQ(hero.getType(), EntityType::HERO);
    EXPECT_FLOAT_EQ(hero.getHPValue(), 1);
    Entity attacker;
    attacker.setPosition(engine::Vec2(150, 100));

    ASSERT_TRUE(hero.attackedBy(&attacker, engine::Vec2(), 1, false));
    EXPECT_FLOAT_EQ(hero.getHPValue(), 0.8f);
    // Default push: away from the attacker and up.
    EXPECT_FLOAT_EQ(hero.getV().x, -Hero::PUSH_X);
    EXPECT_FLOAT_EQ(hero.getV().y, Hero::PUSH_Y);
    EXPECT_EQ(count(HERO_MSG_HIT), 1);
    EXPECT_FALSE(hero.isAttackable());
    EXPECT_FALSE(hero.attackedBy(&attacker, engine::Vec2(10, 0), 1, false));

    // Lava hits through the gap; a given push is used as it is.
    Entity lava;
    lava.setType(EntityType::LAVA);
    EXPECT_TRUE(hero.attackedBy(&lava, engine::Vec2(0, 900), 1, false));
    EXPECT_FLOAT_EQ(hero.getV().y, 900);

    hero.update(Hero::HIT_GAP);
    EXPECT_TRUE(hero.isAttackable());
    // Shield 1 lets a third of the hit through (hundredths truncated) and wards.
    hero.setUseShield(true, 1);
    EXPECT_TRUE(hero.attackedBy(&attacker, engine::Vec2(), 1, true));
    EXPECT_EQ(count(HERO_MSG_SHIELD_BLOCK), 1);
    EXPECT_EQ(hero.getHP100(), 300 - 33);
    EXPECT_FLOAT_EQ(hero.getV().x, -Hero::WARD_SPEED);
    EXPECT_FALSE(hero.isAttackable());
    hero.update(Hero::HIT_GAP);

    int lives = hero.getLives();
    EXPECT_TRUE(hero.attackedBy(&attacker, engine::Vec2(), 10, false));
    EXPECT_TRUE(hero.isDied());
    EXPECT_FLOAT_EQ(hero.getHPValue(), 0);
    EXPECT_EQ(hero.getLives(), lives - 1);
    EXPECT_EQ(count(HERO_MSG_DIED), 1);
    EXPECT_FALSE(hero.attackedBy(&lava, engine::Vec2(), 1, false));
    EXPECT_EQ(count(HERO_MSG_DIED), 1);
}

TEST_F(HeroTest, CountsNeverGoBelowZeroAndWeaponsReport) {
    hero.addBomb(2);
    hero.addBomb(-5);
    EXPECT_EQ(hero.getBombCount(), 0);
    EXPECT_FALSE(hero.throwBomb());
    hero.addBomb(1);
    EXPECT_TRUE(hero.throwBomb());
    EXPECT_EQ(hero.getBombCount(), 0);

    hero.cekReload();
    EXPECT_EQ(count(HERO_MSG_RELOAD_CHECK), 0);
    hero.setWeapon(Weapon::WATER_GUN);
    EXPECT_EQ(count(HERO_MSG_WEAPON_SET), 1);
    hero.cekReload();
    EXPECT_EQ(count(HERO_MSG_RELOAD_CHECK), 1);
    EXPECT_TRUE(hero.attack());
    EXPECT_EQ(count(HERO_MSG_ATTACK), 1);
}

TEST_F(HeroTest, TimedStatesEndWithTheirMessages) {
    hero.setVanish(1);
    hero.setGlue(0.5f);
    hero.setFrozen();
    EXPECT_FALSE(hero.isAttackable());
    EXPECT_TRUE(hero.isGlued());
    hero.update(0.6f);
    EXPECT_EQ(count(HERO_MSG_GLUE_END), 1);
    EXPECT_EQ(count(HERO_MSG_VANISH_END), 0);
    hero.update(0.6f);
    EXPECT_EQ(count(HERO_MSG_VANISH_END), 1);
    EXPECT_TRUE(hero.isFrozen());
    hero.update(2);
    EXPECT_EQ(count(HERO_MSG_FROZEN_END), 1);
    EXPECT_TRUE(hero.isAttackable());
}

TEST_F(HeroTest, WaterPutsOutAYoungFireOnlyWhenDeepEnough) {
    Entity water;
    water.setRect(200, 100);
    water.setPosition(engine::Vec2(100, 0));  // top at 50
    ASSERT_TRUE(hero.setOnFire(true, 2));
    hero.setPosition(engine::Vec2(100, 90));  // bottom 42: only 8 px under the top
    hero.hitWater(&water);
    EXPECT_TRUE(hero.isOnFire());
    hero.setPosition(engine::Vec2(100, 80));
    hero.hitWater(&water);
    EXPECT_FALSE(hero.isOnFire());
    EXPECT_EQ(count(HERO_MSG_FIRE_QUENCHED), 1);

    hero.antiFlameTime = 1;
    EXPECT_FALSE(hero.setOnFire(true, 2));
}

TEST_F(HeroTest, CarriedRecordRoundTrips) {
    hero.attackedBy(nullptr, engine::Vec2(), 2, false);
    hero.addBomb(3);
    hero.setFireballCount(2);
    hero.setLives(4);
    hero.setWeapon(Weapon::SPEAR);
    hero.bulletType = 1;
    hero.hitCheckPoint("level01.tmx", 17, 0);
    InterLevel record;
    hero.setInterLevelData(record);
    EXPECT_FLOAT_EQ(record.health, 0.6f);
    EXPECT_EQ(record.cpMap, "level01.tmx");

    Hero other(nullptr);
    other.getInterLevelData(record);
    EXPECT_FLOAT_EQ(other.getHPValue(), 0.6f);
    EXPECT_EQ(other.getBombCount(), 3);
    EXPECT_EQ(other.getFireballCount(), 2);
    EXPECT_EQ(other.getLives(), 4);
    EXPECT_EQ(other.getWeaponType(), Weapon::SPEAR);
    EXPECT_EQ(other.bulletType, 1);
    std::string map;
    int id = 0;
    int kind = -1;
    other.getCheckPoint(&map, &id, &kind);
    EXPECT_EQ(map, "level01.tmx");
    EXPECT_EQ(id, 17);
}

}  // namespace
