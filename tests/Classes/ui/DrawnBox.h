// Where a node's drawing lands on the screen: the running scene is drawn
// off-screen twice, with the node shown and hidden, and the pixels that
// change are the node's. The game does not step in between, so nothing else
// moves. Used to check that texts, drawn with the real font, stay inside the
// boxes the layout gives them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/desktop/OffscreenBackend.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace drawn {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;

/// The node's content box on the screen, design points (origin bottom left).
inline engine::Rect screenBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                        std::abs(high.y - low.y));
}

/// The bounds of the pixels the node draws (design points, origin bottom
/// left); an empty rectangle when it draws nothing that shows.
inline engine::Rect drawnBox(engine::Node* node) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::desktop::OffscreenBackend shot(WIDTH, HEIGHT);
    shot.drawScene(scene);
    std::vector<engine::Color4B> with;
    with.reserve(static_cast<size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) with.push_back(shot.pixelAt(x, y));
    const bool visible = node->isVisible();
    node->setVisible(false);
    shot.drawScene(scene);
    node->setVisible(visible);
    int x0 = WIDTH, y0 = HEIGHT, x1 = -1, y1 = -1;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const engine::Color4B a = with[static_cast<size_t>(y) * WIDTH + x];
            const engine::Color4B b = shot.pixelAt(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return engine::Rect();
    return engine::Rect(static_cast<float>(x0), static_cast<float>(HEIGHT - 1 - y1), static_cast<float>(x1 - x0 + 1),
                        static_cast<float>(y1 - y0 + 1));
}

/// Pixels inside `box` (design points, origin bottom left) within 12 of
/// `colour` in every channel, in a drawing of the running scene.
inline int pixelsLike(const engine::Rect& box, const engine::Color4B& colour) {
    engine::desktop::OffscreenBackend shot(WIDTH, HEIGHT);
    shot.drawScene(engine::Director::getInstance()->getRunningScene());
    int count = 0;
    for (int y = std::max(0, HEIGHT - static_cast<int>(box.getMaxY()));
         y < std::min(HEIGHT, HEIGHT - static_cast<int>(box.getMinY())); ++y) {
        for (int x = std::max(0, static_cast<int>(box.getMinX())); x < std::min(WIDTH, static_cast<int>(box.getMaxX()));
             ++x) {
            const engine::Color4B c = shot.pixelAt(x, y);
            count += std::abs(c.r - colour.r) <= 12 && std::abs(c.g - colour.g) <= 12 && std::abs(c.b - colour.b) <= 12;
        }
    }
    return count;
}

/// `inner` lies within `outer`, give or take `slack` points on each side.
inline bool inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 1) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

inline std::string describe(const engine::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.getMinX())) + ", " + std::to_string(static_cast<int>(r.getMinY())) +
           ") to (" + std::to_string(static_cast<int>(r.getMaxX())) + ", " +
           std::to_string(static_cast<int>(r.getMaxY())) + ")";
}

/// The first label under `root` (depth first) showing `text`.
inline engine::Label* findLabel(engine::Node* root, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(root); label != nullptr && label->getString() == text) return label;
    for (engine::Node* child : root->getChildren())
        if (engine::Label* found = findLabel(child, text)) return found;
    return nullptr;
}

/// The first button under `root` whose title reads `text`.
inline engine::ui::Button* findButton(engine::Node* root, const std::string& text) {
    if (auto* button = dynamic_cast<engine::ui::Button*>(root);
        button != nullptr && button->getTitleLabel() != nullptr && button->getTitleLabel()->getString() == text)
        return button;
    for (engine::Node* child : root->getChildren())
        if (engine::ui::Button* found = findButton(child, text)) return found;
    return nullptr;
}

}  // namespace drawn
