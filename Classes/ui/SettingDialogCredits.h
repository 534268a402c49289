// The credits of the settings dialog: sections of names that scroll up by
// themselves through a clipped window and can be dragged. The lines come
// from "credit.txt" when the content has it (one section a line: the
// title, a comma, then the names separated by "|"), else built-in ones.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class LayerColor;
}  // namespace engine

class SettingDialogCredits : public engine::Node {
public:
    static constexpr const char* FILE_NAME = "credit.txt";
    /// Scrolling speed, px/s.
    static constexpr float SCROLL_SPEED = 50;
    /// Content y at which the lines start (below the window), and the
    /// lowest y a drag can take it to, px.
    static constexpr float START_Y = -200;
    static constexpr float LOWEST_Y = -210;
    /// The clipped window's centre in the parent, px.
    static constexpr float WINDOW_X = 210;
    static constexpr float WINDOW_Y = -180;

    /// Autoreleased; the visible window is w x h px.
    static SettingDialogCredits* create(float width, float height);

    /// One section: a title, then each name of `names` (separated by "|").
    void addLine(const std::string& title, const std::string& names);
    void setScrollListener();
    /// The point (window coordinates) lies in the touch area moved by the
    /// positions of all its ancestors (their scales are not applied).
    bool isPointInside(const engine::Vec2& point) const;
    /// Scrolls unless dragged; starts again from below once the last line
    /// has passed the top.
    void update(float dt) override;

    engine::Node* getContent() const { return content_; }
    float getEndY() const { return endY_; }
    bool isDragging() const { return dragging_; }
    engine::LayerColor* getTouchArea() const { return touchArea_; }

private:
    SettingDialogCredits() = default;
    bool initCredits(float width, float height);
    void addBuiltInLines();
    void addLabel(const std::string& text, float size, const engine::Color4B& colour);

    engine::Node* content_ = nullptr;
    float cursor_ = 0;
    float endY_ = 0;
    engine::LayerColor* touchArea_ = nullptr;
    bool dragging_ = false;
};
