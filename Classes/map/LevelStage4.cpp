/*
 * Adds the underground market's entrance and the gem marks to the stage screen. The constructor
 * settles which gems are still missing, and build later only reads that result. A map object named
 * "market" becomes, in createObject, a plain button once the market is open, and before that a
 * level icon that starts the market's own map. The marks go on after the base build, because each
 * is placed beside an existing level icon.
 */
#include "Classes/map/LevelStage4.h"

#include "Classes/app/MapValues.h"
#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/hero/PickableData.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/map/LevelStageIcon.h"
#include "Classes/map/MissionData.h"
#include "Classes/map/StageScreenEvent.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

namespace {

/// The level whose icon shows each gem.
constexpr int GEM_LEVELS[LevelStage4::GEMS] = {4, 7, 10, 12};
const engine::Vec2 GEM_MARK_OFFSET(-20, 36);
const engine::Size GEM_SIZE(32, 32);
const engine::Vec2 DOT_AT(0, 8);
const engine::Size DOT_SIZE(16, 16);

}  // namespace

// An open market or an absent quest mission returns early with every gem flag still false, so
// build then adds no marks.
LevelStage4::LevelStage4() : LevelStage(STAGE), marketOpened_(GData::getInstance()->isUGMarketOpened()) {
    if (marketOpened_) return;
    gemQuest_ = MissionData::getInstance()->get(GEM_MISSION) != nullptr;
    if (!gemQuest_) return;
    for (const std::string& record : Util::split(GData::getInstance()->getItemData(), "|")) {
        const int id = Util::parseInt(record);
        // The four gem ids have to be consecutive, since the distance from MARKET_GEM_0 is used as
        // the index.
        if (id >= PickableItem::MARKET_GEM_0 && id <= PickableItem::MARKET_GEM_3) {
            gemInBag_[static_cast<size_t>(id - PickableItem::MARKET_GEM_0)] = true;
        }
    }
    for (int gem = 0; gem < GEMS; ++gem) {
        const auto j = static_cast<size_t>(gem);
        gemShown_[j] = !GData::getInstance()->isUGMarketGemInstalled(gem) && !gemInBag_[j];
    }
}

void LevelStage4::build() {
    LevelStage::build();
    if (map_ == nullptr) return;
    // Only levels already played carry a mark.
    for (int level = 1; level < currentProgress_; ++level) {
        // With currentProgress_ at 8, levels 1 to 7 are walked, so gems 0 and 1 (levels 4 and 7)
        // can be marked; at 7 only gem 0 can.
        for (int gem = 0; gem < GEMS; ++gem) {
            if (!gemShown_[static_cast<size_t>(gem)] || GEM_LEVELS[gem] != level) continue;
            LevelStageIcon* icon = getLevelIcon(level);
            if (icon == nullptr) continue;
            const PickableData data(PickableItem::MARKET_GEM_0 + gem);
            engine::Sprite* mark = Picture::frame(data.frame, GEM_SIZE, "gem " + Util::to_string(gem));
            mark->setPosition(icon->getPosition() + GEM_MARK_OFFSET);
            map_->addChild(mark, ICON_Z);
            // Levels are walked upwards, so this list is in gem order only while GEM_LEVELS is
            // ascending.
            gemMarks_.push_back(mark);
        }
    }
}

void LevelStage4::createObject(const engine::ValueMap& properties) {
    LevelStage::createObject(properties);
    if (MapValues::text(properties, "name") != "market") return;
    const engine::Vec2 centre = MapValues::centre(properties);
    if (marketOpened_) {
        engine::ui::Button* market = engine::ui::Button::create("images/market.png");
        market->setName("market");
        market->setPosition(centre);
        market->setSwallowTouches(false);
        market->addClickEventListener([this](engine::Ref*) {
            if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
            call(StageScreenEvent::UNDERGROUND_MARKET, -1);
        });
        addChild(market);
        return;
    }
    const int levelId = MapValues::integer(properties, "level_id");
    // The text is a space because an empty one would make the icon show its id.
    LevelStageIcon* entrance = LevelStageIcon::create(levelId, " ");
    entrance->setName("market");
    entrance->setPosition(centre);
    entrance->setTag(levelId);
    engine::Sprite* dot = Picture::file("images/level_icon_dot.png", DOT_SIZE);
    dot->setPosition(DOT_AT);
    entrance->addChild(dot);
    map_->addChild(entrance, ICON_Z);
    // Progress 2 still locks the entrance and 3 opens it. The dot is hidden separately, as setLock
    // hides only the icon's own label.
    if (GData::getInstance()->getStageProgress(STAGE) <= MARKET_AFTER) {
        entrance->setLock();
        dot->setVisible(false);
    }
    entrance->setCallback([this](engine::Node*, int, int) {
        // Set before the report, so that getSelectedTMX already gives the market map when the
        // callback runs.
        selectedTMX_ = MARKET_MAP;
        call(StageScreenEvent::PLAY_SELECTED_FREE, -1);
    });
}
