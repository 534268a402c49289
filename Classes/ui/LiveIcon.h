// The HUD's health gauge: a bar (health fraction) and three hearts (lives).
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine

class LiveIcon : public engine::Node {
public:
    static constexpr int HEARTS = 3;
    static constexpr float PICTURE_X = 16;
    /// The first heart's lower-left corner from the frame's, and the step (px).
    static constexpr float HEART_X = 53;
    static constexpr float HEART_Y = 5;
    static constexpr float HEART_STEP = 18;

    static LiveIcon* create();
    ~LiveIcon() override;

    /// Health fraction, 0 to 1 (not clamped: above 1 the bar is longer).
    void setValue(float fraction);
    float getValue() const { return value_; }
    /// Hearts below `lives` full, the others empty.
    void setLives(int lives);
    int getLives() const { return lives_; }
    engine::Scale9Sprite* getBar() const { return bar_; }
    /// Whether heart i shows full.
    bool isHeartOn(int i) const;
    engine::Sprite* getHeart(int i) const { return hearts_[static_cast<size_t>(i)]; }

private:
    LiveIcon() = default;
    void setup();

    engine::Scale9Sprite* bar_ = nullptr;
    std::vector<engine::Sprite*> hearts_;
    std::vector<bool> heartOn_;
    float value_ = 1;
    int lives_ = HEARTS;
};
