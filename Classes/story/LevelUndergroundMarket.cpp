/*
 * Runs a lock that takes gems one by one until the market counts as opened. Using a gem near the
 * lock starts an animation screen over the paused level; when it is done, updateGems() redraws the
 * icons from the flags in GData. Once all four flags are set it goes on to openMarket(), which
 * stores the result and leaves the map. build() ends with the same updateGems(), so a lock already
 * filled is handled on loading too.
 */
#include "Classes/story/LevelUndergroundMarket.h"

#include "Classes/app/MapValues.h"
#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/map/MissionData.h"
#include "Classes/story/AnimationGem.h"
#include "Classes/ui/NPC.h"
#include "engine/sprite/Sprite.h"
#include "framework/ui/InvButton.h"

namespace {

// Offsets inside the icon node, two by two. Gem 0 lands at x 2816 + 116.4 = 2932.4 and y 576 + 37
// = 613.
const engine::Vec2 ICON_AT[AnimationGem::GEMS] = {{116.4f, 37}, {124.5f, 37}, {116.4f, 29}, {124.5f, 29}};

}  // namespace

LevelUndergroundMarket::LevelUndergroundMarket(const LevelConfig& config) : Level(config) {}

bool LevelUndergroundMarket::isGem(int type) {
    // Relies on the gem ids lying in one unbroken range from 0 to 3.
    return type >= PickableItem::MARKET_GEM_0 && type <= PickableItem::MARKET_GEM_3;
}

void LevelUndergroundMarket::build() {
    Level::build();
    if (MissionData::getInstance()->get(11)) {
        if (Entity* e = getEntityByTID(HIDDEN_TID)) e->setVisible(false);
    }
    updateGems();
}

void LevelUndergroundMarket::createOtherObject(const std::string& name, const engine::Vec2&, const engine::Size&,
                                               engine::ValueMap& values) {
    // Gems are placed here only in debug mode and only until the market is opened.
    if (!Settings::debug || GData::getInstance()->isUGMarketOpened()) return;
    for (int i = 0; i < 3; ++i) {
        if (name != "d_gem_" + std::to_string(i)) continue;
        const int item = PickableItem::MARKET_GEM_0 + i;
        // A gem that is already installed or carried is not created a second time.
        if (GData::getInstance()->isUGMarketGemInstalled(i) || haveItem(item)) return;
        const float w = MapValues::number(values, "width");
        const float h = MapValues::number(values, "height");
        // Adding half the size turns the object's corner into its centre: x 100 with width 64
        // gives 132.
        createPickable(item, MapValues::number(values, "x") + w / 2, MapValues::number(values, "y") + h / 2, 0,
                       static_cast<int>(MapValues::number(values, "id")));
    }
}

void LevelUndergroundMarket::updateGems() {
    // The old icons go first, so repeated calls don't pile up copies.
    if (gemIcons) gemIcons->removeFromParent();
    gemIcons = engine::Node::create();
    gemIcons->setPosition(ICONS_X, ICONS_Y);
    addChild(gemIcons);
    GData* data = GData::getInstance();
    for (int i = 0; i < AnimationGem::GEMS; ++i) {
        if (!data->isUGMarketGemInstalled(i)) continue;
        engine::Sprite* icon = Picture::frame("gem" + std::to_string(i) + ".png", engine::Size(48, 48));
        icon->setScale(ICON_SCALE);
        icon->setPosition(ICON_AT[i]);
        gemIcons->addChild(icon);
    }
    if (data->isUGMarketGemInstalled(3) && data->isUGMarketGemInstalled(0) && data->isUGMarketGemInstalled(1) &&
        data->isUGMarketGemInstalled(2))
        openMarket();
}

