#include "Classes/objects/WaterDropItem.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/PlatformerWorld.h"

WaterDropItem::WaterDropItem() {
    setRect(SIZE, SIZE);
    setCollision(false);
    addChild(Picture::frame("water_drop.png", engine::Size(SIZE, SIZE)));
}

void WaterDropItem::setInWall(Entity* s) {
    inWall_ = s;
    setStaticCollision(false);
}

void WaterDropItem::onEnter() {
    Entity::onEnter();
    // A pooled drop starts afresh each time it joins the world.
    setV(0, 0);
    setStaticCollision(true);
    inWall_ = nullptr;
}

void WaterDropItem::update(float dt) {
    Entity::update(dt);
    if (!inWall_) return;
    const engine::Vec2 top(getPositionX(), getPositionY() + getContentSize().height / 2);
    if (PlatformerWorld::isInLand(top, inWall_)) return;
    inWall_ = nullptr;
    setStaticCollision(true);
}

void WaterDropItem::onHitStatic(Entity*) {
    // Off at once: a second contact in the same fall must not report again.
    setStaticCollision(false);
    sendMessage(MSG_LANDED);
}
