#include "Classes/ui/Intro.h"

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/IntroEvent.h"
#include "Classes/ui/MenuButton.h"
#include "engine/input/Events.h"

namespace {

constexpr float kTitleX = 480;
constexpr float kTitleY = 430;

}  // namespace

Intro::Intro(bool firstRun) : firstRun_(firstRun) {
    setName("Intro");
    if (firstRun_) {
        buildLanguageChoice();
    } else {
        buildMenu();
    }
}

void Intro::buildLanguageChoice() {
    addOverlayChild(MenuButton::createTitle("Choose your language", engine::Vec2(kTitleX, kTitleY)));
    addOverlayChild(MenuButton::create("English", engine::Vec2(LANGUAGE_0_X, LANGUAGE_Y), [this] { chooseLanguage(0); }));
    addOverlayChild(
        MenuButton::create("Bahasa Indonesia", engine::Vec2(LANGUAGE_1_X, LANGUAGE_Y), [this] { chooseLanguage(1); }));
}

void Intro::buildMenu() {
    addOverlayChild(MenuButton::createTitle("Title", engine::Vec2(kTitleX, kTitleY)));
    addOverlayChild(MenuButton::create("Play", engine::Vec2(PLAY_X, PLAY_Y), [this] { call(IntroEvent::START, 0); }));
    addOverlayChild(MenuButton::create("Exit", engine::Vec2(PLAY_X, EXIT_Y), [this] { call(IntroEvent::EXIT, 0); }));
}

void Intro::chooseLanguage(int language) {
    GData* data = GData::getInstance();
    data->setLanguage(language);
    Lang::getInstance()->setLang(data->getLanguage());
    call(IntroEvent::REBUILD, 0);
}

void Intro::onGoogleGameLoaded(const std::string&, const std::string&, const std::string&) {}

void Intro::onKeyDown(int keyCode) {
    if (!firstRun_ && keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) call(IntroEvent::EXIT, 0);
}
