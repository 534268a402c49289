// The scene shown when the player asks for levels that are not ready: the
// hero speaks through a balloon, whose button opens the game's store page;
// the back button or any key reports `ComingSoonEvent::BACK`.
#pragma once

#include "framework/scene/StageGame.h"

namespace engine {
class Scale9Sprite;
}  // namespace engine

namespace engine::ui {
class Button;
}  // namespace engine::ui

class ComingSoon : public StageGame {
public:
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    /// Back button's top-left corner from the window's top-left, px.
    static constexpr float BACK_MARGIN = 10;
    static constexpr float PICTURE_X = 22;
    static constexpr float BALLOON_WIDTH = 618;
    static constexpr float BALLOON_HEIGHT = 330;
    static constexpr float BALLOON_ABOVE_CENTRE = 20;
    static constexpr float TEXT_SIZE = 32;
    static constexpr float TEXT_WIDTH = 466;
    static constexpr float TEXT_BELOW_TOP = 20;

    /// The notice's words (also the world map's notice), and its balloon's
    /// picture with the centre of its nine slices.
    static const char* message(bool indonesian);
    static engine::Scale9Sprite* balloon();
    static constexpr float RATE_Y = 50;

    ComingSoon();

    /// Any key reports BACK with param -1.
    void onKeyDown(int keyCode) override;

    engine::ui::Button* getBackButton() const { return backButton_; }
    engine::ui::Button* getRateButton() const { return rateButton_; }

private:
    engine::ui::Button* backButton_ = nullptr;
    engine::ui::Button* rateButton_ = nullptr;
};
