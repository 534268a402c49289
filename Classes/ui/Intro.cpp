/*
 * Builds the language choice or the title in the constructor, then turns taps, keys and dialog
 * codes into events sent with call. Choosing a language stores it and asks for a rebuild instead
 * of changing this scene in place. On the title, update compares the music's position with the
 * previous one to trigger flashes and the pulse. A non-null settingDialog_ marks an open dialog:
 * opening, closing, the back key and incoming cloud texts all test it.
 */
#include "Classes/ui/Intro.h"

#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/IntroEvent.h"
#include "Classes/ui/SettingDialog.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/LayerBlock.h"

namespace {

const engine::Color4B LANGUAGE_COLOUR(238, 238, 174, 255);
const engine::Color4B WHITE(255, 255, 255, 255);
const engine::Color4B SETTINGS_BACKDROP(0, 0, 0, 170);
constexpr float LANGUAGE_TITLE_SIZE = 60;
constexpr float LANGUAGE_TITLE_BELOW_TOP = 90;
constexpr float LANGUAGE_NAME_SIZE = 30;
constexpr float LANGUAGE_NAME_BELOW_FLAG = 80;
constexpr float UPDATE_LABEL_SIZE = 20;
constexpr float UPDATE_LABEL_BELOW = 44;
constexpr float HEAD_RIGHT_OF_TITLE = 20;
constexpr float HEAD_BELOW_TITLE = 3;
constexpr float BONUS_PICTURE_BELOW_CENTRE = 76;
constexpr float SACK_SCALE = 0.8f;
const engine::Vec2 SACK_OFFSET(-83, -17);
const engine::Vec2 BONUS_LABEL_OFFSET(-50, 88);
constexpr float BONUS_LABEL_SIZE = 28;
constexpr float BONUS_AMOUNT_SIZE = 24;
constexpr float BONUS_AMOUNT_BELOW = 30;
constexpr float BONUS_OK_Y = 65;
constexpr int BACK_KEY = static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK);

engine::Label* makeLabel(const std::string& text, float size, const engine::Color4B& colour) {
    engine::Label* label = engine::Label::createWithTTF(text, Intro::FONT, size);
    label->setTextColor(colour);
    return label;
}

/// A version text as its major and minor numbers: every piece between dots
/// must be a decimal number; a missing minor is 0.
bool readVersion(const std::string& text, int* major, int* minor) {
    const std::vector<std::string> pieces = Util::splitAll(text, '.');
    int value = 0;
    // All pieces are checked before an output is written. "1.4.2" gives 1 and 4: the third piece
    // must be a number but is otherwise ignored.
    for (const std::string& piece : pieces) {
        if (!Util::readDecimal(piece, &value)) return false;
    }
    Util::readDecimal(pieces[0], major);
    *minor = 0;
    if (pieces.size() > 1) Util::readDecimal(pieces[1], minor);
    return true;
}

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

}  // namespace

Intro::Intro(bool firstRun) : firstRun_(firstRun) {
    setName("Intro");
    if (firstRun_) {
        // The early return leaves the title's sprites null, which animateTitle checks, and the
        // bonus amount unread, so a title built afterwards can still show the panel.
        showSelectLang();
        return;
    }
    build();
    const int bonus = GData::getInstance()->getIntroBonusCoins();
    if (bonus > 0) bonusCoins(bonus);
}

Intro::~Intro() {
    // Pairs with the retain in bonusCoins, which keeps the pointer valid after OK has taken the
    // panel away.
    if (bonusPanel_) bonusPanel_->release();
}

bool Intro::isUpdateAvailable(const std::string& installed, const std::string& latest) {
    int major = 0, minor = 0, latestMajor = 0, latestMinor = 0;
    if (!readVersion(installed, &major, &minor) || !readVersion(latest, &latestMajor, &latestMinor)) return false;
    // Compared as numbers, not text: 1.10 is newer than 1.9, and so is 2.0 although its minor is
    // smaller. Equal versions give false.
    return latestMajor > major || (latestMajor == major && latestMinor > minor);
}

