/*
 * Holds the storage and defaults of the global settings, and builds the text buttons and stage
 * names that dialogs share. One macro list feeds both the static definitions and
 * `restoreDefaults`, so a value added there is defined and reset together; its declaration in the
 * class must match by name and type. The button factories differ in pictures, font size and
 * nine-slice centre and all go through `textButton`, which sizes the skin around its title.
 */
#include "Classes/app/Settings.h"

#include <algorithm>

#include "Classes/data/Lang.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"

// Every value with its default, once: the definitions and `restoreDefaults`
// both come from this list.
#define MURVEL_SETTINGS(X)                  \
    X(bool, mobileMode, false)              \
    X(bool, enableCloudSave, false)         \
    X(bool, astarLoadFile, false)           \
    X(bool, astarWriteFile, false)          \
    X(bool, testerMode, false)              \
    X(bool, meMode, false)                  \
    X(bool, enableHuntingBonus, false)      \
    X(bool, astarZLib, true)                \
    X(bool, debug, false)                   \
    X(bool, videoReady, false)              \
    X(bool, bannerReady, false)             \
    X(bool, useReadHelp, false)             \
    X(bool, isGoogleLoggedIn, false)        \
    X(bool, enableUpdateCheck, false)       \
    X(bool, enableSoundAnim, true)          \
    X(int, dirBtnMode, 1)                   \
    X(int, introMusicID, -1)                \
    X(int, marketPriceFood, 20)             \
    X(int, marketPriceFireball, 25)         \
    X(int, marketPriceBattery, 10)          \
    X(int, marketPriceWater, 10)            \
    X(int, marketPriceCemi, 75)             \
    X(int, marketPriceCP, 50)               \
    X(int, marketPriceBomb, 50)             \
    X(int, marketPriceShield, 300)          \
    X(int, marketPoisonPrice, 100)          \
    X(int, marketKooliPrice, 100)           \
    X(int, store1Discount, 0)               \
    X(int, store2Discount, 0)               \
    X(int, adsStrategy, 0)                  \
    X(int, failRewardInterval, 60)          \
    X(int, dieCountSignHelp, 3)             \
    X(int, retryCPCoinCost, 25)             \
    X(int, gameMapCoinsReward, 100)         \
    X(int, gameMapCoinsRewardinterval, 600) \
    X(int, gameMapCoinsRewardStageMin, 2)   \
    X(int, bossStage2FullHP, 20)            \
    X(int, magnetaLifeTime, 600)            \
    X(std::string, version, "0.0.0")        \
    X(std::string, latestVersion, "0.0.0")  \
    X(std::string, now, "")                 \
    X(std::string, dateHost, "")

// Expands each list entry to a definition, for example `int Settings::dirBtnMode = 1;`. An entry
// whose type contains a comma would be split into extra macro arguments.
#define MURVEL_DEFINE_SETTING(type, name, value) type Settings::name = value;
MURVEL_SETTINGS(MURVEL_DEFINE_SETTING)
#undef MURVEL_DEFINE_SETTING

void Settings::restoreDefaults() {
// The same list becomes plain assignments here; inside the member function the bare names resolve
// to the static members.
#define MURVEL_RESTORE_SETTING(type, name, value) name = value;
    MURVEL_SETTINGS(MURVEL_RESTORE_SETTING)
#undef MURVEL_RESTORE_SETTING
}

