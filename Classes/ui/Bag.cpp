/*
 * Shows the hero's items, equipment and weapons and turns presses into codes for the owner's
 * callback. A choice in main_ arrives at onMainPanel; a weapon opens its detail at once, while for
 * items and equipment the bag first asks the owner, who answers through showItemDetail2 or
 * showEquipmentDetail2. Action buttons go through reportAction, which tells the owner, closes the
 * detail and refreshes the main panel. One detail is open at a time, with main_ hidden behind it.
 * Closed panels are hidden at once and removed later by delayer_, which needs update to run.
 */
#include "Classes/ui/Bag.h"

#include <algorithm>
#include <ctime>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/ui/BagDialog.h"
#include "Classes/ui/ChargeDialog.h"
#include "Classes/ui/IconBattery.h"
#include "Classes/ui/IconPowerBank.h"
#include "Classes/ui/ItemConfirmation.h"
#include "Classes/ui/MainDialog.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

// Shared by all bags, and initBag sets it back to false, so setReadOnly has to be called after
// create.
bool Bag::readOnly = false;

namespace {

// The value that counts as 100 %; gauges divide by it to get a scale from 0 to 1.
constexpr float FULL = 100;
constexpr float BUTTON_Y = -180;
constexpr float BUTTON_SPREAD = 50;
constexpr float REASON_Y = -148;
constexpr float REASON_WIDTH = 500;
constexpr float REASON_SIZE = 32;
constexpr float ITEM_PICTURE_Y = 30;
constexpr float SWITCH_WIDTH = 220;
constexpr float RAISED_PICTURE_Y = 60;
const engine::Vec2 BATTERY_AT(-50, -120);
constexpr float BATTERY_FILL_Y = 3.3f;
const engine::Vec2 BATTERY_LABEL_AT(100, -3);
constexpr float SHIELD_PICTURE_Y = 40;
constexpr float SHIELD_TEXT_Y = -60;
const engine::Rect BAR_CENTRE(4, 4, 2, 2);
const engine::Size BAR_SIZE(150, 14);
constexpr float BAR_FILL_WIDTH = 146;
constexpr float BAR_FILL_HEIGHT = 10;
constexpr float SENSOR_PICTURE_Y = 50;
const engine::Rect GAUGE_CENTRE(2, 2, 2, 2);
const engine::Size GUN_GAUGE_SIZE(96, 14);
const engine::Vec2 GUN_GAUGE_AT(-54, 27);
constexpr float VIDEO_BUTTON_Y = -168;
constexpr float LOW_BATTERY = 50;
const engine::Color3B NOTE_COLOUR(112, 80, 40);
constexpr float NOTE_ANGLE = 15;

void playButton() {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
}

std::string text(int id) { return Lang::getInstance()->getText(id); }

/// The whole part of a value for display, held inside the int range.
int whole(float value) {
    // Written as a negated test so that NaN also gives 0. The cast drops the fraction, so 0.6
    // becomes 0, and the cap at 1e9 keeps a huge value from overflowing int.
    if (!(value > -1e9f)) return 0;
    return static_cast<int>(std::min(value, 1e9f));
}

engine::Node* addPicture(engine::Node* parent, const std::string& file, float y) {
    engine::Sprite* picture = engine::Sprite::create(file);
    // A picture that cannot be loaded gives null, so callers that move it afterwards test the
    // result first.
    if (!picture) return nullptr;
    picture->setName("picture");
    picture->setPositionY(y);
    parent->addChild(picture);
    return picture;
}

}  // namespace

Bag* Bag::create(float width, float height, std::vector<PickableData>* items, std::vector<Equipment>* equipment,
                 std::vector<Weapon>* weapons) {
    auto* bag = new Bag();
    if (!bag->initBag(width, height, items, equipment, weapons)) {
        // Autorelease comes only after a successful init, so a failed bag is deleted here.
        delete bag;
        return nullptr;
    }
    bag->autorelease();
    return bag;
}

