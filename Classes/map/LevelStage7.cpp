/*
 * Adds a mini-boss icon, a green pool button and a sword button to the stage screen, and makes the
 * sword count as a level. createObject makes the three from named map objects. loadTMX then gives
 * the sword an icon among the level icons, which works only if the sword exists once the base load
 * returns. build finally matches the pool button and the map layers to the saved state.
 */
#include "Classes/map/LevelStage7.h"

#include "Classes/app/MapValues.h"
#include "Classes/data/GData.h"
#include "Classes/map/LevelStageIcon.h"
#include "Classes/map/StageScreenEvent.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/InvButton.h"

namespace {

const engine::Size GREEN_POOL_SIZE(128, 64);
const engine::Size SWORD_SIZE(64, 64);

}  // namespace

LevelStage7::LevelStage7() : LevelStage(STAGE) {}

void LevelStage7::createObject(const engine::ValueMap& properties) {
    LevelStage::createObject(properties);
    const std::string name = MapValues::text(properties, "name");
    const engine::Vec2 centre = MapValues::centre(properties);
    if (name == "minibos_1") {
        miniBoss_ = LevelStageIcon::create(MINI_BOSS_ID, "");
        miniBoss_->setPosition(centre);
        miniBoss_->setTag(MINI_BOSS_ID);
        // Has to come before setLock: setBoss replaces the button, and the new one would not carry
        // the disabled state.
        miniBoss_->setBoss();
        map_->addChild(miniBoss_, ICON_Z);
        // Progress 6 locks the icon and 7 opens it; a locked icon gets no callback at all.
        if (GData::getInstance()->getStageProgress(STAGE) < MINI_BOSS_AT) {
            miniBoss_->setLock();
        } else {
            miniBoss_->setCallback([this](engine::Node*, int, int) {
                if (!isClickDragged()) call(StageScreenEvent::STAGE7_MINIBOSS, -1);
            });
        }
    } else if (name == "green_water") {
        greenPool_ = InvButton::create(GREEN_POOL_SIZE, false);
        greenPool_->setPosition(centre);
        greenPool_->setListener([this](int code) {
            // The enabled state is checked at click time, because build sets it after this
            // listener is installed.
            if (code == InvButton::CLICKED && greenPool_->isEnabled() && !isClickDragged()) {
                call(StageScreenEvent::STAGE7_GREEN_POOL, -1);
            }
        });
        map_->addChild(greenPool_, ICON_Z);
    } else if (name == "sword") {
        sword_ = InvButton::create(SWORD_SIZE, false);
        sword_->setPosition(centre);
        sword_->setEnable(false);
        sword_->setListener([this](int code) {
            if (code != InvButton::CLICKED || !sword_->isEnabled() || isClickDragged()) return;
            if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
            call(StageScreenEvent::STAGE7_SWORD, -1);
        });
        map_->addChild(sword_, ICON_Z);
    }
}

void LevelStage7::loadTMX() {
    LevelStage::loadTMX();
    // Without a sword, as when the map could not be loaded, the level count and icons stay as the
    // base left them.
    if (sword_ == nullptr) return;
    ++numLevels_;
    // An invisible icon makes level 12 lock and take the marker like any level.
    LevelStageIcon* swordLevel = LevelStageIcon::create(SWORD_LEVEL, "");
    swordLevel->setVisible(false);
    swordLevel->setTag(SWORD_LEVEL);
    swordLevel->setPosition(sword_->getPosition());
    map_->addChild(swordLevel, ICON_Z);
    // The icon has to be in the list before updateProgress runs below, or level 12 would be left
    // out of the locking and marking.
    icons_.push_back(swordLevel);
    sword_->setEnable(progress_ > SWORD_LEVEL - 1);
    updateProgress();
    // Stores the count again with the sword included: a base count of 11 becomes 12.
    GData::getInstance()->setStageNumLevels(STAGE, numLevels_);
}

void LevelStage7::build() {
    LevelStage::build();
    const bool poolOpen = GData::getInstance()->isStage7MiniBossCompleted(1);
    if (poolOpen) setLayerVisible("water_green_disable", false);
    if (greenPool_ != nullptr) greenPool_->setEnable(poolOpen);
    setLayerVisible("sword", false);
    setLayerVisible("sword2", false);
    // The same test enables the sword button in loadTMX, so picture and button agree: progress 11
    // shows "sword", 12 shows "sword2".
    setLayerVisible(progress_ > SWORD_LEVEL - 1 ? "sword2" : "sword", true);
}
