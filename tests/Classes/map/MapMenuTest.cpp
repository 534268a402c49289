// The world map's side menu through the application: the read-only bag over
// the saved lists (damaged records read as 0 or skipped, logged), the
// missions dialog and its count, a click outside the panel, and back
// presses, two of them in one frame included.
#include <string>
#include <vector>

#include "Classes/map/GameMapEvent.h"
#include "Classes/map/GameMapFixture.h"
#include "Classes/map/MapMenu.h"
#include "Classes/map/MapMenuEvent.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/Bag.h"
#include "Classes/ui/MissionDialog.h"
#include "Classes/ui/MissionIcon.h"
#include "engine/ui/Button.h"
#include "framework/ui/InvButton.h"
#include "framework/ui/LayerBlock.h"

namespace {

class MapMenuTest : public GameMapFixture {
protected:
    MapMenu* openMenu() {
        map = openMapAtPhase(3);
        tapCentre(map->getMenuButton());
        return map->getMapMenu();
    }
    void openMission(int id) {
        MissionData::getInstance()->add(id);
        MissionData::getInstance()->save();
    }

    GameMap* map = nullptr;
};

TEST_F(MapMenuTest, TheMenuCountsTheOpenMissionsWhenItIsBuilt) {
    openMission(1);
    openMission(2);
    MapMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getMissionIcon()->getCount(), 3) << "two saved and the shop's mission of phase 3";
    openMission(4);
    EXPECT_EQ(menu->getMissionIcon()->getCount(), 3);

    tapNode(menu->getMissionIcon()->getButton());
    MissionDialog* dialog = menu->getMissionDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getRows().size(), 4u);
    ASSERT_NE(menu->getBackdrop(), nullptr);
    // Its own close report: gone on the menu's next delayer pass; the menu stays.
    dialog->retain();
    dialog->call(MissionDialog::CODE_CLOSE, 0);
    EXPECT_EQ(menu->getMissionDialog(), nullptr);
    EXPECT_EQ(menu->getBackdrop(), nullptr);
    run(0.1f);
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
    EXPECT_EQ(map->getMapMenu(), menu);
}

TEST_F(MapMenuTest, TheBagViewIsReadOnlyOverTheSavedListsAndSkipsWhatItCannotRead) {
    // Items: a full record, one lacking its third field, one of no known kind.
    data()->saveItemData("11,0,-1|13,5|zz,1,2");
    data()->setEquipment("3,50|2|99,1");
    data()->setWeaponStr("");
    MapMenu* menu = openMenu();
    tapNode(menu->getBagButton());
    ASSERT_NE(menu->getBag(), nullptr);
    EXPECT_TRUE(Bag::isReadOnly());
    ASSERT_EQ(menu->getItems().size(), 2u);
    EXPECT_EQ(menu->getItems()[0].id, 11);
    EXPECT_EQ(menu->getItems()[1].id, 13);
    EXPECT_FLOAT_EQ(menu->getItems()[1].value, 5);
    EXPECT_EQ(menu->getItems()[1].sourceTid, 0);
    EXPECT_TRUE(driver_->logContains("saved record \"13,5\": field 3 is missing, read as 0"));
    EXPECT_TRUE(driver_->logContains("side menu: skipped saved item record \"zz,1,2\""));
    ASSERT_EQ(menu->getEquipment().size(), 2u);
    EXPECT_EQ(menu->getEquipment()[0].kind, 3);
    EXPECT_FLOAT_EQ(menu->getEquipment()[0].value, 50);
    EXPECT_FLOAT_EQ(menu->getEquipment()[1].value, 0);
    EXPECT_TRUE(driver_->logContains("side menu: skipped saved equipment record \"99,1\""));
    EXPECT_TRUE(menu->getWeapons().empty());

    // The bag's own close request: closed at once for the menu, saved by the map.
    reports.clear();
    Bag* bag = menu->getBag();
    bag->retain();
    bag->call(Bag::CODE_CLOSE, 0);
    EXPECT_EQ(menu->getBag(), nullptr);
    EXPECT_EQ(menu->getBackdrop(), nullptr);
    run(0.1f);
    EXPECT_EQ(bag->getParent(), nullptr);
    bag->release();
}

TEST_F(MapMenuTest, AClickOutsideThePanelAsksToCloseAndTheMapClosesIt) {
    MapMenu* menu = openMenu();
    ASSERT_EQ(menu->getOutsideAreas().size(), 2u);
    // Reported to a recorder: only the clicked strip disables itself.
    std::vector<int> codes;
    menu->setCallback([&codes](engine::Node*, int code, int) { codes.push_back(code); });
    tap(100, 270);
    step();
    EXPECT_EQ(codes, std::vector<int>{MapMenuEvent::CLOSE});
    EXPECT_FALSE(menu->getOutsideAreas()[0]->isEnabled());
    EXPECT_TRUE(menu->getOutsideAreas()[1]->isEnabled());
    EXPECT_EQ(map->getMapMenu(), menu) << "the menu never closes itself";

    // With the map's own callback, the strip below the panel closes it.
    GameMap* again = openMapAtPhase(3);
    tapCentre(again->getMenuButton());
    MapMenu* second = again->getMapMenu();
    ASSERT_NE(second, nullptr);
    second->retain();
    tap(again->getWidth() - 110, 100);
    step();
    EXPECT_EQ(again->getMapMenu(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    second->release();
    EXPECT_EQ(runningName(), "GameMap");
}

TEST_F(MapMenuTest, BackClosesTheSubViewThenTheMenuThenTheMap) {
    MapMenu* menu = openMenu();
    menu->retain();
    recordReports(map);
    menu->openItems();
    pressBack();
    EXPECT_EQ(menu->getBag(), nullptr);
    EXPECT_EQ(map->getMapMenu(), menu);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{GameMapEvent::SAVE, -1}})) << "a closed bag is saved";

    menu->showMissions();
    pressBack();
    EXPECT_EQ(menu->getMissionDialog(), nullptr);
    EXPECT_EQ(map->getMapMenu(), menu);
    pressBack();
    EXPECT_EQ(map->getMapMenu(), nullptr);
    EXPECT_EQ(menu->getParent(), nullptr);
    menu->release();
    pressBack();
    EXPECT_EQ(reports.back(), std::make_pair(GameMapEvent::TITLE, -1));
}

TEST_F(MapMenuTest, TwoBackPressesInOneFrameCloseTheBagAndThenTheMenuOnce) {
    MapMenu* menu = openMenu();
    recordReports(map);
    menu->openItems();
    Bag* bag = menu->getBag();
    LayerBlock* backdrop = menu->getBackdrop();
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(backdrop, nullptr);
    bag->retain();
    menu->retain();
    const int back = static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK);
    map->onKeyDown(back);
    // The backdrop and the bag are forgotten at once: the second press
    // finds no sub-view and closes the menu instead of the backdrop again.
    EXPECT_EQ(menu->getBackdrop(), nullptr);
    EXPECT_EQ(menu->getBag(), nullptr);
    map->onKeyDown(back);
    EXPECT_EQ(map->getMapMenu(), nullptr);
    step();
    run(0.1f);
    EXPECT_EQ(menu->getParent(), nullptr);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{GameMapEvent::SAVE, -1}})) << "one bag closed, once";
    EXPECT_EQ(runningName(), "GameMap");
    menu->release();
    bag->release();
}

}  // namespace
