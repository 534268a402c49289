/*
 * Builds three alternative drop pictures, shows one per scene entry and counts a random life down
 * to removal. The constructor loads the water look, and `setLook` can swap it afterwards. Look and
 * life are drawn on entry, not on construction, so a splash that enters again varies.
 */
#include "Classes/objects/BulletWaterSplash.h"

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

BulletWaterSplash::BulletWaterSplash() {
    setType(EntityType::WATER_SPLASH);
    setCollision(false);
    setStaticCollision(false);
    setGravityRatio(GRAVITY_RATIO);
    setLook("water");
}

void BulletWaterSplash::setLook(const std::string& kind) {
    for (engine::Node* drop : drops_) drop->removeFromParent();
    // Dropped along with the nodes, or `onEnter` would index pointers to drops already taken off.
    drops_.clear();
    // Frame names count from 1: "water" gives water_splash1.png to water_splash3.png.
    for (int i = 1; i <= 3; ++i) {
        engine::Sprite* drop =
            Picture::frame(kind + "_splash" + std::to_string(i) + ".png", engine::Size(DROP_SIZE, DROP_SIZE));
        // The first shows until the splash picks its own on entering a scene.
        drop->setVisible(i == 1);
        addChild(drop);
        drops_.push_back(drop);
    }
}

void BulletWaterSplash::onEnter() {
    // The cast comes before the subtraction because `size()` is unsigned and would wrap on an
    // empty list.
    const int shown = engine::random(0, static_cast<int>(drops_.size()) - 1);
    for (size_t i = 0; i < drops_.size(); ++i) drops_[i]->setVisible(static_cast<int>(i) == shown);
    life_ = engine::random(LIFE_MIN, LIFE_MAX);
    Entity::onEnter();
}

void BulletWaterSplash::update(float dt) {
    Entity::update(dt);
    life_ -= dt;
    if (life_ < 0) remove(false);
}
