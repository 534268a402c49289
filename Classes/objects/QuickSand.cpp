#include "Classes/objects/QuickSand.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
/// The sand is drawn in tiles of this size (px).
constexpr float SAND_TILE = 64;
}  // namespace

QuickSand::QuickSand(float width, float height) {
    setType(EntityType::QUICKSAND);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
    // Sand below, its surface on top, an edge piece at each end (mirrored at the right).
    const int columns = static_cast<int>(width / SAND_TILE);
    const int rows = static_cast<int>(height / SAND_TILE - 1);
    auto place = [this](engine::Sprite* piece, float x, float y) {
        piece->setAnchorPoint(engine::Vec2(0, 0));
        piece->setPosition(x, y);
        addChild(piece);
        return piece;
    };
    const engine::Size tile(SAND_TILE, SAND_TILE);
    for (int j = 0; j < columns; ++j) {
        for (int k = 0; k < rows; ++k)
            place(Picture::file("images/quicksand_mid.png", tile), SAND_TILE * j - width / 2,
                  SAND_TILE * k - height / 2);
        place(Picture::file("images/quicksand_surface.png", tile), SAND_TILE * j - width / 2, height / 2 - SAND_TILE);
    }
    place(Picture::frame("quicksand_edge.png", tile), -width / 2, height / 2 - SAND_TILE);
    place(Picture::frame("quicksand_edge.png", tile), width / 2, height / 2 - SAND_TILE)->setScaleX(-1);
}

bool QuickSand::isHolding(const Entity* e) const {
    for (const Caught& c : caught_)
        if (c.entity == e) return true;
    return false;
}

bool QuickSand::addEntity(Entity* e) {
    if (!e || isHolding(e)) return false;
    caught_.push_back({e, e->getGravityRatio()});
    e->setGravityRatio(SINK_GRAVITY);
    return true;
}

bool QuickSand::removeEntity(Entity* e) {
    for (auto it = caught_.begin(); it != caught_.end(); ++it) {
        if (it->entity != e) continue;
        e->setGravityRatio(it->gravity);
        caught_.erase(it);
        if (drowned_ == e) drowned_ = nullptr;
        return true;
    }
    return false;
}

void QuickSand::update(float dt) {
    Entity::update(dt);
    // Once an entity's top has gone under the surface it is swallowed.
    for (const Caught& c : caught_) {
        if (c.entity == drowned_ || c.entity->getTop() >= getTop()) continue;
        drowned_ = c.entity;
        sendMessage(MSG_SWALLOWED);
        return;
    }
}
