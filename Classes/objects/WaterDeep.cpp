#include "Classes/objects/WaterDeep.h"

#include <algorithm>

#include "Classes/objects/Bubble.h"
#include "framework/physics/EntityType.h"

WaterDeep::WaterDeep(float width, float height) {
    setType(EntityType::WATER_DEEP);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
}

void WaterDeep::addBubble(Bubble* bubble) {
    if (bubble && std::find(bubbles_.begin(), bubbles_.end(), bubble) == bubbles_.end()) bubbles_.push_back(bubble);
}

void WaterDeep::removeBubble(Entity* bubble) {
    bubbles_.erase(std::remove(bubbles_.begin(), bubbles_.end(), bubble), bubbles_.end());
}

void WaterDeep::update(float dt) {
    Entity::update(dt);
    const float surface = getTop() - SURFACE_MARGIN - SURFACE_EXTRA;
    // Collected first, because removeBubble erases from bubbles_ and would invalidate the loop
    // over it.
    std::vector<Bubble*> done;
    for (Bubble* bubble : bubbles_) {
        // With dt 0.1 a bubble at 95 px/s would reach 105 and is held at 100.
        bubble->setVY(std::min(bubble->getV().y + BUBBLE_RISE * dt, BUBBLE_MAX_SPEED));
        if (bubble->getPositionY() > surface || bubble->isRemoveRequested()) done.push_back(bubble);
    }
    for (Bubble* bubble : done) {
        removeBubble(bubble);
        // The world's removal hook gives it back to the pool once it is out.
        bubble->remove(false);
    }
}
