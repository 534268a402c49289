/*
 * Builds the settings window once and then swaps the contents of a single node, content_, as tabs
 * are chosen. Each tab's show method asks switchTab first; on true the node is empty and the
 * method fills it again. Sound and language choices go to GData first, then to MediaMap or Lang,
 * and the settings tab is rebuilt from the stored values. Pointers to a tab's contents are valid
 * only while that tab is open.
 */
#include "Classes/ui/SettingDialog.h"

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/SaveDialog.h"
#include "Classes/ui/SettingDialogCredits.h"
#include "engine/label/Label.h"
#include "engine/platform/Application.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/InvButton.h"

namespace {

constexpr const char* FONT = "fonts/Loosey Sans.otf";
const engine::Color4B TITLE_COLOUR(52, 45, 31, 255);
const engine::Color4B HEADING_COLOUR(49, 54, 35, 255);
const engine::Color4B VERSION_COLOUR(162, 116, 86, 255);
const engine::Rect FRAME_CENTRE(48, 62, 4, 4);
const engine::Rect INNER_CENTRE(8, 8, 2, 2);
const engine::Size INNER_SIZE(460, 424);
constexpr float INNER_MARGIN = 6;
const engine::Rect HIGHLIGHT_CENTRE(9, 9, 2, 2);
const engine::Size HIGHLIGHT_SIZE(146, 90);
constexpr float HIGHLIGHT_FROM_RIGHT = 9.1f;
constexpr float TITLE_SIZE = 40;
constexpr float TITLE_LEFT = 218;
constexpr float TITLE_BELOW_TOP = 27;
/// The plate under the title (the frame picture has none), px: as wide as
/// the framed dialogs' plates, and a little below the title's centre, where
/// the letters' ink sits.
const engine::Size TITLE_PLATE(336, 38);
constexpr float TITLE_PLATE_DROP = 2;
constexpr float CLOSE_BELOW_TOP = 40;
constexpr int CLOSE_Z = 2;
constexpr float VERSION_SIZE = 18;
constexpr float VERSION_FROM_RIGHT = 70;
constexpr float VERSION_ABOVE_BOTTOM = 41;
constexpr float VERSION_LINE = 20;
constexpr float HEADING_SIZE = 28;
const engine::Vec2 SOUND_SWITCH_OFFSET(80, -42);
const engine::Vec2 SOUND_AREA_OFFSET(40, -41);
constexpr float SOUND_AREA = 84;
const engine::Size SEPARATOR_SIZE(390, 2);
constexpr float SEPARATOR_Y = -130;
constexpr float LANGUAGE_HEADING_Y = 140;
const engine::Rect FLAG_HIGHLIGHT_CENTRE(10, 10, 4, 4);
const engine::Size FLAG_HIGHLIGHT_SIZE(133, 94);

void keepUntilFrameEnd(engine::Node* node) {
    // A control that rebuilds the panel it sits in must outlive its own
    // handler: the autorelease pool lets it go after the frame.
    node->retain();
    node->autorelease();
}

}  // namespace