bool Bag::initBag(float width, float height, std::vector<PickableData>* items, std::vector<Equipment>* equipment,
                  std::vector<Weapon>* weapons) {
    if (!init()) return false;
    setContentSize(engine::Size(width, height));
    setAnchorPoint(engine::Vec2(0, 0));
    scheduleUpdate();
    // The bag keeps these pointers and reads the lists again for every detail, so the lists must
    // outlive it. They may shrink or grow in the meantime, which is why indexes are checked on
    // each use.
    items_ = items;
    equipment_ = equipment;
    weapons_ = weapons;
    readOnly = false;
    // Runs before the main panel is created, so that the panel is built from the refilled charge.
    refillRobot();
    main_ = MainDialog::create(items, equipment, weapons, false);
    if (!main_) return false;
    main_->setPosition(width / 2, height / 2);
    main_->setCallback([this](engine::Node*, int code, int index) { onMainPanel(code, index); });
    addChild(main_);
    return true;
}

// Gives an empty magnet robot a full charge once the day it fell asleep is over. It acts when the
// charge is exactly 0, the robot has not died and today's day of the month differs from the stored
// one: asleep on the 14th, it stays empty on the 14th and has 100 on the 15th. The first robot
// record found settles the matter.
void Bag::refillRobot() {
    if (!equipment_) return;
    for (Equipment& record : *equipment_) {
        if (record.kind != Equipment::TYPE_ROBOT_MAGNETA) continue;
        if (record.value != 0) return;
        GData* data = GData::getInstance();
        if (data->isMagnetaDied()) return;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        if (local.tm_mday == data->getMagnetaSleepDate()) return;
        record.value = FULL;
        // Days of the month run from 1 to 31, so 0 matches no day and means that no sleep date is
        // held.
        data->setMagnetaSleepDate(0);
        return;
    }
}

// Takes a snapshot of the hero that the details read while they are being built. It does not touch
// a panel already open, so it has to be called before the detail that depends on it.
void Bag::setHeroStates(bool lampOn, bool inAir, bool crawling, bool shieldOn, int fireballs, int bombs,
                        int shieldKind) {
    lampOn_ = lampOn;
    inAir_ = inAir;
    crawling_ = crawling;
    shieldOn_ = shieldOn;
    fireballs_ = fireballs;
    bombs_ = bombs;
    shieldKind_ = shieldKind;
}

void Bag::setReadOnly() {
    // Details test this flag while they are built, so one that is already open keeps its buttons.
    readOnly = true;
    if (main_) main_->setReadOnly(true);
}

// Only the stage is kept; at stage 0 the robot's detail shows no switch.
void Bag::setProgress(int stage, int) { stage_ = stage; }

// Drives the delayed removals. Without it, closed panels would stay as hidden children of the bag.
void Bag::update(float dt) { delayer_.update(dt); }

void Bag::onMainPanel(int code, int index) {
    // Kept because the weapon button reads it at the moment of the press.
    selectedIndex_ = index;
    if (code == BagDialog::CODE_CLOSE) {
        call(CODE_CLOSE, 0);
    } else if (code == MainDialog::CODE_WEAPON) {
        showWeaponDetail(index);
    } else if (code == MainDialog::CODE_EQUIPMENT) {
        showEquipmentDetail(index);
    } else if (code == MainDialog::CODE_ITEM) {
        showItemDetail(index);
    }
}

// Tells the caller whether the whole bag may go. Without force it peels off one layer per call:
// with the charge dialog open, the first call closes that dialog and returns false, and the second
// returns true. A detail and its confirmation count as one layer.
bool Bag::close(bool force) {
    if (force) return true;
    if (chargeDialog_) {
        hideChargeDialog();
        return false;
    }
    if (confirmation_ || detail_) {
        hideDetail();
        return false;
    }
    return true;
}

void Bag::showEquipments() {
    if (main_) main_->showEquipments();
}

void Bag::showItems() {
    if (main_) main_->showItems();
}

// Closes the detail and its confirmation together and brings the main panel back; with nothing
// open it just shows that panel. The pointers are cleared at once although the nodes live a little
// longer, so a new detail can open in the same frame, as refreshItemDetail does.
void Bag::hideDetail() {
    if (main_) main_->setVisible(true);
    // A braced list needs one element type, hence the cast to the base class.
    for (engine::Node* panel : {static_cast<engine::Node*>(detail_), confirmation_}) {
        if (!panel) continue;
        panel->setVisible(false);
        // Removed on a later frame: the press that closed it is still running.
        delayer_.addDelay(0, [this, panel]() { removeChild(panel, true); });
    }
    detail_ = nullptr;
    confirmation_ = nullptr;
    itemDetailOpen_ = false;
}

