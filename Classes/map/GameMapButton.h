// One place of the world map: its picture as an image button, or an
// invisible 64 x 64 touch area where the tile layers draw the place, with a
// blinking highlight over it. Every button starts disabled; the map enables
// and highlights the places of the story phase. A click reports (0, id).
#pragma once

#include <string>

#include "framework/ui/NodeCB.h"

class InvButton;

namespace engine {
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class GameMapButton : public NodeCB {
public:
    static constexpr int CODE_CLICKED = 0;
    static constexpr const char* HIGHLIGHT_PICTURE = "images/hilite.png";
    /// Side of the touch area of a place without a picture, px.
    static constexpr float TOUCH_SIDE = 64;
    /// The highlight picture's side; larger places stretch it, px.
    static constexpr float HIGHLIGHT_SIDE = 50;
    static constexpr int HIGHLIGHT_Z = 2;
    /// Blink step interval and fade time, s.
    static constexpr float BLINK_INTERVAL = 0.4f;
    static constexpr float BLINK_FADE = 0.3f;

    /// An empty `picture` gives the invisible touch area. Autoreleased.
    static GameMapButton* create(const std::string& picture, int id);

    int getID() const { return id_; }
    void setButtonEnable(bool on);
    bool isButtonEnabled() const;
    void setHilite(bool on);
    bool isHilited() const { return highlighted_; }

    /// The blink, while highlighted.
    void update(float dt) override;

    engine::ui::Button* getPictureButton() const { return pictureButton_; }
    InvButton* getTouchArea() const { return touchArea_; }
    engine::Sprite* getHighlight() const { return highlight_; }

private:
    GameMapButton() = default;
    void setup(const std::string& picture, int id);

    bool highlighted_ = false;
    float blinkCountdown_ = 0;
    bool blinkPhase_ = false;
    int id_ = 0;
    engine::ui::Button* pictureButton_ = nullptr;
    InvButton* touchArea_ = nullptr;
    engine::Sprite* highlight_ = nullptr;
};
