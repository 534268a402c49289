// The numbered button of a level on a stage screen (also boss levels, extra
// levels and the market entrance). It only draws and reports a click as
// (0, id); the screen that installs the callback decides what follows. A
// hilited icon blinks: its glow fades in and out every 0.4 s.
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

class LevelStageIcon : public NodeCB {
public:
    static constexpr float BLINK_PERIOD = 0.4f;
    static constexpr float BLINK_FADE = 0.3f;
    static constexpr uint8_t BLINK_OPACITY = 100;
    static constexpr float LABEL_FONT = 32;

    /// An empty `text` shows the id. Autoreleased.
    static LevelStageIcon* create(int id, const std::string& text);

    void setBoss();
    /// Disabled button, number hidden.
    void setLock();
    /// Starts blinking.
    void setHilite();

    int getID() const { return id_; }
    bool isBoss() const { return boss_; }
    bool isHilited() const { return blink_; }
    const std::string& getTMX() const { return tmx_; }
    void setTMX(const std::string& tmx) { tmx_ = tmx; }
    engine::ui::Button* getButton() const { return button_; }
    engine::Label* getLabel() const { return label_; }
    engine::Sprite* getBlinkPicture() const { return blinkPicture_; }

    void update(float dt) override;

protected:
    LevelStageIcon() = default;
    void build(int id, const std::string& text);
    /// A button of these pictures at the origin reporting (0, id).
    void setButton(const std::string& normal, const std::string& pressed, const std::string& disabled);

    engine::ui::Button* button_ = nullptr;
    int id_ = 0;
    float blinkTimer_ = 0;
    bool blinkPhase_ = false;
    std::string tmx_;
    engine::Label* label_ = nullptr;
    engine::Sprite* blinkPicture_ = nullptr;
    bool boss_ = false;
    bool blink_ = false;
};
