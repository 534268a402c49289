/*
 * Builds the dialog shown after a failure in one of two layouts, decided once in `build` from the
 * remaining lives. With lives left it offers a retry, possibly with a reward item; with none it
 * offers to continue by video or for coins, or only to quit. Presses are reported through `call`,
 * and the dialog itself hands out no item and takes no coins. After a video request, a delay
 * driven by `update` makes the continue button report a free continue.
 */
#include "Classes/ui/FailedDialog.h"

#include <algorithm>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableItem.h"
#include "engine/actions/ActionInterval.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Button.h"

namespace {

constexpr const char* BEAT_PICTURE = "images/enemies_beat.png";
constexpr const char* VIDEO_ICON = "images/video_icon.png";
constexpr const char* STAR_PICTURE = "images/star_hilite.png";
constexpr const char* COIN_ICON = "images/coin_retry.png";
const engine::Vec2 OFFER_VIDEO_ICON(-70, 42);
const engine::Vec2 OFFER_STAR(30, 50);
constexpr float OFFER_ICON_SCALE = 0.8f;
const engine::Vec2 CONTINUE_ICON(-87, 19);
const engine::Vec2 CHECK_POINT_PICTURE(0, -15);
constexpr float FIRST_LINE_SIZE = 36;
constexpr float FIRST_LINE_Y = 100;
constexpr float SECOND_LINE_SIZE = 28;
constexpr float SECOND_LINE_Y = 65;

bool indonesian() { return Lang::getInstance()->getLang() == 1; }

/// A sheet frame, or a placeholder box of that name when the sheet lacks it.
engine::Sprite* sheetPicture(const std::string& name) {
    // Asking the cache first keeps createWithSpriteFrameName from being called with a name the
    // sheet does not have.
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        return engine::Sprite::createWithSpriteFrameName(name);
    }
    return engine::Sprite::create(name);
}

int countOf(const std::vector<PickableData>& items, int id) {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [id](const PickableData& d) { return d.id == id; }));
}

}  // namespace

