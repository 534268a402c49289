/*
 * Turns map objects with known names into pickable items through a table, and stores the items
 * before the hero enters another map.
 */
#include "Classes/story/LevelTower2In.h"

#include "Classes/hero/PickableItem.h"
#include "Classes/level/LevelEvent.h"

namespace {

struct Junk {
    const char* name;
    int item;
};
// A new kind of junk needs only a row here; the name must equal the map object's name exactly.
constexpr Junk JUNK[] = {{"batu_bata", PickableItem::USELESS_1},
                         {"sepatu_bekas", PickableItem::USELESS_2},
                         {"kaleng_bekas", PickableItem::USELESS_3},
                         {"ban_bekas", PickableItem::USELESS_4},
                         {"kawat_listrik", PickableItem::WIRE}};

}  // namespace

LevelTower2In::LevelTower2In(const LevelConfig& config) : Level(config) {}

void LevelTower2In::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size&,
                                      engine::ValueMap&) {
    for (const Junk& junk : JUNK) {
        // Names outside the table create nothing.
        if (name == junk.name) createPickable(junk.item, centre.x, centre.y, 0, -1);
    }
}

void LevelTower2In::onBeforeEnterLevel(const std::string& map) {
    Level::onBeforeEnterLevel(map);
    // The items are stored first, so the save request below comes after them.
    saveItemData();
    call(LevelEvent::SAVE, -1);
}