// Rebuilds an open item detail after its record has changed. An open confirmation blocks this,
// since the player is still answering it. The old detail must be closed first, because
// showItemDetail2 refuses to run while detail_ is set.
void Bag::refreshItemDetail() {
    if (!itemDetailOpen_ || !detail_ || confirmation_) return;
    hideDetail();
    // The record may be gone, for instance when the last entry was used up and the index now
    // equals the size; then only the main panel is refreshed.
    if (!items_ || itemDetailIndex_ < 0 || itemDetailIndex_ >= static_cast<int>(items_->size())) {
        if (main_) main_->refresh();
        return;
    }
    // The owner's last answer still holds for the same record.
    showItemDetail2(itemAllowed_, itemMessage_);
}

void Bag::onRewarded() {
    showItems();
    showEquipments();
}

// Opens charging for the item whose detail was asked for last, and only if that is a battery. An
// open dialog, a missing list or a stale index makes the call do nothing.
void Bag::showChargeDialog() {
    if (chargeDialog_ || !items_ || !equipment_ || itemDetailIndex_ < 0 ||
        itemDetailIndex_ >= static_cast<int>(items_->size()))
        return;
    PickableData& battery = (*items_)[static_cast<size_t>(itemDetailIndex_)];
    if (battery.id != PickableItem::BATTERY) return;
    ChargeDialog* dialog = ChargeDialog::create(battery, equipment_);
    if (!dialog) return;
    // Comes after the dialog has been created, so a failure leaves the detail as it was.
    // hideDetail shows the main panel, which is why that panel is hidden again straight after.
    hideDetail();
    if (main_) main_->setVisible(false);
    dialog->setName("charge");
    dialog->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    dialog->setCallback([this](engine::Node* node, int, int) {
        // A report from a dialog that has already been closed fails this test and is ignored.
        if (node == chargeDialog_) hideChargeDialog();
    });
    addChild(dialog, 2);
    chargeDialog_ = dialog;
}

// Clears chargeDialog_ before stopping the charge, so that a report made by the dialog while it
// stops no longer matches and cannot start a second close.
void Bag::hideChargeDialog() {
    if (!chargeDialog_) return;
    ChargeDialog* dialog = chargeDialog_;
    chargeDialog_ = nullptr;
    dialog->stopCharge();
    dialog->setVisible(false);
    delayer_.addDelay(0, [this, dialog]() { removeChild(dialog, true); });
    if (main_) {
        main_->setVisible(true);
        // The lanterns' charges changed.
        main_->refresh();
    }
}

// Builds the frame that all three kinds of detail share, hides the main panel and sets detail_.
// The callers make sure that no detail is open, since detail_ is simply overwritten here. Null
// means that nothing was opened and the main panel is still visible.
BagDialog* Bag::openDetail(const std::string& title) {
    BagDialog* detail = BagDialog::create(BagDialog::KIND_DETAIL);
    if (!detail) return nullptr;
    detail->setName("detail");
    detail->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    if (engine::Label* label = BagDialog::makeLabel(title, BagDialog::TITLE_SIZE, BagDialog::dark())) {
        label->setName("title");
        label->setPosition(BagDialog::TITLE_X, BagDialog::TITLE_Y);
        detail->addChild(label);
    }
    detail->setCallback([this](engine::Node*, int code, int) {
        if (code == BagDialog::CODE_CLOSE) hideDetail();
    });
    if (main_) main_->setVisible(false);
    // Layer 1 keeps the detail above the main panel and below the confirmation and the charge
    // dialog, which use 2.
    addChild(detail, 1);
    detail_ = detail;
    return detail;
}

// The order matters: the owner acts first, while the list still matches the index it is given, and
// the main panel is refreshed last so that it shows what the owner changed.
void Bag::reportAction(int code, int arg) {
    call(code, arg);
    hideDetail();
    if (main_) main_->refresh();
}

// Adds a button to the open detail that sends code and arg to the owner. It returns null when no
// detail is open or the button cannot be made, so callers test the result before placing it.
engine::ui::Button* Bag::addActionButton(const std::string& label, const std::string& name, const engine::Vec2& at,
                                         int code, int arg) {
    if (!detail_) return nullptr;
    engine::ui::Button* button = Settings::createButton(label);
    if (!button) return nullptr;
    button->setName(name);
    button->setPosition(at);
    // One press per detail: the panel is gone before a second could count.
    button->addClickEventListener([this, button, code, arg](engine::Ref*) {
        // Disabled before the report. The button still exists after reportAction, because
        // hideDetail only hides the panel and leaves the removal to a later update.
        button->setTouchEnabled(false);
        reportAction(code, arg);
        playButton();
    });
    detail_->addChild(button, 1);
    return button;
}

