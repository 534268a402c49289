// The older sword reward, which no map name selects: built over the jail's
// sample map, its dialog grants the sword and the shield at once and its
// close ends the map with the finish report and the report after it.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/hero/Weapon.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/story/LevelSword.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/Equipment.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/Classes/level/LevelFixture.h"

TEST(LevelSwordTest, TheSwordDialogGivesTheSwordAndItsCloseEndsTheMap) {
    GData::destroyInstance();
    engine::HeadlessDriver driver;
    auto owned = std::make_unique<RecordingApp>();
    RecordingApp* app = owned.get();
    ASSERT_TRUE(driver.start(std::move(owned)));
    auto* level = new LevelSword(LevelConfig{"sword.tmx"});
    app->changeScene(level);
    std::vector<int> events;
    level->setCallback([&events](int event, int) { events.push_back(event); });
    level->initLevel(false);
    driver.run(0.3f);

    level->onHeroGetSword();
    driver.run(0.7f);
    ASSERT_NE(level->getSwordDialog(), nullptr);
    EXPECT_TRUE(level->isHaveWeapon(Weapon::SWORD));
    EXPECT_NE(level->getEquipment(Equipment::TYPE_SHIELD2), nullptr);
    EXPECT_TRUE(GData::getInstance()->haveWeapon(Weapon::SWORD)) << "stored with the dialog";

    level->getSwordDialog()->close();
    driver.run(1.3f);
    EXPECT_EQ(level->getSwordDialog(), nullptr);
    EXPECT_EQ(events,
              (std::vector<int>{LevelEvent::BUILD_COMPLETE, LevelEvent::FINISHED, LevelSword::AFTER_SWORD_EVENT}));
    level->setCallback(nullptr);
    GData::destroyInstance();
}