FailedDialog* FailedDialog::create(int lives, int stage, int level, const std::vector<PickableData>& bagItems,
                                   int coins, bool hasCheckPoint) {
    auto* dialog = new FailedDialog();
    if (!dialog->initDialog("", WIDTH, HEIGHT)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    // Set before `build`, which compares the coins with the cost of continuing.
    dialog->coins_ = coins;
    dialog->build(lives, stage, level, bagItems, hasCheckPoint);
    return dialog;
}

// A negative setting counts as 0, so neither the price shown nor the one compared with the coins
// drops below 0.
int FailedDialog::continueCost() { return std::max(0, Settings::retryCPCoinCost); }

// Picks by priority and returns 0 for no offer: food below its limit, then KAME below its limit,
// then ITEM_CEMI if none is held and there is a check point. On stage 1 only food is considered,
// so a bag that has reached the food limit there gives 0.
int FailedDialog::pickReward(int stage, const std::vector<PickableData>& bagItems, bool hasCheckPoint) {
    if (bagItems.empty()) return PickableItem::FOOD;
    if (countOf(bagItems, PickableItem::FOOD) < REWARD_FOOD_LIMIT) return PickableItem::FOOD;
    if (stage == 1) return 0;
    if (countOf(bagItems, PickableItem::KAME) < REWARD_KAME_LIMIT) return PickableItem::KAME;
    if (countOf(bagItems, ITEM_CEMI) == 0 && hasCheckPoint) return ITEM_CEMI;
    return 0;
}

void FailedDialog::build(int lives, int stage, int level, const std::vector<PickableData>& bagItems,
                         bool hasCheckPoint) {
    Lang* lang = Lang::getInstance();
    setTitle(lang->getText(TEXT_TITLE));
    showCloseButton(false);
    beatPicture_ = engine::Sprite::create(BEAT_PICTURE);
    if (beatPicture_) addChild(beatPicture_);

    // Every strategy but 1 is the plain one, so a stray host value still
    // gives a retry button for the others to line up with.
    const engine::Vec2 retryAt(WIDTH / 2 - BUTTON_INSET, -HEIGHT / 2 + BUTTON_RAISE);
    int reward = 0;
    // All the conditions must hold for an offer. With no lives left the reward stays 0, so the
    // plain retry button is made, then hidden below.
    if (Settings::adsStrategy == 1 && lives > 0 && stage != 0 && level != REWARD_EXCLUDED_LEVEL &&
        Settings::videoReady && GData::getInstance()->isAllowGameOverReward() &&
        static_cast<int>(bagItems.size()) < REWARD_BAG_LIMIT) {
        reward = pickReward(stage, bagItems, hasCheckPoint);
    }
    if (reward != 0) {
        rewardId_ = reward;
        retryButton_ = Settings::createButton3(lang->getText(TEXT_RETRY));
        if (retryButton_) {
            retryButton_->addClickEventListener([this](engine::Ref*) { call(CODE_RETRY, ARG_RETRY_WITH_REWARD); });
        }
    } else {
        retryButton_ = Settings::createButton(lang->getText(TEXT_RETRY));
        if (retryButton_) retryButton_->addClickEventListener([this](engine::Ref*) { call(CODE_RETRY, 0); });
    }
    if (retryButton_) {
        retryButton_->setPosition(retryAt);
        addChild(retryButton_);
    }
    if (reward != 0) addRewardOffer(retryAt);

    quitButton_ = Settings::createButton2(lang->getText(TEXT_QUIT));
    if (quitButton_) {
        const int arg = lives > 0 ? 0 : ARG_QUIT_NO_LIVES;
        quitButton_->setPosition(engine::Vec2(-WIDTH / 2 + BUTTON_INSET, retryAt.y));
        quitButton_->addClickEventListener([this, arg](engine::Ref*) { call(CODE_QUIT, arg); });
        addChild(quitButton_);
    }
    // Without it `update` would not run and the delay after a video request would never end.
    scheduleUpdate();

    if (lives > 0) return;
    // Hidden rather than removed, because `addContinue` takes its position for the continue
    // button.
    if (retryButton_) retryButton_->setVisible(false);
    // A ready video wins over payment even when the coins suffice. Without a video, 30 coins
    // against a cost of 50 leave only quit, which moves to the middle.
    if (Settings::videoReady) {
        addContinue(true);
    } else if (coins_ < continueCost()) {
        if (quitButton_) quitButton_->setPositionX(0);
    } else {
        addContinue(false);
    }
}

void FailedDialog::addRewardOffer(const engine::Vec2& at) {
    if (engine::Sprite* icon = engine::Sprite::create(VIDEO_ICON)) {
        icon->setPosition(at + OFFER_VIDEO_ICON);
        addChild(icon);
    }
    engine::Sprite* star = engine::Sprite::create(STAR_PICTURE);
    if (!star) return;
    star->setPosition(at + OFFER_STAR);
    star->runAction(engine::RepeatForever::create(engine::RotateBy::create(STAR_TURN_SECONDS, 360)));
    addChild(star);
    const std::string icon = PickableData(rewardId_).icon;
    if (engine::Sprite* item = engine::Sprite::create(icon.empty() ? "reward item" : icon)) {
        item->setScale(OFFER_ICON_SCALE);
        // Half the star's size is its centre in its own coordinates; as a child, the item turns
        // with the star.
        item->setPosition(star->getContentSize().width / 2, star->getContentSize().height / 2);
        star->addChild(item);
    }
    videoButton_ = true;
}

void FailedDialog::addContinue(bool byVideo) {
    // The check point pictures added below take its place.
    if (beatPicture_) beatPicture_->setVisible(false);
    const engine::Vec2 at =
        retryButton_ ? retryButton_->getPosition() : engine::Vec2(WIDTH / 2 - BUTTON_INSET, -HEIGHT / 2 + BUTTON_RAISE);
    continueButton_ = Settings::createButton3(Lang::getInstance()->getText(TEXT_CONTINUE));
    Settings::fitOfferButton(continueButton_);
    if (continueButton_) {
        continueButton_->setPosition(at);
        if (byVideo) {
            continueButton_->addClickEventListener([this](engine::Ref*) { reportContinueByVideo(); });
        } else {
            continueButton_->addClickEventListener([this](engine::Ref*) { call(CODE_PAID_CONTINUE, 0); });
        }
        addChild(continueButton_);
    }
    if (engine::Sprite* icon = engine::Sprite::create(byVideo ? VIDEO_ICON : COIN_ICON)) {
        icon->setPosition(at + CONTINUE_ICON);
        addChild(icon);
    }
    const bool id = indonesian();
    const std::string second = id ? "Untuk melanjutkan dari Check Point?" : "to retry from Check Point?";
    if (byVideo) {
        addCheckPointPictures(id ? "Tonton Video" : "Watch a Video", second);
        videoButton_ = true;
    } else {
        const std::string cost = std::to_string(continueCost());
        addCheckPointPictures(id ? "Bayar " + cost + " koin" : "Pay " + cost + " coins", second);
    }
}

void FailedDialog::addCheckPointPictures(const std::string& first, const std::string& second) {
    // Both go to the same point, the second added later and so drawn over the first.
    for (const char* name : {"check_point.png", "check_point_bird.png"}) {
        if (engine::Sprite* picture = sheetPicture(name)) {
            picture->setPosition(CHECK_POINT_PICTURE);
            addChild(picture);
        }
    }
    if (engine::Label* line = makeText(first, FIRST_LINE_SIZE)) {
        line->setPosition(0, FIRST_LINE_Y);
        addChild(line);
    }
    if (engine::Label* line = makeText(second, SECOND_LINE_SIZE)) {
        line->setPosition(0, SECOND_LINE_Y);
        addChild(line);
    }
}

void FailedDialog::reportContinueByVideo() {
    // Set by `switchToNoVideo`, so a press after the fallback delay continues without another
    // video request.
    if (continueFree_) {
        call(CODE_FREE_CONTINUE, 0);
        return;
    }
    call(CODE_VIDEO_CONTINUE, 0);
    // Uses `delayer_` after the report, so the dialog must still exist when `call` returns. Each
    // press before the delay ends reports again and adds another delay.
    delayer_.addDelay(
        VIDEO_FALLBACK, [this] { switchToNoVideo(); }, -1);
}

void FailedDialog::switchToNoVideo() {
    // The flag is shared through Settings, so a dialog built while it is off offers neither the
    // reward nor the video. This dialog keeps its button and texts; only what the next press
    // reports changes.
    Settings::videoReady = false;
    continueFree_ = true;
}

void FailedDialog::update(float dt) { delayer_.update(dt); }