// --- weapons -------------------------------------------------------------------------------------

void Bag::showWeaponDetail(int index) {
    // Needs no answer from the owner: the weapon and the state kept in the bag decide which button
    // appears. An open detail or an index outside the list ends the call.
    if (detail_ || !weapons_ || index < 0 || index >= static_cast<int>(weapons_->size())) return;
    const Weapon weapon = (*weapons_)[static_cast<size_t>(index)];
    BagDialog* detail = openDetail(weapon.getTitle());
    if (!detail) return;
    addPicture(detail, weapon.getIconBig(), 0);
    if (weapon.getType() == Weapon::WATER_GUN) {
        const char* frame = weapon.getValue2() == 1   ? "gun_indicator_lava.png"
                            : weapon.getValue2() == 3 ? "gun_indicator_toxic.png"
                                                      : "gun_indicator_water.png";
        if (auto* gauge = engine::Scale9Sprite::createWithSpriteFrameName(frame, GAUGE_CENTRE)) {
            gauge->setContentSize(GUN_GAUGE_SIZE);
            gauge->setAnchorPoint(engine::Vec2(0, 0));
            gauge->setPosition(GUN_GAUGE_AT);
            // The left edge is the anchor, so the bar shrinks towards the left. A value of 45
            // gives 0.45, while 120 is held at 1 and a negative value at 0.
            gauge->setScaleX(std::clamp(weapon.getValue() / FULL, 0.0f, 1.0f));
            detail->addChild(gauge);
        }
    }
    if (readOnly) return;
    // The racket can be equipped only while batteryState_ has reached RACKET_CHARGE; other weapons
    // have no such condition.
    const bool canEquip = weapon.getType() != Weapon::RACKET || batteryState_ >= RACKET_CHARGE;
    engine::ui::Button* button = nullptr;
    // Tested before canEquip, so a racket in hand can still be put away when the charge has
    // dropped too low to equip it.
    if (weapon.getType() == GData::getInstance()->getActiveWeapon()) {
        button = addActionButton(text(TEXT_PUT_AWAY), "put_away", engine::Vec2(0, BUTTON_Y), CODE_PUT_AWAY, 0);
    } else if (canEquip) {
        button = addActionButton(text(6), "equip", engine::Vec2(0, BUTTON_Y), CODE_CHOOSE_WEAPON, index);
    } else if (engine::Label* reason = BagDialog::makeLabel(text(62), REASON_SIZE, BagDialog::dark())) {
        reason->setName("reason");
        reason->setDimensions(REASON_WIDTH, 0);
        reason->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        reason->setPosition(0, REASON_Y);
        detail->addChild(reason);
    }
    if (button)
        button->addClickEventListener([this, button](engine::Ref*) {
            button->setTouchEnabled(false);
            // The button's name tells which of the two was made. Equipping sends the index stored
            // by onMainPanel; putting away has no index to send.
            reportAction(button->getName() == "equip" ? CODE_CHOOSE_WEAPON : CODE_PUT_AWAY,
                         button->getName() == "equip" ? selectedIndex_ : 0);
            if (main_) main_->updateArmorState();
            playButton();
        });
}

// --- equipment -------------------------------------------------------------------------------------

void Bag::showEquipmentDetail(int index) {
    // Remembers the index and asks the owner, sending the record's kind and not its index. Nothing
    // opens until the owner calls showEquipmentDetail2. A read-only bag skips the question;
    // passing true is harmless to it, since buildEquipmentDetail hides the switch there.
    if (detail_ || !equipment_ || index < 0 || index >= static_cast<int>(equipment_->size())) return;
    equipmentDetailIndex_ = index;
    if (readOnly) {
        showEquipmentDetail2(true);
        return;
    }
    call(CODE_EQUIPMENT_DETAIL, (*equipment_)[static_cast<size_t>(index)].kind);
}

