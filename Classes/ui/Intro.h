// The title scene. On the first run (no language chosen yet) it shows only
// the language choice with two flags; otherwise the title picture animated
// in time with the title music, the start, settings and social buttons, an
// update button when a newer version is announced and, once, the panel of
// the bonus coins the host announced.
//
// It decides nothing beyond its own display: everything else goes to the
// application as an `IntroEvent` code through `call(event, -1)`. The
// settings dialog opens on top of it, and the cloud-save texts the host
// sends come down to that dialog through this scene.
#pragma once

#include <string>

#include "framework/scene/StageGame.h"

namespace engine {
class Sprite;
}  // namespace engine
class LayerBlock;
class SettingDialog;

class Intro : public StageGame {
public:
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    /// Settings dialog size asked for (the dialog keeps its frame's size).
    static constexpr float SETTING_WIDTH = 604;
    static constexpr float SETTING_HEIGHT = 448;
    /// Language choice: flags this far left and right of the centre and
    /// this far below it, px; their scale.
    static constexpr float FLAG_SPREAD = 190;
    static constexpr float FLAG_BELOW_CENTRE = 20;
    static constexpr float FLAG_SCALE = 1.8f;
    /// Start button centre height, px.
    static constexpr float START_Y = 70;
    /// Settings and social buttons sit this far from the top corners, px.
    static constexpr float CORNER_MARGIN = 20;
    /// Update button below the settings button, px.
    static constexpr float UPDATE_BELOW_SETTING = 90;
    /// Title picture's top edge below the window's top, px.
    static constexpr float TITLE_BELOW_TOP = 50;
    /// Music positions (s) at which the highlight flashes, and the pulse's.
    static constexpr float FLASH_TIMES[] = {0, 3, 6, 9};
    static constexpr float PULSE_TIME = 10.5f;
    /// A position this much below the last one means the music looped, s.
    static constexpr float LOOP_JUMP = 2;
    static constexpr int PULSES = 5;
    static constexpr float PULSE_SCALE = 1.2f;
    static constexpr float PULSE_HALF = 0.15f;
    static constexpr float PULSE_EASE = 2;
    static constexpr float FLASH_FADE = 1;
    static constexpr float HIGHLIGHT_SCALE = 2.5f;

    /// Autoreleased, like every screen. `firstRun` shows only the language choice.
    explicit Intro(bool firstRun);
    ~Intro() override;

    /// The host's three cloud-save texts, passed to the open settings
    /// dialog; with none open they are dropped.
    void onGoogleGameLoaded(const std::string& summary, const std::string& second, const std::string& info);

    void showSetting();
    /// Closes the open settings dialog (nothing when none is open).
    void hideSetting();
    /// Back: closes the settings dialog (flushing the save, as its close
    /// button does); else, when no bonus panel was made, reports EXIT.
    void onKeyDown(int keyCode) override;
    /// The base step, then the title animation.
    void update(float dt) override;
    /// Empty; the title has no fog.
    void createFogs() {}

    bool isFirstRun() const { return firstRun_; }
    SettingDialog* getSettingDialog() const { return settingDialog_; }
    /// The bonus panel made on this scene, kept after its OK removed it.
    engine::Node* getBonusPanel() const { return bonusPanel_; }
    engine::Sprite* getHighlight() const { return highlight_; }
    engine::Sprite* getHead() const { return head_; }
    engine::Sprite* getSecondHead() const { return head2_; }

    /// Installed version older than the announced one (major, then minor).
    /// Texts that are not dot-separated decimal numbers mean no update.
    static bool isUpdateAvailable(const std::string& installed, const std::string& latest);

private:
    void showSelectLang();
    void build();
    void bonusCoins(int amount);
    /// Stores and applies the language, then reports REBUILD.
    void chooseLanguage(int language);
    void onSettingDialog(int code);
    void animateTitle();
    /// Places the head picture against the title picture's lower left.
    static void placeHead(engine::Node* head, engine::Node* title);

    bool firstRun_;
    LayerBlock* settingsBackdrop_ = nullptr;
    SettingDialog* settingDialog_ = nullptr;
    float lastMusicPosition_ = -1;
    engine::Sprite* highlight_ = nullptr;
    engine::Sprite* head_ = nullptr;
    engine::Sprite* head2_ = nullptr;
    engine::Node* bonusPanel_ = nullptr;
};