void LevelUndergroundMarket::openMarket() {
    // Keeps the mission, the save and the quit from happening twice if updateGems() runs again
    // before the level is gone.
    if (leaving) return;
    leaving = true;
    GData::getInstance()->setUGMarketOpened();
    addMissionCompleted(11, true);
    saveBag();
    reportEvent("market opened");
    // Leaving from inside the build would tear the level down while it is
    // still being made: the quit waits for the next frame.
    if (!buildComplete) {
        DelayerCallbackEntry* entry = getDelayer()->addDelay(0, [this]() { quitLevel(1); });
        entry->runOnPause = true;
    } else {
        quitLevel(1);
    }
}

void LevelUndergroundMarket::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (npc && npc->getName() == "npc1") addNewMission(11, 0.5f, false, true);
}

void LevelUndergroundMarket::showThinkScreen(int, const std::vector<std::string>&, const std::vector<std::string>&) {
    if (lockPanel) return;
    pauseLevel(false, false, true);
    lockPanel = AnimationGem::lockPanel(engine::Size(AnimationGem::PANEL_WIDTH, AnimationGem::PANEL_HEIGHT));
    // The panel is placed by its corner, hence the half-size offset, while the button below is
    // placed by its centre.
    lockPanel->setPosition(getWidth() / 2 - AnimationGem::PANEL_WIDTH / 2,
                           getHeight() / 2 - AnimationGem::PANEL_HEIGHT / 2);
    addOverlayChild(lockPanel);
    // The button covers the whole screen above the panel, so a click anywhere closes it.
    lockPanelButton = InvButton::create(getWidth(), getHeight(), false);
    lockPanelButton->setPosition(getWidth() / 2, getHeight() / 2);
    addOverlayChild(lockPanelButton);
    lockPanelButton->setListener([this](int code) {
        if (code == InvButton::CLICKED) hideDialog();
    });
}

void LevelUndergroundMarket::hideDialog() {
    if (!lockPanelButton) return;
    // Disabled at once, because the button stays until the delayed removal and could be clicked
    // again. The removal waits because this runs inside the button's own listener.
    lockPanelButton->setEnable(false);
    resumeLevel();
    getDelayer()->addDelay(0, [this]() {
        if (lockPanel) removeOverlayChild(lockPanel);
        if (lockPanelButton) removeOverlayChild(lockPanelButton);
        lockPanel = nullptr;
        lockPanelButton = nullptr;
    });
}

bool LevelUndergroundMarket::isAllowUsingItem(int type, std::string& message) {
    if (!isGem(type) || !hero) return false;
    const engine::Vec2 d = hero->getPosition() - lockPosition;
    // Compares squares, so no root is needed. An offset of (200, 150) gives 62500, below 256 * 256
    // = 65536, and is allowed; a distance of exactly 256 is refused.
    if (d.x * d.x + d.y * d.y >= LOCK_REACH * LOCK_REACH) return false;
    message = Lang::getInstance()->getText(USE_TEXT);
    return true;
}

bool LevelUndergroundMarket::onAdditionalItemUsed(int type) {
    if (!isGem(type)) return false;
    // The animation starts from the delayer, after the current item handling has returned.
    getDelayer()->addDelay(0, [this, type]() { startGemAnimation(type); });
    return true;
}

void LevelUndergroundMarket::startGemAnimation(int id) {
    pauseLevel(false, false, true);
    AnimationGem* screen = AnimationGem::create(getWidth(), getHeight(), id, getDelayer());
    gemScreen = screen;
    addOverlayChild(screen);
    reportEvent("gem " + std::to_string(AnimationGem::gemIndex(id)) + " installed");
    screen->setCallback([this](engine::Node*, int code, int) {
        if (code == AnimationGem::CODE_DONE) onAnimationCompleted();
    });
}

void LevelUndergroundMarket::onAnimationCompleted() {
    // Called from the screen's own callback, so the screen is removed later.
    if (gemScreen) removeLater(gemScreen);
    gemScreen = nullptr;
    resumeLevel();
    // Comes last because the fourth gem makes this call quit the level.
    updateGems();
}