void Intro::showSelectLang() {
    const float w = getWidth(), h = getHeight();
    engine::Label* title = makeLabel("Select language", LANGUAGE_TITLE_SIZE, LANGUAGE_COLOUR);
    title->setPosition(w / 2, h - LANGUAGE_TITLE_BELOW_TOP);
    addOverlayChild(title);
    struct Choice {
        const char* flag;
        const char* name;
        float side;
        int language;
    };
    // The side sets the direction from the centre: in a window 800 wide the flags stand at x = 400
    // - 190 = 210 and 400 + 190 = 590. The last number is what chooseLanguage stores.
    const Choice choices[] = {{"images/flag_en.png", "English", -1, 0}, {"images/flag_id.png", "Indonesian", 1, 1}};
    for (const Choice& choice : choices) {
        auto* flag = engine::ui::Button::create(choice.flag);
        flag->setScale(FLAG_SCALE);
        flag->setPosition(engine::Vec2(w / 2 + choice.side * FLAG_SPREAD, h / 2 - FLAG_BELOW_CENTRE));
        // Copied out because the listener runs after this method has returned, when the array is
        // gone.
        const int language = choice.language;
        flag->addClickEventListener([this, language](engine::Ref*) { chooseLanguage(language); });
        addOverlayChild(flag);
        engine::Label* name = makeLabel(choice.name, LANGUAGE_NAME_SIZE, LANGUAGE_COLOUR);
        name->setPosition(flag->getPosition() + engine::Vec2(0, -LANGUAGE_NAME_BELOW_FLAG));
        addOverlayChild(name);
    }
}

void Intro::chooseLanguage(int language) {
    GData* data = GData::getInstance();
    data->setLanguage(language);
    Lang::getInstance()->setLang(data->getLanguage());
    call(IntroEvent::REBUILD, -1);
}

// The title must already have its position, since its bounding box is read here. Half the head's
// size is added because a sprite is placed by its centre: with the title's left edge at 100 and a
// head 60 wide, x = 100 + 30 + 20 = 150, so the head starts at 120. Its lower edge ends 3 px below
// the title's.
void Intro::placeHead(engine::Node* head, engine::Node* title) {
    const engine::Rect box = title->getBoundingBox();
    const engine::Size size = head->getContentSize();
    head->setPosition(box.getMinX() + size.width / 2 + HEAD_RIGHT_OF_TITLE,
                      box.getMinY() + size.height / 2 - HEAD_BELOW_TITLE);
}

void Intro::build() {
    const float w = getWidth(), h = getHeight();
    addBackground(engine::Sprite::create("bgs/intro.jpg"), true, true);

    // The flash lies behind the title.
    highlight_ = engine::Sprite::create("images/title_hilite.png");
    highlight_->setScale(HIGHLIGHT_SCALE);
    highlight_->setOpacity(255);
    addOverlayChild(highlight_);
    engine::Sprite* title = engine::Sprite::create("images/title.png");
    title->setPosition(w / 2, h - title->getContentSize().height / 2 - TITLE_BELOW_TOP);
    addOverlayChild(title);
    highlight_->setPosition(title->getPosition());

    head_ = engine::Sprite::create("images/title_head.png");
    placeHead(head_, title);
    // Both heads share one spot and one shows at a time: head2_ until the pulse, then head_ until
    // the music loops. animateTitle makes the swaps.
    head_->setVisible(false);
    addOverlayChild(head_);
    head2_ = engine::Sprite::create("images/title_head2.png");
    head2_->setPosition(head_->getPosition());
    addOverlayChild(head2_);

    auto* start = engine::ui::Button::create("images/start_btn.png");
    start->setName("start");
    start->setPosition(engine::Vec2(w / 2, START_Y));
    start->addClickEventListener([this](engine::Ref*) {
        call(IntroEvent::START, -1);
        playSound("button");
    });
    addOverlayChild(start);

    auto* setting = engine::ui::Button::create("images/setting_btn.png");
    setting->setName("setting");
    const engine::Size settingSize = setting->getContentSize();
    setting->setPosition(
        engine::Vec2(w - CORNER_MARGIN - settingSize.width / 2, h - settingSize.height / 2 - CORNER_MARGIN));
    setting->addClickEventListener([this](engine::Ref*) {
        if (!settingDialog_) showSetting();
    });
    addOverlayChild(setting);

    auto* social = engine::ui::Button::create("images/fb.png");
    social->setName("social");
    const engine::Size socialSize = social->getContentSize();
    social->setPosition(engine::Vec2(socialSize.width / 2 + CORNER_MARGIN, h - socialSize.height / 2 - CORNER_MARGIN));
    social->addClickEventListener([this](engine::Ref*) { call(IntroEvent::SOCIAL_PAGE, -1); });
    addOverlayChild(social);

    if (Settings::enableUpdateCheck && isUpdateAvailable(Settings::version, Settings::latestVersion)) {
        auto* update = engine::ui::Button::create("images/update_btn.png");
        update->setName("update");
        update->setPosition(setting->getPosition() + engine::Vec2(0, -UPDATE_BELOW_SETTING));
        update->addClickEventListener([this](engine::Ref*) {
            call(IntroEvent::STORE_PAGE, -1);
            if (auto* tracker = Kerno::EventTracker::getInstance()) tracker->trackEvent("click_update", 1);
        });
        addOverlayChild(update);
        engine::Label* label = makeLabel("Update", UPDATE_LABEL_SIZE, WHITE);
        label->setName("update label");
        label->setPosition(update->getPosition() + engine::Vec2(0, -UPDATE_LABEL_BELOW));
        addOverlayChild(label);
    }
}

