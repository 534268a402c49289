/*
 * Gives the sword and a shield when the hero touches a sensor, then ends the map. The steps are
 * chained by delays and callbacks: the touch freezes the hero, the dialog follows 0.6 later and
 * the reward is stored while it is up, and closing it starts the fade and the finish events. The
 * level stays paused from the opening of the dialog until it has closed.
 */
#include "Classes/story/LevelSword.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/story/StoryKit.h"
#include "Classes/ui/DialogBox.h"
#include "engine/actions/Actions.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/LayerBlock.h"

LevelSword::LevelSword(const LevelConfig& config) : Level(config) {}

void LevelSword::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                   engine::ValueMap& values) {
    Level::createOtherObject(name, centre, size, values);
    // The sensor is made only while the sword is not owned. Otherwise swordZone stays null and
    // onHeroHit() has nothing to match.
    if (name == "sword" && !isHaveWeapon(Weapon::SWORD)) swordZone = StoryKit::addSensor(this, centre, size, true);
}

bool LevelSword::onHeroHit(Entity* entity) {
    if (Level::onHeroHit(entity)) return true;
    if (!entity || entity != swordZone) return false;
    // Removing the sensor and clearing the pointer lets the reward start only once.
    removeEntity(swordZone, true);
    swordZone = nullptr;
    onHeroGetSword();
    return true;
}

void LevelSword::onHeroGetSword() {
    if (hero) hero->setUncontrollable(true);
    getDelayer()->addDelay(DIALOG_DELAY, [this]() { showSwordDialog(); });
}

void LevelSword::showSwordDialog() {
    // A second call while the dialog is up must not pause the level or give the items again.
    if (swordDialog) return;
    pauseLevel(false, false, true);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-double_coins.ogg", 1, 0);
    Lang* lang = Lang::getInstance();
    swordDialog = DialogBox::create(lang->getText(TITLE_TEXT), DIALOG_WIDTH, DIALOG_HEIGHT);
    if (!swordDialog) return;
    swordDialog->setPosition(getWidth() / 2, getHeight() / 2);
    addOverlayChild(swordDialog);
    swordDialog->addChild(Picture::file("images/sword_shield.png", engine::Size(200, 200)));
    engine::ui::Button* ok = Settings::createButton(lang->getText(OK_TEXT));
    ok->setPosition(engine::Vec2(0, -DIALOG_HEIGHT / 2 + BUTTON_ABOVE_BOTTOM));
    // The button only asks the dialog to close; resuming and clean-up wait for CODE_CLOSED in the
    // callback below.
    ok->addClickEventListener([this](engine::Ref*) {
        if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
        if (swordDialog) swordDialog->close();
    });
    swordDialog->addChild(ok);
    // Both items are stored as the dialog opens, so keeping them does not depend on the OK button.
    addWeapon(Weapon::SWORD, 0);
    saveWeapons();
    addEquipment(Equipment::TYPE_SHIELD2, 0);
    saveEquipments(-1);
    Kerno::EventTracker::getInstance()->trackEvent("got_weapon_sword", 1);
    reportEvent("sword and shield given");
    swordDialog->setCallback([this](engine::Node* node, int code, int) {
        if (code != DialogBox::CODE_CLOSED || node != swordDialog) return;
        resumeLevel();
        // The dialog is still running its own callback here, so its removal is put off.
        removeLater(swordDialog);
        swordDialog = nullptr;
        hideSwordDialog();
    });
}

void LevelSword::hideSwordDialog() {
    LayerBlock* black = LayerBlock::create(engine::Color4B(0, 0, 0, 255));
    if (black) {
        black->setOpacity(0);
        addOverlayChild(black);
        black->runAction(engine::FadeIn::create(FADE_TIME));
    }
    // 1.1 is just longer than the fade of 1, so the screen is already black when the finish is
    // reported.
    getDelayer()->addDelay(REPORT_DELAY, [this]() {
        call(LevelEvent::FINISHED, -1);
        call(AFTER_SWORD_EVENT, -1);
    });
}