// The owner's answer to CODE_EQUIPMENT_DETAIL. The index is checked again, because the list may
// have changed between question and answer.
void Bag::showEquipmentDetail2(bool allowed) {
    if (detail_ || !equipment_ || equipmentDetailIndex_ < 0 ||
        equipmentDetailIndex_ >= static_cast<int>(equipment_->size()))
        return;
    // A copy, so the panel is built from one fixed state of the record.
    const Equipment record = (*equipment_)[static_cast<size_t>(equipmentDetailIndex_)];
    if (!openDetail(record.name)) return;
    buildEquipmentDetail(record, allowed);
}

// Fills the detail for one kind of equipment. The cases add their pictures and set switchCode,
// switchText and switchShown; the single button is built from these after the switch statement.
// switchShown starts as false, so a case that leaves it alone, such as the dictionary, ends up
// with no visible button.
void Bag::buildEquipmentDetail(const Equipment& record, bool allowed) {
    BagDialog* detail = detail_;
    const int charge = whole(record.value);
    engine::Node* battery = nullptr;
    if (record.kind == Equipment::TYPE_POWER_BANK || record.kind == Equipment::TYPE_ROBOT_MAGNETA) {
        battery = engine::Sprite::create("images/battery_icon.png");
        if (battery) {
            battery->setName("battery");
            battery->setAnchorPoint(engine::Vec2(0, 0));
            battery->setPosition(BATTERY_AT);
            if (engine::Sprite* fill = engine::Sprite::create("images/battery_icon_pct.png")) {
                fill->setAnchorPoint(engine::Vec2(0.5f, 0));
                fill->setPosition(battery->getContentSize().width / 2, BATTERY_FILL_Y);
                // The anchor is at the bottom, so the fill grows upwards: a charge of 40 scales it
                // to 0.4 of its height.
                fill->setScaleY(static_cast<float>(charge) / FULL);
                battery->addChild(fill);
            }
            if (engine::Label* pct = BagDialog::makeLabel(std::to_string(charge) + "%", 28, BagDialog::ink())) {
                pct->setAnchorPoint(engine::Vec2(1, 0));
                pct->setPosition(BATTERY_LABEL_AT);
                battery->addChild(pct);
            }
            detail->addChild(battery);
        }
    }
    int switchCode = CODE_EQUIPMENT_ON;
    std::string switchText = text(6);
    bool switchShown = false;
    engine::Node* picture = nullptr;
    switch (record.kind) {
        case Equipment::TYPE_POWER_BANK:
            if (IconPowerBank* gauge = IconPowerBank::create(record.value)) {
                gauge->autorelease();
                gauge->setName("picture");
                detail->addChild(gauge);
            }
            break;
        case Equipment::TYPE_ROBOT_MAGNETA: {
            // A dead robot gets its own picture and label in place of the gauge, and leaving the
            // case here keeps the switch hidden.
            if (GData::getInstance()->isMagnetaDied()) {
                addPicture(detail, "images/icon_mag_dead_big.png", 0);
                if (battery) battery->setVisible(false);
                if (engine::Label* broken = BagDialog::makeLabel(
                        Lang::getInstance()->getLang() == 1 ? "Rusak" : "Broken", 32, BagDialog::ink())) {
                    broken->setName("broken");
                    broken->setPositionY(-100);
                    detail->addChild(broken);
                }
                break;
            }
            picture = addPicture(detail, record.iconBig, 0);
            switchText = text(64);
            // charge is the whole part, so a robot at 0.6 is treated as empty too. Neither an
            // empty robot nor one in a read-only bag reaches the switch below.
            if (readOnly || charge == 0) {
                if (charge == 0 && battery) {
                    if (engine::Sprite* flash = engine::Sprite::create("images/items_battery_flash.png")) {
                        flash->setScale(0.4f);
                        flash->setPosition(battery->getContentSize().width / 2,
                                           battery->getContentSize().height / 2 - 4);
                        battery->addChild(flash);
                    }
                    if (engine::Label* empty = BagDialog::makeLabel(text(70), 32, BagDialog::dark())) {
                        empty->setPosition(0, battery->getPositionY() - 30);
                        detail->addChild(empty);
                    }
                }
                // The video is offered below 50, but only inside this branch: a robot at 30 in a
                // normal bag gets the switch instead, while in a read-only bag it gets the video
                // button.
                if (record.value < LOW_BATTERY && Settings::videoReady) {
                    if (engine::ui::Button* video = Settings::createButton3(text(66))) {
                        video->setName("video");
                        video->setPosition(engine::Vec2(0, VIDEO_BUTTON_Y));
                        // The panel stays open: the owner's video refills the robot.
                        video->addClickEventListener([this](engine::Ref*) { call(CODE_VIDEO, 0); });
                        detail->addChild(video, 1);
                        if (engine::Sprite* icon = engine::Sprite::create("images/video_icon.png")) {
                            icon->setPosition(video->getPosition() + engine::Vec2(-100, 19));
                            detail->addChild(icon, 2);
                        }
                    }
                    // Makes room for the button: the picture goes up to 60 and the battery from
                    // -120 to -60.
                    if (picture) picture->setPositionY(RAISED_PICTURE_Y);
                    if (battery) battery->setPositionY(battery->getPositionY() + RAISED_PICTURE_Y);
                }
                break;
            }
            const int active = GData::getInstance()->getActiveRobotID();
            // The switch needs an active robot id other than -1, a stage other than 0 and the
            // owner's consent.
            switchShown = active != -1 && stage_ != 0 && allowed;
            if (switchShown) {
                if (picture) picture->setPositionY(RAISED_PICTURE_Y);
                if (battery) battery->setPositionY(battery->getPositionY() + RAISED_PICTURE_Y);
                // Only the label tells whether the robot is already active; the code sent is the
                // same in both cases.
                if (active == record.kind) switchText = text(67);
            }
            break;
        }
        case Equipment::TYPE_SHIELD: {
            addPicture(detail, record.iconBig, SHIELD_PICTURE_Y);
            if (engine::Label* label = BagDialog::makeLabel(text(77), 26, BagDialog::slate())) {
                label->setPositionY(SHIELD_TEXT_Y);
                detail->addChild(label);
            }
            if (auto* bar = engine::Scale9Sprite::create(BAR_CENTRE, "images/shield_rect1.png")) {
                bar->setContentSize(BAR_SIZE);
                bar->setPosition(0, SHIELD_TEXT_Y - 20);
                detail->addChild(bar);
                if (auto* fill = engine::Scale9Sprite::create(BAR_CENTRE, "images/shield_rect2.png")) {
                    fill->setName("durability");
                    // At 100 the fill is 146 wide inside a bar of 150, which leaves 2 on each
                    // side; at 50 it is 73. A negative value gives an empty bar.
                    fill->setContentSize(
                        engine::Size(std::max(0.0f, record.value) * BAR_FILL_WIDTH / FULL, BAR_FILL_HEIGHT));
                    fill->setAnchorPoint(engine::Vec2(0, 0.5f));
                    fill->setPosition(-BAR_SIZE.width / 2 + 2, SHIELD_TEXT_Y - 20);
                    detail->addChild(fill);
                }
            }
            if (engine::Label* value = BagDialog::makeLabel(std::to_string(charge) + " %", 24, BagDialog::slate())) {
                value->setName("value");
                value->setPositionY(SHIELD_TEXT_Y - 40);
                detail->addChild(value);
            }
            // shieldKind_ names the shield being worn: 1 for this one, 2 for TYPE_SHIELD2. Take
            // off is offered only on the detail of the shield in use, so the other one still
            // offers to be put on.
            if (shieldOn_ && shieldKind_ == 1) {
                switchCode = CODE_EQUIPMENT_OFF;
                switchText = text(TEXT_TAKE_OFF);
            }
            switchShown = allowed;
            break;
        }
        case Equipment::TYPE_SHIELD2:
            addPicture(detail, record.iconBig, 0);
            if (shieldOn_ && shieldKind_ == 2) {
                switchCode = CODE_EQUIPMENT_OFF;
                switchText = text(TEXT_TAKE_OFF);
            }
            switchShown = allowed;
            break;
        case Equipment::TYPE_LANTERN:
            addPicture(detail, record.iconBig, 0);
            // lampOn_ comes from setHeroStates, so code and label follow the state of the lamp at
            // that time.
            switchCode = lampOn_ ? CODE_EQUIPMENT_OFF : CODE_EQUIPMENT_ON;
            switchText = text(lampOn_ ? 23 : 22);
            switchShown = allowed;
            break;
        case Equipment::TYPE_CAT_DICTIONARY:
            addPicture(detail, record.iconBig, 0);
            break;
        case Equipment::TYPE_DIVE_TOOL:
            addPicture(detail, record.iconBig, 0);
            if (engine::Label* label = BagDialog::makeLabel(text(8), 28, BagDialog::ink())) {
                label->setPosition(0, -160);
                detail->addChild(label);
            }
            break;
        case Equipment::TYPE_SENSOR:
            addPicture(detail, record.iconBig, SENSOR_PICTURE_Y);
            if (engine::Label* label = BagDialog::makeLabel(text(93), 28, BagDialog::ink())) {
                label->setDimensions(REASON_WIDTH, 0);
                label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
                label->setPosition(0, readOnly ? -160 : -120);
                detail->addChild(label);
            }
            // Unlike the lamp and the shields, the sensor's state is read from Equipment and not
            // from the values given to setHeroStates.
            switchCode = Equipment::isSensorActive() ? CODE_EQUIPMENT_OFF : CODE_EQUIPMENT_ON;
            switchText = text(Equipment::isSensorActive() ? 67 : 64);
            switchShown = allowed;
            break;
        default:
            addPicture(detail, record.iconBig, 0);
            switchShown = allowed;
            break;
    }
    // Made for every kind and then shown or hidden. The argument is the index in the list, whereas
    // the earlier question to the owner carried the kind.
    engine::ui::Button* button =
        addActionButton(switchText, "switch", engine::Vec2(0, BUTTON_Y), switchCode, equipmentDetailIndex_);
    if (button) {
        button->setContentSize(engine::Size(SWITCH_WIDTH, button->getContentSize().height));
        button->setVisible(switchShown && !readOnly);
        // Touch is switched off along with visibility, so that a hidden button takes no press.
        button->setTouchEnabled(switchShown && !readOnly);
    }
}

