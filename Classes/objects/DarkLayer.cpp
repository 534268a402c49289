#include "Classes/objects/DarkLayer.h"

#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "framework/physics/Entity.h"

DarkLayer::DarkLayer(float width, float height) : size_(width, height) {
    autorelease();
    setContentSize(size_);
}

DarkLayer::~DarkLayer() { dispose(); }

void DarkLayer::setTMXDark(engine::TMXLayer* layer) {
    if (layer == tmxDark_) return;
    if (tmxDark_) {
        tmxDark_->removeFromParent();
        tmxDark_->release();
    }
    tmxDark_ = layer;
    if (!tmxDark_) return;
    tmxDark_->retain();
    if (tmxDark_->getParent()) tmxDark_->removeFromParent();
    addChild(tmxDark_);
    setView(cameraPosition_, zoom_);
}

void DarkLayer::dispose() {
    while (!lights_.empty()) dropLight(lights_.size() - 1);
    if (tmxDark_) {
        tmxDark_->removeFromParent();
        tmxDark_->release();
        tmxDark_ = nullptr;
    }
}

void DarkLayer::addLight(engine::Sprite* light, const engine::Vec2& position, float scale) {
    Light* added = addEntity(nullptr, scale, light, false, nullptr);
    if (added) {
        added->worldPosition_ = position;
        placeLight(*added);
    }
}

DarkLayer::Light* DarkLayer::addEntity(Entity* entity, float scale, engine::Sprite* light, bool flicker,
                                       engine::Sprite* glow) {
    if (entity) {
        for (size_t i = 0; i < lights_.size(); ++i) {
            if (lights_[i]->entity_ != entity) continue;
            if (!lights_[i]->replaceable_) return lights_[i].get();
            dropLight(i);
            break;
        }
    }
    auto made = std::make_unique<Light>();
    made->entity_ = entity;
    made->scale_ = scale;
    made->flicker_ = flicker;
    made->sprite_ = light;
    made->glow_ = glow;
    if (entity) {
        entity->retain();
        made->worldPosition_ = entity->getPosition();
    }
    for (engine::Sprite* picture : {light, glow}) {
        if (!picture) continue;
        picture->retain();
        picture->setScale(scale * zoom_);
        addChild(picture);
    }
    lights_.push_back(std::move(made));
    placeLight(*lights_.back());
    return lights_.back().get();
}

void DarkLayer::removeEntity(Entity* entity) {
    for (size_t i = 0; i < lights_.size(); ++i) {
        if (lights_[i]->entity_ == entity) {
            dropLight(i);
            return;
        }
    }
}

DarkLayer::Light* DarkLayer::getLight(const Entity* entity) const {
    for (const auto& light : lights_) {
        if (light->entity_ == entity) return light.get();
    }
    return nullptr;
}

void DarkLayer::setView(const engine::Vec2& cameraPosition, float zoom) {
    cameraPosition_ = cameraPosition;
    zoom_ = zoom;
    if (tmxDark_) {
        tmxDark_->setScale(zoom_);
        tmxDark_->setPosition(toScreen(engine::Vec2(0, 0)));
    }
    for (auto& light : lights_) placeLight(*light);
}

void DarkLayer::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void DarkLayer::update(float dt) {
    for (size_t i = lights_.size(); i-- > 0;) {
        Light& light = *lights_[i];
        if (light.timeout_ >= 0 && light.replaceable_) {
            light.timeout_ -= dt;
            if (light.timeout_ < 0) {
                dropLight(i);
                continue;
            }
        }
        placeLight(light);
    }
}

void DarkLayer::dropLight(size_t index) {
    std::unique_ptr<Light> light = std::move(lights_[index]);
    lights_.erase(lights_.begin() + static_cast<std::ptrdiff_t>(index));
    for (engine::Sprite* picture : {light->sprite_, light->glow_}) {
        if (!picture) continue;
        picture->removeFromParent();
        picture->release();
    }
    if (light->entity_) light->entity_->release();
}

void DarkLayer::placeLight(Light& light) {
    if (light.entity_) light.worldPosition_ = light.entity_->getPosition();
    const engine::Vec2 at = toScreen(light.worldPosition_);
    for (engine::Sprite* picture : {light.sprite_, light.glow_}) {
        if (!picture) continue;
        picture->setPosition(at);
        picture->setScale(light.scale_ * zoom_);
    }
}

engine::Vec2 DarkLayer::toScreen(const engine::Vec2& world) const {
    // The layer's origin is the screen centre, where the camera looks.
    return engine::Vec2((world.x - cameraPosition_.x) * zoom_, (world.y - cameraPosition_.y) * zoom_);
}
