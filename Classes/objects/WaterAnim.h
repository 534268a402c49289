// A water (or lava) surface: copies of one sprite frame side by side,
// scrolled endlessly and clipped to a band 64 px high (and, with a mask
// picture, through it as well). A drawing node without physics, placed by
// its lower-left corner; it autoreleases itself at construction, so its
// parent's reference is the only one.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class WaterAnim : public engine::Node {
public:
    /// Content height, px.
    static constexpr float HEIGHT = 128;
    /// Height of the visible band, px.
    static constexpr float BAND_HEIGHT = 64;
    /// Tiles reach this far (px) past the width so that scrolling never shows a gap.
    static constexpr float OVERHANG = 128;
    /// Narrower frames make no strip: the fill would take millions of tiles.
    static constexpr float MIN_TILE_WIDTH = 1;
    static constexpr float MASK_ALPHA_THRESHOLD = 0.5f;

    /// `width` px; `mask` is a picture file (empty: a plain rectangle clip);
    /// `speed` in px/s.
    WaterAnim(float width, const std::string& frame, const std::string& mask, float speed);

    /// Tints every tile of the strip.
    void setColor(const engine::Color3B& color) override;
    void onEnter() override;
    /// Scrolls the strip by speed x dt, wrapping by one tile width.
    void update(float dt) override;

    float getSpeed() const { return speed_; }
    const std::string& getFrameName() const { return frame_; }
    const std::string& getMaskName() const { return mask_; }
    engine::Node* getStrip() const { return strip_; }

protected:
    engine::Node* strip_ = nullptr;
    std::vector<engine::Sprite*> tiles_;
    std::string frame_;
    std::string mask_;
    float speed_;
    float tileWidth_ = 0;
    float offset_ = 0;
};