void Intro::bonusCoins(int amount) {
    const float w = getWidth(), h = getHeight();
    bonusPanel_ = engine::Node::create();
    // Kept after removal: it marks that this scene made a panel.
    bonusPanel_->retain();
    bonusPanel_->setName("bonus");
    engine::Sprite* background = engine::Sprite::create("bgs/bg.png");
    const engine::Size size = background->getContentSize();
    // Scales the background to cover the whole window. For a 1000 x 500 picture in an 800 x 480
    // window, 800/480 = 1.67 is not above 2, so the scale is 480/500 = 0.96 and the width of 960
    // overflows the sides. A picture without a size keeps scale 1, which avoids dividing by zero.
    const float scale =
        (size.width > 0 && size.height > 0) ? (w / h > size.width / size.height ? w / size.width : h / size.height) : 1;
    background->setScale(scale);
    background->setPosition(w / 2, scale * size.height / 2);
    bonusPanel_->addChild(background);

    engine::Sprite* title = engine::Sprite::create("images/title.png");
    title->setPosition(w / 2, h - title->getContentSize().height / 2 - TITLE_BELOW_TOP);
    bonusPanel_->addChild(title);
    engine::Sprite* head = engine::Sprite::create("images/title_head.png");
    placeHead(head, title);
    bonusPanel_->addChild(head);

    engine::Sprite* picture = engine::Sprite::create("images/bonus_coins.png");
    picture->setPosition(w / 2, h / 2 - BONUS_PICTURE_BELOW_CENTRE);
    bonusPanel_->addChild(picture);
    engine::Sprite* sack = engine::Sprite::create("images/coin_sack.png");
    sack->setScale(SACK_SCALE);
    sack->setPosition(picture->getPosition() + SACK_OFFSET);
    bonusPanel_->addChild(sack);

    engine::Label* bonus = makeLabel("Bonus", BONUS_LABEL_SIZE, WHITE);
    bonus->setPosition(picture->getPosition() + BONUS_LABEL_OFFSET);
    bonusPanel_->addChild(bonus);
    engine::Label* coins = makeLabel(Util::to_string(amount) + " Coins", BONUS_AMOUNT_SIZE, WHITE);
    coins->setName("amount");
    coins->setPosition(bonus->getPosition() + engine::Vec2(0, -BONUS_AMOUNT_BELOW));
    bonusPanel_->addChild(coins);

    engine::ui::Button* ok = Settings::createButton3("OK");
    ok->setName("ok");
    ok->setPosition(engine::Vec2(w / 2, BONUS_OK_Y));
    engine::Node* panel = bonusPanel_;
    ok->addClickEventListener([this, amount, panel, ok](engine::Ref*) {
        // Switched off first, so that a second tap cannot add the coins again while the panel
        // awaits removal.
        ok->setTouchEnabled(false);
        GData* data = GData::getInstance();
        // Cleared so that the next title built reads 0 and shows no panel; the coins paid come
        // from the captured amount.
        data->setIntroBonusCoins(0);
        data->addTotalCoins(amount);
        playSound("abs-double_coins");
        removeLater(panel);
    });
    bonusPanel_->addChild(ok);
    addOverlayChild(bonusPanel_);
}

void Intro::showSetting() {
    if (settingDialog_) return;
    // Added before the dialog so that it lies underneath it.
    settingsBackdrop_ = LayerBlock::create(SETTINGS_BACKDROP);
    if (settingsBackdrop_) addOverlayChild(settingsBackdrop_);
    settingDialog_ = SettingDialog::create(SETTING_WIDTH, SETTING_HEIGHT);
    settingDialog_->setPosition(getWidth() / 2, getHeight() / 2);
    settingDialog_->setCallback([this](engine::Node*, int code, int) { onSettingDialog(code); });
    addOverlayChild(settingDialog_);
}

