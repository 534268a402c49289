// The dialog of a won map. Its own timeline from construction: the coins of
// the map count up in 1 s; the enemy icon shows at 1 s; a bonus (when there
// is one) fades in at 3.2 s and is added at 3.7 s; at the dance time T (5 s
// with a bonus, 3.5 s without) the finish music starts, the hero dances and,
// while a video is ready, the double-coins offer slides in; the continue
// button takes touches from T + 0.1 s. Reports 0 (continue), 1000 (continue
// after the offer was shown) and 1001 (watch a video to double the coins).
#pragma once

#include "Classes/ui/DialogBox.h"
#include "framework/scene/Delayer.h"

namespace engine {
class Label;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class ItemCounter;
class SuccessDialogDK;

class SuccessDialog : public DialogBox {
public:
    // Codes of `SuccessDialogCode`.
    static constexpr int CODE_CONTINUE = 0;
    static constexpr int CODE_CONTINUE_AFTER_OFFER = 1000;
    static constexpr int CODE_DOUBLE_COINS = 1001;

    static constexpr float WIDTH = 530;
    static constexpr float HEIGHT = 380;
    static constexpr int TEXT_TITLE = 12;
    static constexpr int TEXT_CONTINUE = 13;
    static constexpr float COUNT_SECONDS = 1;
    static constexpr float ENEMY_ICON_AT = 1;
    static constexpr float BONUS_SHOW_AT = 3.2f;
    static constexpr float BONUS_ADD_AT = 3.7f;
    static constexpr float BONUS_HIDE_AT = 5.0f;
    static constexpr float DANCE_AT_WITH_BONUS = 5.0f;
    static constexpr float DANCE_AT = 3.5f;
    static constexpr float CONTINUE_AFTER_DANCE = 0.1f;
    /// Music times (s) of the dance's second move and of the gift sparkles.
    static constexpr float MUSIC_DANCE2 = 11.5f;
    static constexpr float MUSIC_GIFT = 12;
    static constexpr float MUSIC_LOOPED = 1;
    static constexpr const char* MUSIC = "finish.ogg";

    static SuccessDialog* create(int coins, int bonus);

    /// Hides the offer and counts up to twice the total, once: a second call
    /// (a second report of the same video) changes nothing and answers false.
    bool doubleCoins();
    /// Slides the double-coins offer in while a video is ready.
    void showDK();
    /// The number the count-up runs to.
    int getCoins() const { return total_; }
    /// The number shown now.
    int getShownCoins() const { return shown_; }
    /// Does nothing.
    void dance() {}

    engine::ui::Button* getContinueButton() const { return continueButton_; }
    SuccessDialogDK* getOffer() const { return offer_; }
    ItemCounter* getCounter() const { return counter_; }

    void update(float dt) override;

private:
    SuccessDialog() = default;
    void build(int coins, int bonus);
    void startCount(float rate, float elapsed);
    void showCount(int value);
    void onContinue();
    void onDanceTime();
    void stepCount(float dt);
    void stepMusic();

    Delayer delayer_;
    bool counting_ = false;
    int total_ = 0;
    int shown_ = 0;
    float rate_ = 1;
    float duration_ = COUNT_SECONDS;
    float elapsed_ = 0;
    bool doubled_ = false;
    ItemCounter* counter_ = nullptr;
    engine::Node* enemyIcon_ = nullptr;
    engine::Node* heroRender_ = nullptr;
    engine::Node* heroSkeleton_ = nullptr;
    engine::ui::Button* continueButton_ = nullptr;
    SuccessDialogDK* offer_ = nullptr;
    int musicId_ = -1;
    float musicTime_ = 0;
};
