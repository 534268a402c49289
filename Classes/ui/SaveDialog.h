// The cloud-save panel of the settings dialog's Save tab. Signed out it
// offers the sign-in button; signed in it asks for the cloud summary and,
// once the host's texts arrive, shows the cloud's stage and level with a
// load button (cloud ahead) or a save button (local level or ahead), and
// the sign-out button. It only reports codes; the application turns them
// into host requests.
//
// Its origin is the top-left of its area; y grows upward, so the panel lies
// at negative y.
#pragma once

#include <string>

#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class SaveDialog : public NodeCB {
public:
    static constexpr int CODE_SIGN_IN = 1;
    static constexpr int CODE_SIGN_OUT = 2;
    static constexpr int CODE_SUMMARY_WANTED = 3;
    static constexpr int CODE_LOAD = 4;
    static constexpr int CODE_SAVE = 5;
    /// The sign-out and save buttons this far left and right of the centre, px.
    static constexpr float BUTTON_SPREAD = 106;
    static constexpr float STAGE_LABEL_Y = -10;
    static constexpr float WAITING_Y = -100;
    /// The stage whose first level shows the forest's own name, and the
    /// story phase up to which it does.
    static constexpr int FOREST_STAGE = 6;
    static constexpr int FOREST_LAST_PHASE = 9;
    /// The stage named alone, and the level number of a stage's boss.
    static constexpr int NAMED_ALONE_STAGE = 8;
    static constexpr int BOSS_LEVEL = 11;

    /// Autoreleased; w x h px.
    static SaveDialog* create(float width, float height, bool signedIn);

    /// Signed in: asks for the cloud summary (code 3). Call once the
    /// callback is installed.
    void ready();
    /// The host's texts: `summary` is the cloud's stage and level as
    /// "stage-level"; `info` is shown under the cloud picture. Ignored while
    /// signed out; texts that are not two decimal numbers joined by one "-"
    /// show nothing. A second arrival replaces the first summary.
    void onGoogleGameLoaded(const std::string& summary, const std::string& second, const std::string& info);
    /// The save button's work: hides the summary and reports code 5.
    void manualSave();

    /// The stage label's text for a cloud stage and level.
    static std::string stageText(int stage, int level);

    bool isSignedIn() const { return signedIn_; }
    engine::ui::Button* getSignInButton() const { return signInButton_; }
    engine::ui::Button* getSignOutButton() const { return signOutButton_; }
    engine::Label* getStageLabel() const { return stageLabel_; }
    engine::Sprite* getCloudPicture() const { return cloudPicture_; }
    engine::Label* getInfoLabel() const { return infoLabel_; }
    engine::ui::Button* getLoadButton() const { return loadButton_; }
    engine::ui::Button* getSaveButton() const { return saveButton_; }
    engine::Label* getWaitingLabel() const { return waitingLabel_; }

private:
    SaveDialog() = default;
    bool initPanel(float width, float height, bool signedIn);
    void buildSignedOut();
    void buildSignedIn();
    /// Removes the nodes of an earlier summary.
    void clearSummary();
    void showSummary(int stage, int level, const std::string& info);
    engine::Label* addWaitingLabel();

    bool signedIn_ = false;
    engine::ui::Button* signOutButton_ = nullptr;
    engine::Label* stageLabel_ = nullptr;
    engine::Sprite* cloudPicture_ = nullptr;
    engine::Label* infoLabel_ = nullptr;
    engine::ui::Button* loadButton_ = nullptr;
    engine::ui::Button* saveButton_ = nullptr;
    engine::Label* waitingLabel_ = nullptr;
    engine::ui::Button* signInButton_ = nullptr;
};
