/*
 * Draws darkness with light holes over the view. A visit to the visible layer calls render, which
 * clears the texture, draws the tile layer or plain black and then erases with the light sprites;
 * the node visit that follows shows the texture as a child. Apart from drawing, update takes out
 * queued lights, then rolls flicker and counts timeouts. The light list owns the lights while the
 * removal queue holds bare pointers to them, so a light must leave the queue before it is deleted.
 */
#include "Classes/objects/DarkLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/draw/RenderTexture.h"
#include "engine/render/BlendFunc.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "framework/physics/Entity.h"

namespace {

/// Drawing the light removes darkness in proportion to the light's alpha.
constexpr engine::BlendFunc ERASE{engine::BlendFactor::ZERO, engine::BlendFactor::ONE_MINUS_SRC_ALPHA};
/// Glows add their colour to what lies below.
constexpr engine::BlendFunc GLOW{engine::BlendFactor::ONE, engine::BlendFactor::ONE};
/// The view node (glows) lies below the darkness texture.
constexpr int VIEW_Z = -1;

}  // namespace

DarkLayer::Light::~Light() {
    // The glow is also a child of the view node, so it must be detached there or it would stay on
    // screen after its light is gone.
    if (glow_) {
        glow_->removeFromParent();
        glow_->release();
    }
    if (sprite_) sprite_->release();
    if (entity_) entity_->release();
}

engine::Vec2 DarkLayer::Light::getWorldPosition() const { return entity_ ? offset_ + entity_->getPosition() : offset_; }

DarkLayer::DarkLayer(float width, float height) : half_(width / 2, height / 2) {
    init();
    autorelease();
    setContentSize(engine::Size(width, height));
    texture_ = engine::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
    texture_->retain();
    addChild(texture_);
    view_ = engine::Node::create();
    // Moves the origin from the layer's centre to its bottom-left corner, so glows use the same
    // coordinates as the texture.
    view_->setPosition(-width / 2, -height / 2);
    addChild(view_, VIEW_Z);
    setView(engine::Vec2(half_.width, half_.height), 1);
}

DarkLayer::~DarkLayer() {
    // Lights go first, while the view node that holds their glows still exists.
    dispose();
    engine::safeRelease(texture_);
}

void DarkLayer::setTMXDark(engine::TMXLayer* layer) {
    if (layer == tmxDark_ || disposed_) return;
    if (layer) {
        // Retained before it leaves its parent, whose reference may be the only one.
        layer->retain();
        // Drawn only into the darkness texture, never in the map.
        if (layer->getParent()) layer->removeFromParent();
    }
    engine::safeRelease(tmxDark_);
    tmxDark_ = layer;
}

void DarkLayer::dispose() {
    // The queue points into the light list, so it is emptied before the lights are deleted.
    removals_.clear();
    // Lights go one by one, so a light's release never sees a half-cleared list.
    while (!lights_.empty()) lights_.pop_back();
    engine::safeRelease(tmxDark_);
    tmxDark_ = nullptr;
    disposed_ = true;
}

DarkLayer::Light* DarkLayer::keep(std::unique_ptr<Light> light, engine::Sprite* sprite, float scale) {
    if (!sprite) sprite = engine::Sprite::create(DEFAULT_LIGHT);
    light->scale_ = scale;
    if (sprite) {
        sprite->retain();
        sprite->setBlendFunc(ERASE);
        // Render overwrites the sprite's scale on each draw, so the scale it came with is kept as
        // a factor: a sprite at 0.5 with a light scale of 2 is drawn at 1 when zoom is 1.
        light->spriteScaleX_ = sprite->getScaleX();
        light->spriteScaleY_ = sprite->getScaleY();
    }
    light->sprite_ = sprite;
    lights_.push_back(std::move(light));
    return lights_.back().get();
}

DarkLayer::Light* DarkLayer::addLight(engine::Sprite* light, const engine::Vec2& position, float scale) {
    if (disposed_) return nullptr;
    auto made = std::make_unique<Light>();
    made->offset_ = position;
    return keep(std::move(made), light, scale);
}

DarkLayer::Light* DarkLayer::addEntity(Entity* entity, float scale, engine::Sprite* light, bool flicker,
                                       engine::Sprite* glow) {
    if (disposed_) return nullptr;
    // A null entity skips the search, since getLight(nullptr) would find a fixed light and replace
    // it.
    if (entity) {
        if (Light* existing = getLight(entity)) {
            if (!existing->replaceable_) return existing;
            takeOut(existing);
        }
        entity->retain();
    }
    auto made = std::make_unique<Light>();
    made->entity_ = entity;
    made->flicker_ = flicker;
    if (glow) {
        glow->retain();
        glow->setBlendFunc(GLOW);
        glow->setScale(scale);
        view_->addChild(glow);
        made->glow_ = glow;
    }
    return keep(std::move(made), light, scale);
}

