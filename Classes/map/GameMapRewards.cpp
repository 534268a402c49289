// The world map's rewards: the floating daily reward, the daily-reward
// dialog with its pass-card descriptions, the video offer and the grant of
// a watched rewarded video. A video request remembers what it is for (the
// pending reward); the grant reads and clears it before paying, so one
// request pays once however often the host reports the video.
#include <string>
#include <vector>

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableData.h"
#include "Classes/map/GameMap.h"
#include "Classes/map/GameMapEvent.h"
#include "Classes/map/GameMapFloatReward.h"
#include "Classes/map/MapMenu.h"
#include "Classes/map/MapRecord.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/DailyReward.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/Equipment.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/LayerBlock.h"

namespace {

constexpr const char* GRANT_SOUND = "abs-double_coins.ogg";
// Lang text used as the label of the offer's watch button.
constexpr int VIDEO_TEXT_ID = 37;
constexpr float OFFER_TITLE_SIZE = 36;
constexpr float OFFER_TEXT_SIZE = 28;
// The offer's positions are relative to the dialog box, not the screen. The second text line
// stands at 120 - 35 = 85.
constexpr float OFFER_TITLE_Y = 120;
constexpr float OFFER_TEXT_BELOW = 35;
constexpr float OFFER_SACK_Y = -20;
constexpr float OFFER_BUTTON_Y = -150;
// Measured from the watch button's position: (0, -150) puts the icon at (-87, -131).
const engine::Vec2 OFFER_VIDEO_ICON(-87, 19);
constexpr float PASS_TEXT_SIZE = 32;
constexpr float PASS_TEXT_Y = -120;

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

void track(const char* name) { Kerno::EventTracker::getInstance()->trackEvent(name, 1); }

}  // namespace

// --- floating reward and daily-reward dialog ------------------------------------------------------------

void GameMap::addFloatReward() {
    // The dialog is built from this date, so without one the reward isn't offered.
    if (Settings::now.empty()) return;
    int stage = 0;
    GData::getInstance()->getPlayProgress(&stage, nullptr);
    if (stage < Settings::gameMapCoinsRewardStageMin) return;
    floatReward_ = GameMapFloatReward::create();
    addChild(floatReward_);
    floatReward_->setPosition(getWidth() - FLOAT_REWARD_FROM_RIGHT, FLOAT_REWARD_Y);
    floatReward_->setCallback([this](engine::Node*, int code, int) {
        if (code != GameMapFloatReward::CODE_TAPPED) return;
        playSound("button");
        showDailyRewardDialog();
    });
}

void GameMap::showDailyRewardDialog() {
    // One dialog and one backdrop at a time: a second tap behind the
    // backdrop cannot reach the reward, but a stale one is closed first.
    hideDailyRewardDialog();
    // Added before the dialog, so it lies beneath it. The video offer keeps its backdrop in the
    // same field.
    dialogBackdrop_ = LayerBlock::create(engine::Color4B(0, 0, 0, BACKDROP_ALPHA));
    if (dialogBackdrop_) addOverlayChild(dialogBackdrop_);
    dailyReward_ = DailyReward::create(Settings::now, GData::getInstance()->getDailyRewardDate());
    dailyReward_->setPosition(getWidth() / 2, getHeight() / 2);
    addOverlayChild(dailyReward_);
    dailyReward_->setCallback([this](engine::Node*, int code, int param) { onDailyReward(code, param); });
}

// Does nothing when no dialog is open. The dialog goes to removeLater instead of being removed
// here, because this also runs from inside the dialog's own callback. Its pointer is cleared at
// once, so a new dialog can be built straight away, as a claim does.
void GameMap::hideDailyRewardDialog() {
    if (!dailyReward_) return;
    if (dialogBackdrop_) dialogBackdrop_->removeFromParentAndCleanup(true);
    dialogBackdrop_ = nullptr;
    removeLater(dailyReward_);
    dailyReward_ = nullptr;
}

