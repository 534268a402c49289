// The mission button with a badge counting the open missions ("9+" from 10).
// The owner attaches the click handler to the button itself.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class MissionIcon : public engine::Node {
public:
    static constexpr float BADGE_X = 15;
    static constexpr float BADGE_Y = 18;
    static constexpr float FONT_SIZE = 18;
    static constexpr int MAX_SHOWN = 9;

    static MissionIcon* create();

    void setCount(int count);
    int getCount() const { return count_; }
    engine::ui::Button* getButton() const { return button_; }
    engine::Sprite* getBadge() const { return badge_; }
    engine::Label* getCountLabel() const { return label_; }

private:
    MissionIcon() = default;
    void setup();

    engine::ui::Button* button_ = nullptr;
    engine::Sprite* badge_ = nullptr;
    engine::Label* label_ = nullptr;
    int count_ = 0;
};