// Uses the pointer only as an address to compare, so one whose light is already gone is simply not
// found. The light is moved out before its slot is erased, so its destructor runs when both lists
// are already consistent.
void DarkLayer::takeOut(const Light* light) {
    removals_.erase(std::remove(removals_.begin(), removals_.end(), light), removals_.end());
    auto found = std::find_if(lights_.begin(), lights_.end(), [light](const auto& l) { return l.get() == light; });
    if (found == lights_.end()) return;
    std::unique_ptr<Light> gone = std::move(*found);
    lights_.erase(found);
}

void DarkLayer::removeEntity(Entity* entity) {
    // Fixed lights have a null entity, so without this check a null argument would queue all of
    // them.
    if (!entity) return;
    for (const auto& light : lights_) {
        if (light->entity_ != entity) continue;
        if (std::find(removals_.begin(), removals_.end(), light.get()) == removals_.end())
            removals_.push_back(light.get());
    }
}

DarkLayer::Light* DarkLayer::getLight(const Entity* entity) const {
    for (const auto& light : lights_) {
        if (light->entity_ == entity) return light.get();
    }
    return nullptr;
}

void DarkLayer::setView(const engine::Vec2& cameraPosition, float zoom) {
    zoom_ = zoom > 0 ? zoom : 1;
    // Puts the camera's point at the middle of the texture. With a width of 800, zoom 2 and camera
    // x 1000 the offset is 400 - 500 = -100, and toScreen maps x 1000 to 500 - 100 = 400.
    viewOffset_ = engine::Vec2(half_.width - cameraPosition.x / zoom_, half_.height - cameraPosition.y / zoom_);
}

engine::Vec2 DarkLayer::toScreen(const engine::Vec2& world) const {
    return engine::Vec2(world.x / zoom_ + viewOffset_.x, world.y / zoom_ + viewOffset_.y);
}

void DarkLayer::onEnter() {
    engine::Node::onEnter();
    if (isVisible()) scheduleUpdate();
}

void DarkLayer::onExit() {
    unscheduleUpdate();
    engine::Node::onExit();
}

void DarkLayer::update(float dt) {
    if (disposed_) return;
    std::vector<const Light*> queued;
    // Swapped out first because takeOut edits the removal queue, which must not change while it is
    // walked.
    queued.swap(removals_);
    for (const Light* light : queued) takeOut(light);

    flickerTimer_ -= dt;
    if (flickerTimer_ < 0) {
        // The next change comes after a random wait below 0.1 s, one timer for all lights, while
        // each flickering light draws its own size and shift.
        flickerTimer_ = engine::random(0.0f, FLICKER_PERIOD);
        for (auto& light : lights_) {
            if (!light->flicker_) continue;
            light->flickerFactor_ = engine::random(1.0f, 1 + FLICKER_GROWTH);
            light->flickerOffset_ = engine::Vec2(engine::random(-FLICKER_SHIFT, FLICKER_SHIFT),
                                                 engine::random(-FLICKER_SHIFT, FLICKER_SHIFT));
        }
    }

    for (auto& light : lights_) {
        // Zero or less means no timeout is running; the initial -1 keeps a light until it is
        // removed in another way.
        if (light->timeout_ <= 0) continue;
        light->timeout_ -= dt;
        // Only queued here, as the list is being walked; the light is still drawn until the next
        // update takes it out.
        if (light->timeout_ <= 0 && std::find(removals_.begin(), removals_.end(), light.get()) == removals_.end())
            removals_.push_back(light.get());
    }
}

void DarkLayer::render() {
    if (disposed_) return;
    if (tmxDark_) {
        // Cleared to transparent, so the darkness comes from the tiles alone and the black alpha
        // plays no part.
        texture_->beginWithClear(0, 0, 0, 0);
        const engine::Vec2 own = tmxDark_->getPosition();
        const float ownScale = tmxDark_->getScale();
        tmxDark_->setScale(1 / zoom_);
        // The view offset is added for this draw only; the layer's own position and scale are put
        // back below, or the offset would add up frame after frame.
        tmxDark_->setPosition(own + viewOffset_);
        texture_->visitSubtree(tmxDark_);
        tmxDark_->setPosition(own);
        tmxDark_->setScale(ownScale);
    } else {
        texture_->beginWithClear(0, 0, 0, blackAlpha_);
    }
    for (auto& light : lights_) {
        const engine::Vec2 at = toScreen(light->getWorldPosition() + light->flickerOffset_);
        // Zoom is map px per screen px, so a larger zoom shrinks the hole: scale 3 at zoom 2 with
        // flicker 1.1 gives 1.65.
        const float scale = light->scale_ / zoom_ * light->flickerFactor_;
        if (light->glow_) {
            light->glow_->setScale(scale);
            light->glow_->setPosition(at);
        }
        if (!light->sprite_) continue;
        light->sprite_->setScaleX(scale * light->spriteScaleX_);
        light->sprite_->setScaleY(scale * light->spriteScaleY_);
        light->sprite_->setPosition(at);
        texture_->visitSubtree(light->sprite_);
    }
    texture_->end();
}

void DarkLayer::visit(const Visitor& visitor, const engine::AffineTransform& parentWorld) {
    if (!isVisible() || disposed_) return;
    // Must come before the node visit, which draws the texture as a child and would otherwise show
    // the last frame's holes.
    render();
    engine::Node::visit(visitor, parentWorld);
}
