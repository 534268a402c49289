// The HUD: built once per map by `createGUI` on the overlay layer (the layer
// the camera does not move), in the order it is drawn, and re-read from the
// level's state by `refreshGUI`. Positions are overlay points from the
// lower-left corner; each element is placed by its centre.
#include "Classes/level/Level.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/JoyStick.h"
#include "Classes/hero/JoyStickButton.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/HudPicture.h"
#include "Classes/ui/ItemCounter.h"
#include "Classes/ui/ItemCounter2.h"
#include "Classes/ui/ItemCounterContainer.h"
#include "Classes/ui/LanternButton.h"
#include "Classes/ui/LiveIcon.h"
#include "Classes/ui/MissionIcon.h"
#include "Classes/ui/Notification.h"
#include "Classes/ui/NotificationItem.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

namespace {

using Touch = engine::ui::Widget::TouchEventType;

// The top-left row is chained from here: the pause button has a fixed place, and each element
// after it is placed from the real width of its left neighbour, so a wider picture pushes the rest
// to the right.
constexpr float PAUSE_X = 34;
constexpr float PAUSE_FROM_TOP = 30;
constexpr float LIFE_GAP = 46;
constexpr float LIFE_FROM_TOP = 8;
constexpr float COIN_GAP = 24;
constexpr float POWER_BANK_GAP = 12;
constexpr float LANTERN_GAP = 12;
constexpr float BAG_INSET_X = 8;
constexpr float BAG_INSET_Y = 6;
constexpr float MISSION_FROM_BAG = 80;
constexpr float NOTIFICATION_FROM_TOP = 8;
constexpr float COLUMN_FROM_RIGHT = 10;
constexpr float COLUMN_FROM_TOP = 72;
constexpr float JUMP_INSET = 70;
constexpr float ATTACK_FROM_JUMP = 118;
constexpr float FIREBALL_ABOVE_JUMP = 120;
constexpr float BOMB_FROM_JUMP = 236;
constexpr float STICK_X = 160;
constexpr float STICK_Y = 70;
constexpr float RELOAD_Y = 60;
constexpr float COUNT_FONT_SIZE = 30;
constexpr float RELOAD_FONT_SIZE = 32;
constexpr int RELOAD_CAPTION = 30;
/// Placeholder sizes (points) of the pictures when the sheet lacks them.
constexpr float SMALL_BUTTON_BOX = 56;
constexpr float BIG_BUTTON_BOX = 100;
constexpr float RELOAD_BOX_W = 160;
constexpr float RELOAD_BOX_H = 60;
constexpr float POWER_ICON_BOX = 28;
/// A full power bank's charge; the bar shows the charge as a fraction of it.
constexpr float FULL_CHARGE = 100;
const engine::Color3B FIREBALL_COUNT_COLOUR(121, 47, 4);
const engine::Color3B BOMB_COUNT_COLOUR(205, 205, 205);
const engine::Color3B RELOAD_CAPTION_COLOUR(64, 43, 14);

engine::ui::Button* frameButton(const char* normal, const char* pressed, float box) {
    return HudPicture::button(normal, pressed, engine::Size(box, box));
}

/// A count drawn on its button, centred.
engine::Label* addCountLabel(engine::ui::Button* button, const engine::Color3B& colour) {
    // Shows 0 only until refreshGUI writes the real count. As a child of the button, the label is
    // placed in the button's own coordinates and is hidden along with it.
    engine::Label* label = engine::Label::createWithTTF("0", ItemCounter::FONT, COUNT_FONT_SIZE);
    label->setTextColor(engine::Color4B(colour.r, colour.g, colour.b, 255));
    const engine::Size size = button->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label);
    return label;
}

// The cast gives null for a missing label as well as for a node that is no label, and both are
// then ignored.
void setCount(engine::Node* label, int value) {
    if (auto* text = dynamic_cast<engine::Label*>(label)) text->setString(std::to_string(value));
}

