// The title screen. On the first run (no language chosen yet) it offers only
// the language choice; otherwise the title menu. It reports `IntroEvent`
// codes through `call(event, param)`; the application decides what follows.
#pragma once

#include <string>

#include "framework/scene/StageGame.h"

class Intro : public StageGame {
public:
    /// Button centres in design points.
    static constexpr float LANGUAGE_Y = 270;
    static constexpr float LANGUAGE_0_X = 330;
    static constexpr float LANGUAGE_1_X = 630;
    static constexpr float PLAY_X = 480;
    static constexpr float PLAY_Y = 250;
    static constexpr float EXIT_Y = 160;

    /// Autoreleased, like every screen. `firstRun` shows only the language choice.
    explicit Intro(bool firstRun);

    /// Passes the three texts of a loaded cloud save to the open settings
    /// dialog; with none open they are dropped.
    void onGoogleGameLoaded(const std::string& a, const std::string& b, const std::string& c);

    bool isFirstRun() const { return firstRun_; }

    /// Back reports EXIT (title menu only).
    void onKeyDown(int keyCode) override;

private:
    void buildLanguageChoice();
    void buildMenu();
    /// Stores and applies the language, then reports REBUILD.
    void chooseLanguage(int language);

    bool firstRun_;
};