// Only closing is handled here; the other known codes go on as events and leave the dialog open,
// so onGoogleGameLoaded can still reach it. The names shift by one step: the dialog's
// CODE_CLOUD_SUMMARY becomes CLOUD_LOAD, and its CODE_CLOUD_LOAD becomes CLOUD_APPLY.
void Intro::onSettingDialog(int code) {
    switch (code) {
        case SettingDialog::CODE_CLOSED:
            hideSetting();
            GData::getInstance()->flush();
            break;
        case SettingDialog::CODE_SIGN_IN:
            call(IntroEvent::SIGN_IN, -1);
            break;
        case SettingDialog::CODE_SIGN_OUT:
            call(IntroEvent::SIGN_OUT, -1);
            break;
        case SettingDialog::CODE_CLOUD_SUMMARY:
            call(IntroEvent::CLOUD_LOAD, -1);
            break;
        case SettingDialog::CODE_CLOUD_LOAD:
            call(IntroEvent::CLOUD_APPLY, -1);
            break;
        case SettingDialog::CODE_CLOUD_SAVE:
            call(IntroEvent::CLOUD_SAVE, -1);
            break;
        default:
            break;
    }
}

void Intro::hideSetting() {
    if (!settingDialog_) return;
    playSound("button");
    if (settingsBackdrop_) removeOverlayChild(settingsBackdrop_);
    // This can run inside the dialog's own callback, on CODE_CLOSED, so the dialog goes through
    // removeLater. Nulling both pointers lets showSetting build a new one.
    removeLater(settingDialog_);
    settingsBackdrop_ = nullptr;
    settingDialog_ = nullptr;
}

void Intro::onGoogleGameLoaded(const std::string& summary, const std::string& second, const std::string& info) {
    if (settingDialog_) settingDialog_->onGoogleGameLoaded(summary, second, info);
}

void Intro::onKeyDown(int keyCode) {
    StageGame::onKeyDown(keyCode);
    if (keyCode != BACK_KEY) return;
    // An open dialog takes the key, so that press does not also report EXIT. bonusPanel_ stays set
    // after OK, so back does not report EXIT on a scene that made a panel.
    if (settingDialog_) {
        // Leaving the dialog by back keeps the choices made in it, as its
        // close button does.
        hideSetting();
        GData::getInstance()->flush();
    } else if (!bonusPanel_) {
        call(IntroEvent::EXIT, -1);
    }
}

void Intro::update(float dt) {
    StageGame::update(dt);
    animateTitle();
}

void Intro::animateTitle() {
    if (!highlight_ || !Settings::enableSoundAnim || Settings::introMusicID < 0) return;
    const float t = engine::AudioEngine::getCurrentTime(Settings::introMusicID);
    // An event at time k fires when p <= k < t, with p the previous position and t the present
    // one. The starting value of -1 lets the flash at 0 fire on the first position above 0.
    float p = lastMusicPosition_;
    // With p left at the old, higher position the flash at 0 would be missed after a loop. Going
    // from 30 to 0.05 gives p = -0.05, so it fires again. A step back of 2 s or less is not taken
    // as a loop.
    if (p - t > LOOP_JUMP) {
        p = t - 0.1f;
        head2_->setVisible(true);
        head_->setVisible(false);
    }
    for (float k : FLASH_TIMES) {
        // Moving from 2.98 to 3.01 crosses the mark at 3; in the next frame p is 3.01 and it stays
        // quiet. The break allows one flash per call even if a long frame passes several marks.
        if (t > k && p <= k) {
            highlight_->stopAllActions();
            highlight_->setOpacity(255);
            highlight_->runAction(engine::FadeOut::create(FLASH_FADE));
            break;
        }
    }
    if (t > PULSE_TIME && p <= PULSE_TIME) {
        std::vector<engine::FiniteTimeAction*> pulse;
        // Each round grows to 1.2 and returns to 1 in 0.3 s, so the five take 1.5 s and the head
        // ends at its normal size.
        for (int i = 0; i < PULSES; ++i) {
            pulse.push_back(engine::EaseInOut::create(engine::ScaleTo::create(PULSE_HALF, PULSE_SCALE), PULSE_EASE));
            pulse.push_back(engine::EaseInOut::create(engine::ScaleTo::create(PULSE_HALF, 1.0f), PULSE_EASE));
        }
        head_->runAction(engine::Sequence::create(pulse));
        head2_->setVisible(false);
        head_->setVisible(true);
    }
    lastMusicPosition_ = t;
}