// --- items -----------------------------------------------------------------------------------------------

void Bag::showItemDetail(int index) {
    // Works like showEquipmentDetail: it remembers the index, sends the item's id and waits for
    // showItemDetail2. A read-only bag opens the detail directly, with nothing allowed.
    if (detail_ || !items_ || index < 0 || index >= static_cast<int>(items_->size())) return;
    itemDetailIndex_ = index;
    if (readOnly) {
        showItemDetail2(false, "");
        return;
    }
    call(CODE_ITEM_DETAIL, (*items_)[static_cast<size_t>(index)].id);
}

// The owner's answer to CODE_ITEM_DETAIL, also called by refreshItemDetail with the stored answer.
// It builds the picture first, then settles usable and useLabel, and adds the buttons last.
void Bag::showItemDetail2(bool allowed, const std::string& message) {
    if (detail_ || !items_ || itemDetailIndex_ < 0 || itemDetailIndex_ >= static_cast<int>(items_->size())) return;
    const int index = itemDetailIndex_;
    // A copy, because the confirmation needs the record after this method has returned.
    const PickableData item = (*items_)[static_cast<size_t>(index)];
    BagDialog* detail = openDetail(item.title);
    if (!detail) return;
    itemDetailOpen_ = true;
    // Kept so that refreshItemDetail can rebuild the panel without asking the owner again.
    itemAllowed_ = allowed;
    itemMessage_ = message;
    engine::Node* picture = nullptr;
    if (item.id == PickableItem::BATTERY) {
        // A battery shows its charge in place of a picture.
        if (IconBattery* gauge = IconBattery::create(item.value / FULL)) {
            gauge->setName("picture");
            gauge->setPositionY(ITEM_PICTURE_Y);
            detail->addChild(gauge);
            picture = gauge;
        }
    } else {
        picture = addPicture(detail, item.iconBig, ITEM_PICTURE_Y);
    }
    std::string useLabel = item.useLabel;
    // A label of its own makes an item usable without looking at allowed. An item without one
    // needs both the owner's consent and a message, which becomes the label; consent with an empty
    // message gives no button.
    bool usable = !useLabel.empty();
    if (!usable && allowed && !message.empty()) {
        useLabel = message;
        usable = true;
    }
    if (readOnly) {
        // The description takes the place of the buttons; without one the picture moves to the
        // middle.
        usable = false;
        if (!item.description.empty()) {
            if (engine::Label* label = BagDialog::makeLabel(item.description, REASON_SIZE, BagDialog::dark())) {
                label->setName("description");
                label->setDimensions(REASON_WIDTH, 0);
                label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
                label->setPosition(0, REASON_Y);
                detail->addChild(label);
            }
        } else if (picture) {
            picture->setPositionY(0);
        }
    }
    const int active = GData::getInstance()->getActiveWeapon();
    // This and the next four tests can only take usable away, so their order does not matter. They
    // cover items that make no sense in the hero's present state, such as water without the water
    // gun in hand or a bomb while one is already counted in bombs_.
    if (!item.usableInAir && inAir_) usable = false;
    if (item.id == PickableItem::WATER && active != Weapon::WATER_GUN) usable = false;
    if (item.id == PickableItem::CP_PORT && crawling_) usable = false;
    if (item.id == PickableItem::KAME && fireballs_ >= 1) usable = false;
    if (item.id == PickableItem::BOMB && bombs_ >= 1) usable = false;
    // Changes the label only; whether poison can be used was settled above.
    if (item.id == PickableItem::POISON && active == Weapon::WATER_GUN) useLabel = text(30);
    if (item.id == PickableItem::PWD) {
        // Draws the number held by GData over the picture, turned by 15 degrees to lie along the
        // note.
        if (engine::Label* code =
                BagDialog::makeLabel(std::to_string(GData::getInstance()->getPassword()), 30, NOTE_COLOUR)) {
            code->setName("code");
            code->setRotation(NOTE_ANGLE);
            code->setPosition(0, 20);
            detail->addChild(code);
        }
    }
    // Kinds in disabledKinds_ keep their picture and title but get neither use nor drop, since the
    // method returns before the buttons.
    const bool disabled = std::find(disabledKinds_.begin(), disabledKinds_.end(), item.id) != disabledKinds_.end();
    if (disabled) {
        if (picture) picture->setPositionY(0);
        return;
    }
    const bool droppable = item.droppable && !readOnly;
    engine::ui::Button* use = nullptr;
    if (usable) {
        use = addActionButton(useLabel, "use", engine::Vec2(0, BUTTON_Y), CODE_USE, index);
        if (use && !item.confirmText.empty()) {
            // Asked first: the use is reported by the confirmation's OK.
            use->addClickEventListener([this, item](engine::Ref*) {
                playButton();
                showConfirmation(item);
            });
        }
    }
    engine::ui::Button* drop =
        droppable ? addActionButton(text(1), "drop", engine::Vec2(0, BUTTON_Y), CODE_DROP, index) : nullptr;
    if (use && drop) {
        // Two buttons stand side by side, each moved by half its own width plus 50. With a width
        // of 200 their centres are at 150 and -150, which leaves a gap of 100. A lone button stays
        // in the middle.
        use->setPositionX(use->getContentSize().width / 2 + BUTTON_SPREAD);
        drop->setPositionX(-drop->getContentSize().width / 2 - BUTTON_SPREAD);
    }
    // With no button below it the picture can take the middle. A read-only bag is left out because
    // its picture was placed above to suit the description.
    if (!use && !drop && picture && !readOnly) picture->setPositionY(0);
}

