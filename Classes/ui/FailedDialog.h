// The dialog of a failed map. With lives left: retry (1, 0), or when the
// host's ads strategy is 1 and the conditions hold, retry with a reward item
// for a video (1, 2); quit (2, 0). Without lives: the retry is hidden and a
// continue from the checkpoint is offered by video (3, 0; its 5 s fallback
// turns it into a free continue, 6, 0) or for coins (5, 0), else quit
// (2, 1) alone. The dialog decides nothing beyond its layout and reports.
#pragma once

#include <vector>

#include "Classes/hero/PickableData.h"
#include "Classes/ui/DialogBox.h"
#include "framework/scene/Delayer.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

class FailedDialog : public DialogBox {
public:
    // Codes of `FailedDialogCode`.
    static constexpr int CODE_RETRY = 1;
    static constexpr int CODE_QUIT = 2;
    static constexpr int CODE_VIDEO_CONTINUE = 3;
    static constexpr int CODE_VIDEO_ITEM = 4;
    static constexpr int CODE_PAID_CONTINUE = 5;
    static constexpr int CODE_FREE_CONTINUE = 6;
    /// Arguments of the retry and quit codes.
    static constexpr int ARG_RETRY_WITH_REWARD = 2;
    static constexpr int ARG_QUIT_NO_LIVES = 1;

    static constexpr float WIDTH = 530;
    static constexpr float HEIGHT = 380;
    static constexpr int TEXT_TITLE = 14;
    static constexpr int TEXT_RETRY = 15;
    static constexpr int TEXT_QUIT = 16;
    static constexpr int TEXT_CONTINUE = 37;
    static constexpr float BUTTON_INSET = 122;
    static constexpr float BUTTON_RAISE = 45;
    static constexpr float VIDEO_FALLBACK = 5;
    /// From this many bag records on, no reward is offered.
    static constexpr int REWARD_BAG_LIMIT = 9;
    static constexpr int REWARD_FOOD_LIMIT = 3;
    static constexpr int REWARD_KAME_LIMIT = 2;
    /// The level number that never gets the reward offer.
    static constexpr int REWARD_EXCLUDED_LEVEL = 11;
    /// Item id of the checkpoint-in-a-bottle.
    static constexpr int ITEM_CEMI = 16;
    static constexpr float STAR_TURN_SECONDS = 4;

    static FailedDialog* create(int lives, int stage, int level, const std::vector<PickableData>& bagItems, int coins,
                                bool hasCheckPoint);

    /// The reward item the retry offers for a video, 0 when none.
    int getRewardPickableID() const { return rewardId_; }
    bool haveVideoButton() const { return videoButton_; }
    /// The 5 s fallback of the continue-by-video button: no video any more,
    /// the button continues for free.
    void switchToNoVideo();

    /// The coins a paid continue costs: the host's value, never below 0.
    static int continueCost();
    /// The reward item for the bag and stage (0 none), by the reward rule alone.
    static int pickReward(int stage, const std::vector<PickableData>& bagItems, bool hasCheckPoint);

    engine::ui::Button* getRetryButton() const { return retryButton_; }
    engine::ui::Button* getQuitButton() const { return quitButton_; }
    engine::ui::Button* getContinueButton() const { return continueButton_; }

    void update(float dt) override;

private:
    FailedDialog() = default;
    void build(int lives, int stage, int level, const std::vector<PickableData>& bagItems, bool hasCheckPoint);
    void addRewardOffer(const engine::Vec2& at);
    void addContinue(bool byVideo);
    void addCheckPointPictures(const std::string& first, const std::string& second);
    void reportContinueByVideo();

    Delayer delayer_;
    engine::ui::Button* retryButton_ = nullptr;
    engine::ui::Button* quitButton_ = nullptr;
    engine::ui::Button* continueButton_ = nullptr;
    engine::Node* beatPicture_ = nullptr;
    int coins_ = 0;
    int rewardId_ = 0;
    bool videoButton_ = false;
    bool continueFree_ = false;
};