void GameMap::onDailyReward(int code, int param) {
    switch (code) {
        case DialogBox::CODE_CLOSED:
            hideDailyRewardDialog();
            break;
        case DailyReward::CODE_CLAIMED:
            // Closing and reopening builds a new box from the reward date read again from GData,
            // so the dialog shows the state after the claim.
            hideDailyRewardDialog();
            showDailyRewardDialog();
            call(GameMapEvent::SAVE, -1);
            coinCounter_->setCount(GData::getInstance()->getTotalCoins());
            break;
        case DailyReward::CODE_VIDEO:
            // Set before the request goes out: should the host answer within the call, onRewarded
            // must already find what to pay.
            pendingReward_ = REWARD_COINS;
            call(GameMapEvent::REWARDED_VIDEO, -1);
            break;
        case DailyReward::CODE_DESCRIPTION:
            showPassCard(param);
            break;
        default:
            break;
    }
}

// Hides the daily reward while the card is open instead of closing it, so that it and its backdrop
// are there to return to. The visibility test also keeps a second card from opening over the
// first.
void GameMap::showPassCard(int kind) {
    if (!dailyReward_ || !dailyReward_->isVisible()) return;
    dailyReward_->setVisible(false);
    const PickableData card(kind);
    DialogBox* dialog = DialogBox::create(card.title, DIALOG_WIDTH, DIALOG_HEIGHT);
    dialog->setName("pass card");
    dialog->addChild(Picture::file(card.iconBig, engine::Size(96, 96)));
    if (engine::Label* text = DialogBox::makeText(card.description, PASS_TEXT_SIZE)) {
        text->setPosition(0, PASS_TEXT_Y);
        dialog->addChild(text);
    }
    dialog->setPosition(getWidth() / 2, getHeight() / 2);
    addOverlayChild(dialog);
    dialog->setCallback([this](engine::Node* node, int closed, int) {
        if (closed != DialogBox::CODE_CLOSED) return;
        removeLater(node);
        // Checked again because the daily reward may have been closed while the card was open.
        if (dailyReward_) dailyReward_->setVisible(true);
    });
}

// --- the video offer ---------------------------------------------------------------------------------

void GameMap::showRewardDialog() {
    // The pointer doubles as the open flag. A second offer would overwrite it and the backdrop
    // pointer, leaving the first pair on screen with nothing to close it.
    if (rewardDialog_) return;
    const bool indonesian = Lang::getInstance()->getLang() == 1;
    dialogBackdrop_ = LayerBlock::create(engine::Color4B(0, 0, 0, BACKDROP_ALPHA));
    if (dialogBackdrop_) addOverlayChild(dialogBackdrop_);
    rewardDialog_ = DialogBox::create("Reward", DIALOG_WIDTH, DIALOG_HEIGHT);
    rewardDialog_->setPosition(getWidth() / 2, getHeight() / 2);
    addOverlayChild(rewardDialog_);
    rewardDialog_->setCallback([this](engine::Node*, int code, int) {
        if (code == DialogBox::CODE_CLOSED) hideRewardDialog();
    });

    engine::Sprite* sack = Picture::file("images/coin_sack.png", engine::Size(80, 80));
    sack->setPosition(0, OFFER_SACK_Y);
    rewardDialog_->addChild(sack);
    if (engine::Label* title = DialogBox::makeText(indonesian ? "Tonton Video" : "Watch a video", OFFER_TITLE_SIZE)) {
        title->setPosition(0, OFFER_TITLE_Y);
        rewardDialog_->addChild(title);
    }
    // The same setting is paid out by grantCoins, so the offer and the payment agree. A setting of
    // 50 reads "to get 50 coins?".
    const std::string coins = Util::to_string(Settings::gameMapCoinsReward);
    if (engine::Label* text = DialogBox::makeText(
            indonesian ? "untuk mendapatkan " + coins + " koin?" : "to get " + coins + " coins?", OFFER_TEXT_SIZE)) {
        text->setPosition(0, OFFER_TITLE_Y - OFFER_TEXT_BELOW);
        rewardDialog_->addChild(text);
    }
    engine::ui::Button* watch = Settings::createButton3(Lang::getInstance()->getText(VIDEO_TEXT_ID));
    Settings::fitOfferButton(watch);
    watch->setName("watch");
    watch->setPosition(engine::Vec2(0, OFFER_BUTTON_Y));
    rewardDialog_->addChild(watch);
    engine::Sprite* icon = Picture::file("images/video_icon.png", engine::Size(30, 22));
    // The icon is a child of the dialog, not of the button, so its place has to be worked out from
    // the button's.
    icon->setPosition(watch->getPosition() + OFFER_VIDEO_ICON);
    rewardDialog_->addChild(icon);
    watch->addClickEventListener([this](engine::Ref*) {
        pendingReward_ = REWARD_COINS;
        // Clears the offer before the host takes over. The listener belongs to a button inside
        // this dialog, which is why hideRewardDialog hands the dialog to removeLater.
        hideRewardDialog();
        if (floatReward_) floatReward_->removeFromParentAndCleanup(true);
        // Cleared with the removal, so later code doesn't reach a node that has left the map.
        floatReward_ = nullptr;
        call(GameMapEvent::REWARDED_VIDEO, -1);
    });
}