/// Runs `action` when a touch that began on the button ends on it.
void onTap(engine::ui::Button* button, std::function<void()> action) {
    // The listener takes over the action and keeps it for as long as the button keeps the
    // listener. A cancelled touch runs nothing.
    button->addTouchEventListener([action = std::move(action)](engine::Ref*, Touch type) {
        if (type == Touch::ENDED) action();
    });
}

}  // namespace

// The order matters beyond drawing: later elements read the positions and sizes of earlier ones,
// and the closing refreshGUI needs the fields set on the way.
void Level::createGUI() {
    const float W = getWidth();
    const float H = getHeight();

    // 1. to 4.: the top-left row.
    engine::ui::Button* pause = frameButton("pause_btn.png", "", SMALL_BUTTON_BOX);
    pause->setPosition(engine::Vec2(PAUSE_X, H - PAUSE_FROM_TOP));
    // Sends the same key code as the back key, so button and key share one path through onKeyDown.
    onTap(pause, [this]() { onKeyDown(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)); });
    addOverlayChild(pause);
    pauseButton = pause;

    liveIcon = LiveIcon::create();
    const engine::Size life = liveIcon->getContentSize();
    liveIcon->setPosition(PAUSE_X + LIFE_GAP + life.width / 2, H - LIFE_FROM_TOP - life.height / 2);
    addOverlayChild(liveIcon);

    coinCounter = CoinCounter::create();
    const engine::Size coin = coinCounter->getContentSize();
    // Leaves COIN_GAP between the edges, not the centres. A life icon 100 wide is centred at 130
    // and ends at 180, so a counter 60 wide starts at 204 and is centred at 234.
    coinCounter->setPosition(liveIcon->getPositionX() + life.width / 2 + coin.width / 2 + COIN_GAP,
                             liveIcon->getPositionY());
    addOverlayChild(coinCounter);

    // Built even when no power bank is owned. refreshGUI hides it then, but its position still
    // serves showLanternButton.
    powerBankBar = ItemCounter2::create(Picture::frame("power.png", engine::Size(POWER_ICON_BOX, POWER_ICON_BOX)),
                                        Equipment::TYPE_POWER_BANK);
    const engine::Size bank = powerBankBar->getContentSize();
    powerBankBar->setPosition(coinCounter->getPositionX() + coin.width / 2 + bank.width / 2 + POWER_BANK_GAP,
                              coinCounter->getPositionY());
    addOverlayChild(powerBankBar);

    // 5. to 8.: the top-right corner and the top middle.
    engine::ui::Button* bagBtn = frameButton("bag2.png", "", SMALL_BUTTON_BOX);
    const engine::Size bagSize = bagBtn->getContentSize();
    bagBtn->setPosition(engine::Vec2(W - bagSize.width / 2 - BAG_INSET_X, H - bagSize.height / 2 - BAG_INSET_Y));
    onTap(bagBtn, [this]() { openItems(); });
    addOverlayChild(bagBtn);
    bagButton = bagBtn;

    missionIcon = MissionIcon::create();
    missionIcon->setPosition(bagBtn->getPositionX() - MISSION_FROM_BAG, bagBtn->getPositionY());
    missionIcon->setCount(static_cast<int>(MissionData::getInstance()->getEntries().size()));
    onTap(missionIcon->getButton(), [this]() { showMissionDialog(); });
    addOverlayChild(missionIcon);
    missionButton = missionIcon;

    notification = Notification::create();
    notification->setPosition(W / 2, H - NOTIFICATION_FROM_TOP);
    addOverlayChild(notification);

    itemCounters = ItemCounterContainer::create();
    itemCounters->setPosition(W - COLUMN_FROM_RIGHT, H - COLUMN_FROM_TOP);
    addOverlayChild(itemCounters);

    // 9. to 12.: the action buttons, bottom right.
    const engine::Vec2 jumpAt(W - JUMP_INSET, JUMP_INSET);
    engine::ui::Button* jump = frameButton("jump_btn.png", "jump_btn_down.png", BIG_BUTTON_BOX);
    jump->setPosition(jumpAt);
    jump->addTouchEventListener([this, jump](engine::Ref*, Touch type) {
        switch (type) {
            case Touch::BEGAN:
                // Set before heroJump, so the jump already finds the button held.
                jumpHeld = true;
                heroJump();
                break;
            case Touch::MOVED:
                // Sliding off the button ends the hold. Sliding back does not restore it, since
                // only a new touch sets the flag.
                if (!jump->hitTest(jump->getTouchMovePosition())) jumpHeld = false;
                break;
            case Touch::ENDED:
            // A cancelled touch must clear the flag too, or the jump would stay held with no
            // finger on the button.
            case Touch::CANCELED:
                jumpHeld = false;
                break;
        }
    });
    addOverlayChild(jump);
    jumpButton = jump;

    engine::ui::Button* attack = frameButton("attack_btn.png", "attack_btn_down.png", BIG_BUTTON_BOX);
    attack->setPosition(engine::Vec2(jumpAt.x - ATTACK_FROM_JUMP, JUMP_INSET));
    attack->addTouchEventListener([this](engine::Ref*, Touch type) {
        // Attacks on the press and not on the release; holding the button does not repeat the
        // attack.
        if (type == Touch::BEGAN) heroAttack();
    });
    addOverlayChild(attack);
    attackButton = attack;

    engine::ui::Button* fireball = frameButton("fireball_btn.png", "fireball_btn_down.png", BIG_BUTTON_BOX);
    fireball->setPosition(jumpAt + engine::Vec2(0, FIREBALL_ABOVE_JUMP));
    fireballCountLabel = addCountLabel(fireball, FIREBALL_COUNT_COLOUR);
    fireball->setVisible(false);
    fireball->addTouchEventListener([this, fireball](engine::Ref*, Touch type) {
        if (type != Touch::BEGAN || hero == nullptr) return;
        // Asks the hero again at the press, because the button may still show from an earlier
        // refresh. With nothing left it hides and throws nothing.
        if (hero->getFireballCount() == 0) {
            fireball->setVisible(false);
            return;
        }
        heroThrow();
    });
    addOverlayChild(fireball);
    fireballButton = fireball;

    engine::ui::Button* bomb = frameButton("bomb_btn.png", "bomb_btn_down.png", BIG_BUTTON_BOX);
    // Twice the attack button's distance, so the three stand evenly in a row: with W at 960 the
    // bomb is at 654, attack at 772 and jump at 890.
    bomb->setPosition(jumpAt + engine::Vec2(-BOMB_FROM_JUMP, 0));
    bombCountLabel = addCountLabel(bomb, BOMB_COUNT_COLOUR);
    bomb->setVisible(false);
    bomb->addTouchEventListener([this, bomb](engine::Ref*, Touch type) {
        if (type != Touch::BEGAN || hero == nullptr) return;
        if (hero->getBombCount() == 0) {
            bomb->setVisible(false);
            return;
        }
        heroThrowBomb();
    });
    addOverlayChild(bomb);
    bombButton = bomb;

    // 13. and 14.
    joyStick = Settings::dirBtnMode == 1 ? new JoyStickButton() : new JoyStick(true);
    // The stick comes from plain new, so its first reference is handed to the pool here; being
    // added to the overlay in the same call keeps it alive.
    joyStick->autorelease();
    joyStick->setPosition(STICK_X, STICK_Y);
    addOverlayChild(joyStick);

    engine::ui::Button* reload =
        HudPicture::button("reload_btn.png", "reload_btn_down.png", engine::Size(RELOAD_BOX_W, RELOAD_BOX_H));
    reload->setPosition(engine::Vec2(W / 2, RELOAD_Y));
    reload->setTitleFontName(ItemCounter::FONT);
    reload->setTitleFontSize(RELOAD_FONT_SIZE);
    reload->setTitleColor(RELOAD_CAPTION_COLOUR);
    reload->setTitleText(Lang::getInstance()->getText(RELOAD_CAPTION));
    // refreshGUI does not touch this button, so whoever needs it must show it.
    reload->setVisible(false);
    onTap(reload, [this]() { heroReload(); });
    addOverlayChild(reload);
    reloadButton = reload;

    refreshGUI();
}

