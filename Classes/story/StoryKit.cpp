/*
 * Gives story maps stateless helpers that act on the level passed in. Lookups walk its entity list
 * and return the first match, so list order decides between equals. Level pointers are used
 * unchecked and must not be null.
 */
#include "Classes/story/StoryKit.h"

#include "Classes/hero/PickableItem.h"
#include "Classes/level/Level.h"
#include "Classes/ui/NPC.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "framework/physics/EntityType.h"

namespace {

constexpr int FADE_Z = 10;

}  // namespace

Entity* StoryKit::addSensor(Level* level, const engine::Vec2& centre, const engine::Size& size, bool collision) {
    auto* zone = new Entity();
    zone->setRect(size.width, size.height);
    zone->setPosition(centre);
    zone->setGravityRatio(0);
    // With gravity at 0 the zone stays where the map put it, and with static collision off it is
    // no wall.
    zone->setStaticCollision(false);
    zone->setCollision(collision);
    level->addEntity(zone);
    return zone;
}

void StoryKit::openGate(Level* level, int id, bool instant) {
    level->openGate(id, instant);
    level->reportEvent("gate " + std::to_string(id) + " open");
}

void StoryKit::closeGate(Level* level, int id) {
    level->closeGate(id);
    level->reportEvent("gate " + std::to_string(id) + " closed");
}

NPC* StoryKit::findNPC(Level* level, const std::string& name) {
    for (Entity* e : level->getEntityList()) {
        // The type is tested before the cast, so another entity with the same name is passed over.
        if (e->getType() == EntityType::NPC && e->getName() == name) return static_cast<NPC*>(e);
    }
    return nullptr;
}

NPC* StoryKit::firstNPC(Level* level) {
    for (Entity* e : level->getEntityList()) {
        if (e->getType() == EntityType::NPC) return static_cast<NPC*>(e);
    }
    return nullptr;
}

int StoryKit::countItems(const std::vector<PickableData>& bag, int id) {
    int n = 0;
    for (const PickableData& item : bag) n += item.id == id ? 1 : 0;
    return n;
}

bool StoryKit::hasRaftMaterials(const std::vector<PickableData>& bag) {
    // Both counts must hold: 5 wood and 1 cloth pass, 4 wood and 3 cloth do not.
    return countItems(bag, PickableItem::WOOD) >= 5 && countItems(bag, PickableItem::CLOTH) >= 1;
}

engine::Node* StoryKit::fadeToBlack(Level* level, float seconds) {
    engine::LayerColor* black = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    // Set to clear before the layer joins the overlay, so the fade starts from nothing instead of
    // a black frame. Nothing here removes the layer afterwards; the returned node lets the caller
    // do so.
    black->setOpacity(0);
    black->setLocalZOrder(FADE_Z);
    level->addOverlayChild(black);
    black->runAction(engine::FadeIn::create(seconds));
    return black;
}
