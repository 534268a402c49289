// The darkness over a dark map: a screen-sized overlay that sits outside
// the world layer (the camera does not move it) and carries the lights that
// follow entities or stand still, and the map's "dark" tile layer, kept in
// step with the camera through `setView`. Autoreleases itself at
// construction, so its parent's reference is the only one.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class TMXLayer;
}  // namespace engine
class Entity;

class DarkLayer : public engine::Node {
public:
    /// One light: a picture that follows an entity (or stands at a world point).
    class Light {
    public:
        /// A replaceable light goes after `seconds`.
        void setTimeout(float seconds) { timeout_ = seconds; }
        void setReplaceable(bool replaceable) { replaceable_ = replaceable; }
        bool isReplaceable() const { return replaceable_; }
        Entity* getEntity() const { return entity_; }
        engine::Sprite* getSprite() const { return sprite_; }
        const engine::Vec2& getWorldPosition() const { return worldPosition_; }

    private:
        friend class DarkLayer;
        Entity* entity_ = nullptr;
        engine::Sprite* sprite_ = nullptr;
        engine::Sprite* glow_ = nullptr;
        engine::Vec2 worldPosition_;
        float scale_ = 1;
        bool flicker_ = false;
        bool replaceable_ = false;
        /// Seconds left; below 0 = no timeout.
        float timeout_ = -1;
    };

    /// An overlay of width x height px (the screen), centred on its position.
    DarkLayer(float width, float height);
    ~DarkLayer() override;

    /// Keeps (retains) the map's "dark" tile layer as the darkness.
    void setTMXDark(engine::TMXLayer* layer);
    engine::TMXLayer* getTMXLayer() const { return tmxDark_; }
    /// Releases every light and the kept layer.
    void dispose();
    /// A light fixed at a world position.
    void addLight(engine::Sprite* light, const engine::Vec2& position, float scale);
    /// A light following `entity` (null: standing at the origin). An existing
    /// light of the entity is returned unchanged unless it is replaceable,
    /// in which case it is replaced.
    Light* addEntity(Entity* entity, float scale, engine::Sprite* light, bool flicker, engine::Sprite* glow);
    /// The entity's light goes.
    void removeEntity(Entity* entity);
    /// Camera centre (world px) and zoom of the frame.
    void setView(const engine::Vec2& cameraPosition, float zoom);
    void onEnter() override;
    /// Timeouts and light positions.
    void update(float dt) override;

    size_t getLightCount() const { return lights_.size(); }
    Light* getLight(const Entity* entity) const;

protected:
    void dropLight(size_t index);
    void placeLight(Light& light);
    engine::Vec2 toScreen(const engine::Vec2& world) const;

    engine::Size size_;
    engine::TMXLayer* tmxDark_ = nullptr;
    std::vector<std::unique_ptr<Light>> lights_;
    engine::Vec2 cameraPosition_;
    float zoom_ = 1;
};
