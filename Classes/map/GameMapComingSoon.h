// The world map's full-screen notice that the next levels are being made,
// with a button asking for a rating. Reports (0, 0) from its back button
// (once: the button disables itself) and (1, 0) from its text button (each
// click). The map decides what follows.
#pragma once

#include "framework/ui/NodeCB.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

class GameMapComingSoon : public NodeCB {
public:
    static constexpr int CODE_BACK = 0;
    static constexpr int CODE_RATE = 1;
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr float BACK_MARGIN = 10;
    static constexpr float PICTURE_X = 22;
    static constexpr float BALLOON_WIDTH = 618;
    static constexpr float BALLOON_HEIGHT = 330;
    static constexpr float BALLOON_ABOVE_CENTRE = 20;
    static constexpr float TEXT_SIZE = 32;
    static constexpr float TEXT_WIDTH = 466;
    static constexpr float TEXT_BELOW_TOP = 20;
    static constexpr float RATE_Y = 50;

    /// Covers width x height points. Autoreleased.
    static GameMapComingSoon* create(float width, float height);

    engine::ui::Button* getBackButton() const { return backButton_; }
    engine::ui::Button* getRateButton() const { return rateButton_; }

private:
    GameMapComingSoon() = default;
    void setup(float width, float height);

    engine::ui::Button* backButton_ = nullptr;
    engine::ui::Button* rateButton_ = nullptr;
};
