// Where a node's drawing lands on the screen: the running scene is drawn
// off-screen twice, with the node shown and hidden, and the pixels that
// change are the node's. The game does not step in between, so nothing else
// moves. Used to check that texts, drawn with the real font, stay inside the
// boxes the layout gives them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/desktop/OffscreenBackend.h"
#include "engine/label/Label.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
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

/// Draws the running scene into the PNG file `path`, for a look.
inline void save(const std::string& path) {
    engine::desktop::OffscreenBackend shot(WIDTH, HEIGHT);
    shot.drawScene(engine::Director::getInstance()->getRunningScene());
    shot.savePng(path);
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

/// The mean colour the running scene shows in `box` (design points, origin
/// bottom left) with `node` hidden: what the node is drawn over.
inline engine::Color4B meanUnder(engine::Node* node, const engine::Rect& box) {
    engine::desktop::OffscreenBackend shot(WIDTH, HEIGHT);
    const bool visible = node->isVisible();
    node->setVisible(false);
    shot.drawScene(engine::Director::getInstance()->getRunningScene());
    node->setVisible(visible);
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = std::max(0, HEIGHT - static_cast<int>(box.getMaxY()));
         y < std::min(HEIGHT, HEIGHT - static_cast<int>(box.getMinY())); ++y) {
        for (int x = std::max(0, static_cast<int>(box.getMinX())); x < std::min(WIDTH, static_cast<int>(box.getMaxX()));
             ++x) {
            const engine::Color4B c = shot.pixelAt(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    }
    if (n == 0) return engine::Color4B(0, 0, 0, 255);
    return engine::Color4B(static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 255);
}

/// The contrast ratio of two colours, 1 (the same) to 21 (black on white),
/// from their relative luminance in sRGB; 4.5 is the usual floor for text.
inline float contrast(const engine::Color4B& a, const engine::Color4B& b) {
    auto luminance = [](const engine::Color4B& c) {
        auto channel = [](uint8_t v) {
            const float s = static_cast<float>(v) / 255;
            return s <= 0.03928f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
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

/// The first sprite under `root` (depth first) showing the picture file
/// `file` (its path ends with it).
inline engine::Sprite* findPicture(engine::Node* root, const std::string& file) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(root); sprite != nullptr && sprite->getTexture() != nullptr) {
        const std::string& path = sprite->getTexture()->getPath();
        if (path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0)
            return sprite;
    }
    for (engine::Node* child : root->getChildren())
        if (engine::Sprite* found = findPicture(child, file)) return found;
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
