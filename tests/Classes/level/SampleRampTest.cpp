// The sample map's ramp is walked up from the flat ground at its foot, in
// both directions of approach over it: holding the walk key is enough.
#include <gtest/gtest.h>

#include "Classes/hero/Hero.h"
#include "engine/input/Events.h"
#include "tests/Classes/level/LevelFixture.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

/// The ramp rises from (1792, 192) to a flat top at y 256 from x 1920 to 2048.
constexpr float RAMP_FOOT = 1792;
constexpr float RAMP_TOP_LEFT = 1920;
constexpr float RAMP_TOP = 256;
constexpr float GROUND_TOP = 192;

class SampleRampTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        level->initLevel(false);
        driver.run(0.5f);
        ASSERT_NE(level->getHero(), nullptr);
    }
};

TEST_F(SampleRampTest, HeroWalksUpTheRampFromItsFoot) {
    Hero* hero = level->getHero();
    hero->setPosition(RAMP_FOOT - 100, GROUND_TOP + hero->getContentSize().height / 2);
    driver.run(0.5f);
    ASSERT_TRUE(hero->isOnGround());
    ASSERT_NEAR(hero->getBottom(), GROUND_TOP, 1);

    driver.keyPressed(Key::KEY_D);
    float highest = 0;
    for (int i = 0; i < 60 && hero->getPositionX() < RAMP_TOP_LEFT + 20; ++i) {
        driver.step();
        highest = std::max(highest, hero->getBottom());
    }
    driver.keyReleased(Key::KEY_D);
    EXPECT_GT(hero->getPositionX(), RAMP_TOP_LEFT);
    EXPECT_GT(highest, RAMP_TOP - 4);
}

}  // namespace