// Returns null when initDialog fails. On success the dialog is autoreleased, so the caller must
// add it to a parent or retain it.
SettingDialog* SettingDialog::create(float, float) {
    auto* dialog = new SettingDialog();
    if (!dialog->initDialog()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool SettingDialog::initDialog() {
    if (!init()) return false;
    // The frame is centred on the node's origin and the fixed parts are offset by half its size: x
    // runs from -301.5 to 301.5 and y from -241.5 to 241.5.
    const float w = WIDTH, h = HEIGHT;
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(FRAME_CENTRE, "images/ivt_dialog_bg.png");
    frame->setContentSize(engine::Size(w, h));
    addChild(frame);
    setContentSize(engine::Size(w, h));
    setAnchorPoint(engine::Vec2(0, 0));

    // Made here because the plate takes its position from the title, but added only after the
    // plate so that the letters are drawn on top.
    title_ = engine::Label::createWithTTF("", FONT, TITLE_SIZE);
    title_->setTextColor(TITLE_COLOUR);
    title_->setPosition(-w / 2 + TITLE_LEFT, h / 2 - TITLE_BELOW_TOP);
    title_->setMaxLineWidth(TITLE_PLATE.width);
    title_->setOverflow(engine::LabelOverflow::SHRINK);

    tabHighlight_ = engine::Scale9Sprite::create(HIGHLIGHT_CENTRE, "images/items_hilite.png");
    tabHighlight_->setContentSize(HIGHLIGHT_SIZE);
    // Anchored at the middle of its right edge, so that x fixes the right end and only y has to
    // follow the selected tab.
    tabHighlight_->setAnchorPoint(engine::Vec2(1, 0.5f));
    tabHighlight_->setPosition(w / 2 - HIGHLIGHT_FROM_RIGHT, h / 2 - FIRST_TAB_BELOW_TOP);
    addChild(tabHighlight_);

    // The inner panel lies above the tab highlight.
    engine::Scale9Sprite* inner = engine::Scale9Sprite::create(INNER_CENTRE, "images/ivt_dialog_bg2.png");
    inner->setContentSize(INNER_SIZE);
    inner->setAnchorPoint(engine::Vec2(0, 0));
    inner->setPosition(-w / 2 + INNER_MARGIN, -h / 2 + INNER_MARGIN);
    addChild(inner);
    engine::Scale9Sprite* plate = engine::Scale9Sprite::create(INNER_CENTRE, "images/ivt_dialog_bg2.png");
    plate->setContentSize(TITLE_PLATE);
    plate->setPosition(title_->getPosition() - engine::Vec2(0, TITLE_PLATE_DROP));
    plate->setName("title plate");
    addChild(plate);
    addChild(title_);

    content_ = engine::Node::create();
    content_->setPosition(-w / 2 + CONTENT_LEFT, h / 2 - CONTENT_BELOW_TOP);
    addChild(content_);

    closeButton_ = engine::ui::Button::create("images/close_btn.png");
    closeButton_->setName("close");
    closeButton_->setLocalZOrder(CLOSE_Z);
    closeButton_->setPosition(engine::Vec2(w / 2, h / 2 - CLOSE_BELOW_TOP));
    closeButton_->addClickEventListener([this](engine::Ref*) {
        // One press reports one close: the button takes no second press while the owner reacts to
        // the code. Nothing in this class turns it on again.
        closeButton_->setTouchEnabled(false);
        call(CODE_CLOSED, 0);
    });
    addChild(closeButton_);

    // Tabs stack downwards from 111.5 in steps of 90: settings 111.5, save 21.5, credits -68.5.
    // Without cloud saves credits moves up to 21.5 and saveTab_ stays null, which makes showSave
    // do nothing.
    float y = h / 2 - FIRST_TAB_BELOW_TOP;
    settingTab_ = addTab("images/setting_setting.png", y, &SettingDialog::showSetting);
    if (Settings::enableCloudSave) {
        y -= TAB_SPACING;
        saveTab_ = addTab("images/save.png", y, &SettingDialog::showSave);
    }
    y -= TAB_SPACING;
    creditTab_ = addTab("images/setting_credit.png", y, &SettingDialog::showSettingCredit);

    const engine::Rect box = frame->getBoundingBox();
    engine::Label* version = engine::Label::createWithTTF("version", FONT, VERSION_SIZE);
    version->setTextColor(VERSION_COLOUR);
    version->setPosition(box.getMaxX() - VERSION_FROM_RIGHT, box.getMinY() + VERSION_ABOVE_BOTTOM);
    addChild(version);
    engine::Label* number = engine::Label::createWithTTF(Settings::version, FONT, VERSION_SIZE);
    number->setName("version");
    number->setTextColor(VERSION_COLOUR);
    number->setPosition(version->getPosition() + engine::Vec2(0, -VERSION_LINE));
    addChild(number);

    // Comes last, since switchTab uses the title, the highlight, the content node and the tab
    // button made above.
    showSetting();
    return true;
}

engine::ui::Button* SettingDialog::addTab(const char* picture, float y, void (SettingDialog::*show)()) {
    auto* tab = engine::ui::Button::create(picture);
    tab->setPosition(engine::Vec2(WIDTH / 2 - TAB_FROM_RIGHT, y));
    tab->addClickEventListener([this, show](engine::Ref*) { (this->*show)(); });
    addChild(tab);
    tabs_.push_back(tab);
    return tab;
}

// Gate for the three show methods. A null tab (the save tab when cloud saves are off) also gives
// false, and the caller must then leave the content alone. The click sound is played here, so
// opening the dialog and rebuilding the settings tab ask for it too.
bool SettingDialog::switchTab(engine::ui::Button* tab, const char* title) {
    if (!tab || tab == currentTab_) return false;
    currentTab_ = tab;
    // Clears saveDialog_ before the panel it points to is removed with the other children below.
    onBeforeChangeDialog();
    setTitle(title);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
    tabHighlight_->setPositionY(tab->getPositionY());
    content_->removeAllChildren();
    // These two sprites went with the old children; buildSettingTab sets them again, and on the
    // other tabs they stay null.
    soundOn_ = soundOff_ = nullptr;
    return true;
}

void SettingDialog::setTitle(const std::string& text) { title_->setString(text); }

// Takes y as a distance downwards and negates it: 140 puts the heading's top edge at -140.
void SettingDialog::createTitle(const std::string& text, float y) {
    engine::Label* heading = engine::Label::createWithTTF(text, FONT, HEADING_SIZE);
    heading->setTextColor(HEADING_COLOUR);
    heading->setAnchorPoint(engine::Vec2(0, 1));
    heading->setPosition(0, -y);
    content_->addChild(heading);
}

void SettingDialog::showSetting() {
    if (switchTab(settingTab_, "Settings")) buildSettingTab();
}

// Expects an empty content node. Mute state and language are read from GData while building, so a
// later change shows only after rebuildSettingTab.
void SettingDialog::buildSettingTab() {
    GData* data = GData::getInstance();
    createTitle("Sounds & Music", 0);
    engine::Sprite* sound = engine::Sprite::create("images/setting_sound.png");
    sound->setAnchorPoint(engine::Vec2(0, 1));
    sound->setPosition(0, SOUND_Y);
    content_->addChild(sound);
    soundOn_ = engine::Sprite::create("images/setting_sound_on.png");
    soundOff_ = engine::Sprite::create("images/setting_sound_off.png");
    for (engine::Sprite* picture : {soundOn_, soundOff_}) {
        picture->setPosition(sound->getPosition() + SOUND_SWITCH_OFFSET);
        content_->addChild(picture);
    }
    const bool muted = data->isMuted();
    soundOn_->setVisible(!muted);
    soundOff_->setVisible(muted);
    InvButton* soundArea = InvButton::create(SOUND_AREA, SOUND_AREA, false);
    soundArea->setName("sound");
    soundArea->setPosition(sound->getPosition() + SOUND_AREA_OFFSET);
    soundArea->setListener([this, soundArea](int code) {
        if (code != InvButton::CLICKED) return;
        // toggleMute empties the content node, which removes this very button while its listener
        // is still running.
        keepUntilFrameEnd(soundArea);
        toggleMute();
    });
    content_->addChild(soundArea);

    // Nine-slice so that the line stretches to its size.
    engine::Sprite* separator = engine::Scale9Sprite::create(engine::Rect(1, 0, 6, 2), "images/setting_separator.png");
    separator->setContentSize(SEPARATOR_SIZE);
    separator->setAnchorPoint(engine::Vec2(0, 1));
    separator->setPosition(0, SEPARATOR_Y);
    content_->addChild(separator);
    createTitle("Language", LANGUAGE_HEADING_Y);

    engine::Scale9Sprite* flagHighlight = engine::Scale9Sprite::create(FLAG_HIGHLIGHT_CENTRE, "images/flag_hilite.png");
    flagHighlight->setName("flag highlight");
    flagHighlight->setContentSize(FLAG_HIGHLIGHT_SIZE);
    content_->addChild(flagHighlight);
    struct Flag {
        const char* picture;
        const char* name;
        float x;
        int language;
    };
    const Flag flags[] = {{"images/flag_en.png", "flag en", FLAG_EN_X, 0},
                          {"images/flag_id.png", "flag id", FLAG_ID_X, 1}};
    for (const Flag& flag : flags) {
        auto* button = engine::ui::Button::create(flag.picture);
        button->setName(flag.name);
        button->setPosition(engine::Vec2(flag.x, FLAGS_Y));
        // Copied so that the listener holds the number itself; the flags table is gone once this
        // method returns.
        const int language = flag.language;
        button->addClickEventListener([this, button, language](engine::Ref*) {
            keepUntilFrameEnd(button);
            chooseLanguage(language);
        });
        content_->addChild(button);
    }
    // With -1 no flag is marked. Otherwise 1 puts the highlight at x 210, and any other value,
    // such as 0, puts it on the English flag at x 55.
    const int language = data->getLanguage();
    flagHighlight->setVisible(language != -1);
    flagHighlight->setPosition(language == 1 ? FLAG_ID_X : FLAG_EN_X, FLAGS_Y);

    // A plain title button: the page is a fixed address, never a host text.
    auto* privacy = engine::ui::Button::create();
    privacy->setName("privacy");
    engine::Label* label = engine::Label::createWithTTF("Privacy Policy", FONT, HEADING_SIZE);
    label->setTextColor(HEADING_COLOUR);
    privacy->setTitleLabel(label);
    privacy->setContentSize(label->getContentSize());
    privacy->setPosition(engine::Vec2(PRIVACY_X, PRIVACY_Y));
    privacy->addClickEventListener(
        [](engine::Ref*) { engine::Application::getInstance()->openURL(Settings::PRIVACY_POLICY_URL); });
    content_->addChild(privacy);
}

// switchTab refuses the tab that is current, so it is forgotten first. A control inside the tab
// that leads here has to be kept alive by its listener beforehand.
void SettingDialog::rebuildSettingTab() {
    currentTab_ = nullptr;
    showSetting();
}

void SettingDialog::toggleMute() {
    GData* data = GData::getInstance();
    data->setMute(!data->isMuted());
    // The player is told before the rebuild, so the click sound that switchTab plays comes after
    // the new setting.
    if (MediaMap* media = MediaMap::getInstance()) media->setMute(data->isMuted());
    rebuildSettingTab();
}

void SettingDialog::chooseLanguage(int language) {
    GData* data = GData::getInstance();
    data->setLanguage(language);
    // Uses the language read back from GData rather than the argument, so the texts follow what
    // was stored.
    Lang::getInstance()->setLang(data->getLanguage());
    rebuildSettingTab();
}

void SettingDialog::showSave() {
    if (!switchTab(saveTab_, "Save")) return;
    saveDialog_ = SaveDialog::create(SAVE_WIDTH, SAVE_HEIGHT, Settings::isGoogleLoggedIn);
    saveDialog_->setCallback([this](engine::Node*, int code, int) {
        // Passes on codes 1 to 5. Anything else is dropped, so a 0 from the panel can't be taken
        // for the dialog's own close code.
        if (code >= CODE_SIGN_IN && code <= CODE_CLOUD_SAVE) call(code, 0);
    });
    content_->addChild(saveDialog_);
    saveDialog_->ready();
}

void SettingDialog::showSettingCredit() {
    if (!switchTab(creditTab_, "Credits")) return;
    content_->addChild(SettingDialogCredits::create(CREDITS_WIDTH, CREDITS_HEIGHT));
}

// The texts may arrive after the player has left the save tab; saveDialog_ is null by then and
// they are dropped.
void SettingDialog::onGoogleGameLoaded(const std::string& summary, const std::string& second, const std::string& info) {
    if (saveDialog_ && currentTab_ == saveTab_) saveDialog_->onGoogleGameLoaded(summary, second, info);
}

engine::ui::Button* SettingDialog::createButton(const std::string& text) {
    auto* button = engine::ui::Button::create("images/setting_inner_btn.png", "images/setting_inner_btn_down.png");
    button->setTitleFontName(FONT);
    button->setTitleText(text);
    return button;
}
