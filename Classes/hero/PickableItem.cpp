/*
 * Builds map items from their id's record and runs the drop cycle. drop() turns on gravity and
 * static collision and remembers the carrier; onLanding() turns both off again. Separately,
 * update() forgets the carrier once the two boxes part, so an item may have landed and still not
 * be pickable.
 */
#include "Classes/hero/PickableItem.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "Classes/hero/PickableData.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
constexpr float BODY_RADIUS = 15;
}

PickableItem::PickableItem() {
    setType(EntityType::PICKABLE);
    setCircle(BODY_RADIUS);
}

engine::Sprite* PickableItem::createPicture(const std::string& frame, int type, float width, float height) {
    return Picture::frame(frame, engine::Size(width, height), frame.empty() ? "item " + Util::to_string(type) : frame);
}

PickableItem* PickableItem::createItem(int type) {
    PickableData record(type);
    auto* item = new PickableItem();
    PickableData::Body body = PickableData::getBody(type);
    item->setImage(createPicture(record.frame, type, body.width, body.height));
    // Replaces the constructor's circle with the id's own body, the same size the picture's box
    // was given.
    item->setChar(body.width, body.height, body.angle);
    item->setItemType(type);
    return item;
}

std::string PickableItem::getPickupImg(int type) { return PickableData(type).icon; }

void PickableItem::setImage(engine::Sprite* picture) {
    // A null picture leaves the current one in place.
    if (picture == nullptr) return;
    if (picture_ != nullptr) picture_->removeFromParent();
    picture_ = picture;
    addChild(picture);
}

void PickableItem::drop(Entity* carrier) {
    carrier_ = carrier;
    setGravityRatio(1);
    setStaticCollision(true);
}

void PickableItem::onPicked() {}

void PickableItem::update(float dt) {
    Entity::update(dt);
    if (carrier_ == nullptr) return;
    // The comparisons are strict, so boxes that merely touch, such as right edge 100 against left
    // edge 100, still count as overlapping.
    if (getRight() < carrier_->getLeft() || getLeft() > carrier_->getRight() || getTop() < carrier_->getBottom() ||
        getBottom() > carrier_->getTop()) {
        carrier_ = nullptr;
    }
}

void PickableItem::onLanding(Entity* s) {
    Entity::onLanding(s);
    setGravityRatio(0);
    setStaticCollision(false);
}
