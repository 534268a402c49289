// The darkness over a dark map: a screen-sized overlay outside the world
// layer (the camera does not move it). Each frame it fills an off-screen
// texture with darkness (plain black, or the map's "dark" tile layer) and
// cuts holes into it with the light sprites, which erase darkness in
// proportion to their alpha. Lights follow an entity or stand at a map
// point; glows are drawn additively below the darkness and show through the
// holes. Removals are deferred to the next update so that a removal asked
// while the lights are walked never disturbs the list. Autoreleases itself
// at construction, so its parent's reference is the only one.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
class Sprite;
class TMXLayer;
}  // namespace engine
class Entity;

class DarkLayer : public engine::Node {
public:
    /// The picture of a light made without one.
    static constexpr const char* DEFAULT_LIGHT = "images/burn.png";
    /// Flicker: a new draw every [0, FLICKER_PERIOD) s, size x [1, 1 + FLICKER_GROWTH),
    /// place moved by [-FLICKER_SHIFT, FLICKER_SHIFT) px on each axis.
    static constexpr float FLICKER_PERIOD = 0.1f;
    static constexpr float FLICKER_GROWTH = 0.1f;
    static constexpr float FLICKER_SHIFT = 2;

    /// One light: a hole of the light sprite's shape, following an entity or fixed.
    class Light {
    public:
        ~Light();
        /// A replaceable light goes once `seconds` have run out; others ignore it.
        void setTimeout(float seconds) {
            if (replaceable_) timeout_ = seconds;
        }
        void setReplaceable(bool replaceable) { replaceable_ = replaceable; }
        bool isReplaceable() const { return replaceable_; }
        Entity* getEntity() const { return entity_; }
        engine::Sprite* getSprite() const { return sprite_; }
        engine::Sprite* getGlow() const { return glow_; }
        float getScale() const { return scale_; }
        float getTimeout() const { return timeout_; }
        bool isFlickering() const { return flicker_; }
        float getFlickerFactor() const { return flickerFactor_; }
        const engine::Vec2& getFlickerOffset() const { return flickerOffset_; }
        /// The map point of a fixed light; (0, 0) for a following one.
        const engine::Vec2& getPositionOffset() const { return offset_; }
        /// Where the light stands on the map now.
        engine::Vec2 getWorldPosition() const;

    private:
        friend class DarkLayer;
        Entity* entity_ = nullptr;          ///< retained
        engine::Sprite* sprite_ = nullptr;  ///< retained
        engine::Sprite* glow_ = nullptr;    ///< retained; a child of the view node
        float scale_ = 1;
        float flickerFactor_ = 1;
        engine::Vec2 flickerOffset_;
        bool flicker_ = false;
        float timeout_ = -1;
        bool replaceable_ = true;
        engine::Vec2 offset_;
        float spriteScaleX_ = 1;
        float spriteScaleY_ = 1;
    };

    /// An overlay of width x height px (the screen), centred on its position.
    DarkLayer(float width, float height);
    ~DarkLayer() override;

    /// Keeps (retains) the map's "dark" tile layer to draw as the darkness.
    void setTMXDark(engine::TMXLayer* layer);
    engine::TMXLayer* getTMXLayer() const { return tmxDark_; }
    /// Empties the removal queue, deletes every light and releases the tile
    /// layer; the layer then neither updates nor draws.
    void dispose();
    bool isDisposed() const { return disposed_; }
    /// A light fixed at a map position (no flicker, no glow); a null sprite
    /// reads as the default light.
    Light* addLight(engine::Sprite* light, const engine::Vec2& position, float scale);
    /// A light following `entity`. An existing light of the entity is
    /// replaced when replaceable, else returned unchanged.
    Light* addEntity(Entity* entity, float scale, engine::Sprite* light, bool flicker, engine::Sprite* glow);
    /// Queues every light of the entity for removal at the next update.
    void removeEntity(Entity* entity);
    /// Camera centre (map px) and zoom (map px per screen px) of the frame.
    void setView(const engine::Vec2& cameraPosition, float zoom);
    /// The alpha of the plain black darkness.
    void setRate(float alpha) { blackAlpha_ = alpha; }
    float getRate() const { return blackAlpha_; }
    void onEnter() override;
    void onExit() override;
    /// Queued removals, flicker and timeouts.
    void update(float dt) override;
    /// Redraws the darkness with its holes, then the layer's children.
    void visit(const Visitor& visitor, const engine::AffineTransform& parentWorld) override;

    size_t getLightCount() const { return lights_.size(); }
    /// The first light following the entity, or null.
    Light* getLight(const Entity* entity) const;
    const std::vector<std::unique_ptr<Light>>& getLights() const { return lights_; }
    /// The screen point (texture px, origin bottom-left) of a map point.
    engine::Vec2 toScreen(const engine::Vec2& world) const;
    engine::RenderTexture* getRenderTexture() const { return texture_; }
    engine::Node* getViewNode() const { return view_; }
    const engine::Vec2& getViewOffset() const { return viewOffset_; }
    /// Draws the darkness into the texture (done on every visit).
    void render();

    const char* getDescription() const override { return "DarkLayer"; }

protected:
    Light* keep(std::unique_ptr<Light> light, engine::Sprite* sprite, float scale);
    void takeOut(const Light* light);

    engine::Size half_;
    engine::RenderTexture* texture_ = nullptr;
    engine::Node* view_ = nullptr;
    engine::Vec2 viewOffset_;
    float zoom_ = 1;
    engine::TMXLayer* tmxDark_ = nullptr;
    float blackAlpha_ = 1;
    float flickerTimer_ = 0;
    bool disposed_ = false;
    std::vector<std::unique_ptr<Light>> lights_;
    std::vector<const Light*> removals_;
};