// Asks before an item is used. The detail is hidden and not closed, so that a refusal can bring it
// back.
void Bag::showConfirmation(const PickableData& item) {
    if (!detail_ || confirmation_) return;
    ItemConfirmation* confirmation = ItemConfirmation::create(item.title, item.iconBig, item.confirmText);
    if (!confirmation) return;
    // Fixed at opening, so the use is reported for the item that was asked about.
    const int index = itemDetailIndex_;
    detail_->setVisible(false);
    confirmation->setName("confirmation");
    confirmation->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    confirmation->setCallback([this, index](engine::Node* node, int code, int) {
        // Ignores a report from a confirmation that has already been closed or replaced.
        if (confirmation_ != node) return;
        if (code == ItemConfirmation::CODE_OK) {
            // reportAction ends in hideDetail, which clears away both the confirmation and the
            // hidden detail.
            reportAction(CODE_USE, index);
        } else {
            // On refusal only the confirmation goes. hideDetail would not do here, as it would
            // close the detail too and show the main panel.
            confirmation_ = nullptr;
            node->setVisible(false);
            delayer_.addDelay(0, [this, node]() { removeChild(node, true); });
            if (detail_) detail_->setVisible(true);
        }
    });
    addChild(confirmation, 2);
    confirmation_ = confirmation;
}
