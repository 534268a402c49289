// The settings window of the title scene: a frame with a title and up to
// three tabs down its right side (settings: sound, language and the privacy
// page; save: the cloud-save panel, when cloud saves are enabled; credits).
//
// It reports through `call(code, 0)`: 0 when its close button is pressed,
// and the cloud panel's codes 1 to 5 unchanged. Mute and language choices
// are written to the save and applied at once; the owner flushes the save.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine
class SaveDialog;

class SettingDialog : public NodeCB {
public:
    static constexpr int CODE_CLOSED = 0;
    static constexpr int CODE_SIGN_IN = 1;
    static constexpr int CODE_SIGN_OUT = 2;
    static constexpr int CODE_CLOUD_SUMMARY = 3;
    static constexpr int CODE_CLOUD_LOAD = 4;
    static constexpr int CODE_CLOUD_SAVE = 5;

    /// The frame's size, which the dialog always takes, px.
    static constexpr float WIDTH = 603;
    static constexpr float HEIGHT = 483;
    /// Tabs: x from the right edge, first y below the top, spacing, px.
    static constexpr float TAB_FROM_RIGHT = 70;
    static constexpr float FIRST_TAB_BELOW_TOP = 130;
    static constexpr float TAB_SPACING = 90;
    /// Content node from the top-left corner, px.
    static constexpr float CONTENT_LEFT = 40;
    static constexpr float CONTENT_BELOW_TOP = 86;
    static constexpr float SAVE_WIDTH = 390;
    static constexpr float SAVE_HEIGHT = 379;
    static constexpr float CREDITS_WIDTH = 390;
    static constexpr float CREDITS_HEIGHT = 370;
    /// Settings tab controls, relative to the content node, px.
    static constexpr float SOUND_Y = -34;
    static constexpr float FLAGS_Y = -225;
    static constexpr float FLAG_EN_X = 55;
    static constexpr float FLAG_ID_X = 210;
    static constexpr float PRIVACY_X = 210;
    static constexpr float PRIVACY_Y = -362;

    /// The size asked for is replaced by the frame's. Autoreleased.
    static SettingDialog* create(float width, float height);

    void showSetting();
    void showSave();
    void showSettingCredit();
    /// A section heading at `y` px below the content node's top.
    void createTitle(const std::string& text, float y);
    /// The host's cloud texts, for the open cloud panel only.
    void onGoogleGameLoaded(const std::string& summary, const std::string& second, const std::string& info);
    /// Forgets the open cloud panel.
    void onBeforeChangeDialog() { saveDialog_ = nullptr; }
    void setTitle(const std::string& text);
    /// The inner button skin of the settings ("setting_inner_btn").
    static engine::ui::Button* createButton(const std::string& text);

    engine::ui::Button* getSettingTab() const { return settingTab_; }
    engine::ui::Button* getSaveTab() const { return saveTab_; }
    engine::ui::Button* getCreditTab() const { return creditTab_; }
    engine::ui::Button* getCurrentTab() const { return currentTab_; }
    engine::ui::Button* getCloseButton() const { return closeButton_; }
    engine::Node* getContent() const { return content_; }
    engine::Sprite* getTabHighlight() const { return tabHighlight_; }
    engine::Label* getTitleLabel() const { return title_; }
    engine::Sprite* getSoundOn() const { return soundOn_; }
    engine::Sprite* getSoundOff() const { return soundOff_; }
    SaveDialog* getSaveDialog() const { return saveDialog_; }

private:
    SettingDialog() = default;
    bool initDialog();
    engine::ui::Button* addTab(const char* picture, float y, void (SettingDialog::*show)());
    /// False when the tab is already shown; else makes it current and
    /// empties the content node.
    bool switchTab(engine::ui::Button* tab, const char* title);
    void buildSettingTab();
    void toggleMute();
    void chooseLanguage(int language);
    /// Builds the settings tab again (after a change).
    void rebuildSettingTab();

    engine::Sprite* tabHighlight_ = nullptr;
    std::vector<engine::ui::Button*> tabs_;
    engine::ui::Button* settingTab_ = nullptr;
    engine::ui::Button* creditTab_ = nullptr;
    engine::ui::Button* saveTab_ = nullptr;
    engine::ui::Button* currentTab_ = nullptr;
    engine::Node* content_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Sprite* soundOn_ = nullptr;
    engine::Sprite* soundOff_ = nullptr;
    SaveDialog* saveDialog_ = nullptr;
    engine::ui::Button* closeButton_ = nullptr;
};