// The tests let this run while the hero or an element is missing. waterGunCounter is not built by
// createGUI, so it is often the case that needs them.
void Level::refreshGUI() {
    updateCoinCounter();
    if (waterGunCounter) waterGunCounter->setValue(getWGValue());
    updateMissionBadge();
    if (powerBankBar) {
        const Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
        // The bar follows ownership, not charge: an empty power bank still shows, with an empty
        // bar.
        powerBankBar->setVisible(bank != nullptr);
        if (bank != nullptr) powerBankBar->setValue(bank->value / FULL_CHARGE);
    }
    if (fireballButton && hero) {
        setCount(fireballCountLabel, hero->getFireballCount());
        fireballButton->setVisible(hero->getFireballCount() != 0);
    }
    if (bombButton && hero) {
        setCount(bombCountLabel, hero->getBombCount());
        bombButton->setVisible(hero->getBombCount() != 0);
    }
    if (hero && liveIcon) liveIcon->setLives(hero->getLives());
}

void Level::updateCoinCounter() {
    if (coinCounter) coinCounter->setCount(coinBalance);
}

void Level::onHeroChangeWeapon(int kind) {
    // Kind 0 hides the attack button; any other kind brings it back.
    if (attackButton) attackButton->setVisible(kind != 0);
}

// Creates the lantern button on the first call that finds both a lantern and a charged power bank.
// Later calls bring it in line with the lamp, or take it away when the bank is gone or empty.
void Level::showLanternButton() {
    const Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    if (!lanternButton) {
        if (!getEquipment(Equipment::TYPE_LANTERN) || !bank || bank->value <= 0) return;
        lanternButton = LanternButton::create(hero && hero->isUsingLamp());
        if (powerBankBar) {
            // Continues the top-left row: the button's left edge lies LANTERN_GAP to the right of
            // the power bank bar.
            const float x = powerBankBar->getPositionX() + powerBankBar->getContentSize().width / 2 +
                            lanternButton->getContentSize().width / 2 + LANTERN_GAP;
            lanternButton->setPosition(x, powerBankBar->getPositionY());
        }
        lanternButton->setCallback([this](engine::Node*, int code, int) {
            if (code == LanternButton::CODE_ON) {
                heroTurnOnLamp();
            } else if (code == LanternButton::CODE_OFF) {
                heroTurnOffLamp();
            }
        });
        addOverlayChild(lanternButton);
    }
    // Can be true only for a button made by an earlier call, because a new one has just passed the
    // same test.
    if (!bank || bank->value <= 0) {
        hideLanternButton();
        return;
    }
    lanternButton->setON(hero && hero->isUsingLamp());
}

void Level::hideLanternButton() {
    if (!lanternButton) return;
    // The field is cleared at once while the node goes to removeLater, so the next
    // showLanternButton builds a new button and does not reuse one on its way out.
    removeLater(lanternButton);
    lanternButton = nullptr;
}

void Level::showNotification(const std::string& title, const std::string& text, float seconds) {
    // Before createGUI has built the notification area the message is dropped, and no item is
    // created for it.
    if (notification) notification->addItem(NotificationItem::create(title, text, seconds));
}

void Level::clearNotification() {
    if (notification) notification->clear();
}

void Level::setMissionBtnHilite(float seconds) {
    if (seconds > 0) {
        missionHilite = true;
        // Period and timer start equal, so the first full period runs from this call. Zero or a
        // negative number only drops the flag and leaves both values as they were.
        missionHilitePeriod = missionHiliteTimer = seconds;
    } else {
        missionHilite = false;
    }
}