namespace {

constexpr const char* BUTTON_FONT = "fonts/Loosey Sans.otf";
constexpr float BUTTON_FONT_SIZE = 32;
constexpr float BUTTON_CAP = 16;
/// A skin smaller than its title (or a missing picture) is stretched to the
/// title plus this margin on each side, px, and to at least the height below.
constexpr float BUTTON_TEXT_MARGIN = 24;
// Applies to height alone; the width has its own minimum, derived from the title.
constexpr float BUTTON_MIN_HEIGHT = 64;
/// The small skin of `createButton5`: title size, corner and centre, px.
constexpr float BUTTON_SMALL_FONT_SIZE = 20;
constexpr float BUTTON_SMALL_CAP = 8;
constexpr float BUTTON_SMALL_CENTRE = 2;
/// Text-table ids of the stage names, stage 1 first.
constexpr int STAGE_NAME_IDS[] = {36, 38, 55, 71, 82, 86, 87, 94};
constexpr int LAST_NAMED_STAGE = 8;
// `getStageName` indexes the table with any stage up to `LAST_NAMED_STAGE`, so adding a name
// without raising the limit, or the reverse, stops the build.
static_assert(sizeof(STAGE_NAME_IDS) / sizeof(STAGE_NAME_IDS[0]) == LAST_NAMED_STAGE);

// Shared body of the button factories. `centre` is the stretchable middle of the nine-slice, given
// as x, y, width and height in the skin picture; the corners outside it keep their size when the
// button grows.
engine::ui::Button* textButton(const char* normal, const char* pressed, const std::string& text,
                               float fontSize = BUTTON_FONT_SIZE,
                               const engine::Rect& centre = engine::Rect(BUTTON_CAP, BUTTON_CAP, BUTTON_CAP,
                                                                         BUTTON_CAP)) {
    engine::ui::Button* button =
        engine::ui::Button::create(normal, pressed, "", engine::ui::Widget::TextureResType::LOCAL);
    // The factories pass this null on, so their callers have to expect it; `fitOfferButton`
    // accepts it.
    if (!button) return nullptr;
    button->setTitleFontName(BUTTON_FONT);
    button->setTitleFontSize(fontSize);
    button->setTitleText(text);
    button->setScale9Enabled(true);
    button->setCapInsets(centre);
    const engine::Size skin = button->getContentSize();
    // Measured after font, size and text are set, because the label's extent depends on all three.
    const engine::Size title = button->getTitleLabel()->getContentSize();
    // A skin of 180 x 50 with a title 200 wide becomes 248 x 64: 200 plus 24 on both sides, and
    // the minimum height. A 300 x 80 skin with the same title keeps its size.
    const engine::Size size(std::max(skin.width, title.width + 2 * BUTTON_TEXT_MARGIN),
                            std::max(skin.height, BUTTON_MIN_HEIGHT));
    if (size.width != skin.width || size.height != skin.height) button->setContentSize(size);
    return button;
}

}  // namespace

engine::ui::Button* Settings::createButton(const std::string& text) {
    return textButton("images/button_up.png", "images/button_down.png", text);
}

engine::ui::Button* Settings::createButton2(const std::string& text) {
    return textButton("images/button_up2.png", "images/button_down2.png", text);
}

engine::ui::Button* Settings::createButton3(const std::string& text) {
    return textButton("images/button_up3.png", "images/button_down3.png", text);
}

// Changes the width and keeps the height that `textButton` settled on: 150 x 64 becomes 212 x 64.
// Call it after the title is set, since the earlier sizing looks at the title.
void Settings::fitOfferButton(engine::ui::Button* button) {
    if (!button) return;
    const engine::Size size = button->getContentSize();
    if (size.width < OFFER_BUTTON_WIDTH) button->setContentSize(engine::Size(OFFER_BUTTON_WIDTH, size.height));
}

engine::ui::Button* Settings::createButton5(const std::string& text) {
    return textButton("images/button_up5.png", "images/button_down5.png", text, BUTTON_SMALL_FONT_SIZE,
                      engine::Rect(BUTTON_SMALL_CAP, BUTTON_SMALL_CAP, BUTTON_SMALL_CENTRE, BUTTON_SMALL_CENTRE));
}

// Stages count from 1 and the table from 0, so stage 4 reads index 3, which is text id 71. Both
// range checks must come before the lookup to keep the index between 0 and 7.
std::string Settings::getStageName(int stage) {
    if (stage < 1) return {};
    if (stage > LAST_NAMED_STAGE) return "???";
    return Lang::getInstance()->getText(STAGE_NAME_IDS[stage - 1]);
}