// Counterpart of showRewardDialog, and harmless when no offer is open. Clearing the pointer is
// what allows the next offer.
void GameMap::hideRewardDialog() {
    if (!rewardDialog_) return;
    if (dialogBackdrop_) dialogBackdrop_->removeFromParentAndCleanup(true);
    dialogBackdrop_ = nullptr;
    removeLater(rewardDialog_);
    rewardDialog_ = nullptr;
}

// --- granting a watched video -----------------------------------------------------------------------

void GameMap::onRewarded() {
    const int kind = pendingReward_;
    pendingReward_ = REWARD_NONE;
    if (kind == REWARD_COINS) {
        grantCoins();
    } else if (kind == REWARD_ROBOT_BATTERY) {
        grantRobotBattery();
    }
}

void GameMap::grantCoins() {
    GData* data = GData::getInstance();
    data->addTotalCoins(Settings::gameMapCoinsReward);
    // Read back from GData after the payment, so the counter shows the stored total and not a sum
    // of its own.
    coinCounter_->setCount(data->getTotalCoins());
    playSound(GRANT_SOUND);
    track("rewarded_float_coin");
    data->setLastGameMapReward();
    // The save waits on the map's delayer, which advances in GameMap::update, so it goes out while
    // the map is being updated. The coins and the reward time are already set by then and are part
    // of it.
    mapDelayer_.addDelay(
        COINS_SAVE_DELAY, [this] { call(GameMapEvent::SAVE, -1); }, -1);
}

// Rewrites the whole equipment list, a row of "kind,value" records joined by "|", with the robot's
// value set to full charge. If 2 were the robot's kind, "1,10|2,3" would keep its first record and
// get a full second one. A list without a robot record keeps its values.
void GameMap::grantRobotBattery() {
    GData* data = GData::getInstance();
    std::string list;
    for (const std::string& record : Util::split(data->getEquipments(), "|")) {
        const std::vector<std::string> fields = Util::split(record, ",");
        const int kind = MapRecord::intField(fields, 0, record);
        float value = MapRecord::floatField(fields, 1, record);
        if (kind == Equipment::TYPE_ROBOT_MAGNETA) value = ROBOT_FULL_CHARGE;
        // The separator goes before each record but the first, so the list neither starts nor ends
        // with one.
        if (!list.empty()) list += "|";
        list += Util::to_string(kind) + "," + Util::to_string(value);
    }
    data->setEquipment(list);
    track("rewarded_magneta_battery");
    playSound(GRANT_SOUND);
    call(GameMapEvent::SAVE, -1);
    // The menu is told to step back, but its answer isn't used and the menu isn't removed here.
    if (mapMenu_) mapMenu_->onBack();
}
