#include "Classes/objects/Hoe.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

Hoe::Hoe() {
    setType(EntityType::HOE);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    engine::Node* hoe = Picture::skeleton("hoe", engine::Size(WIDTH, HEIGHT));
    if (!Picture::isPlaceholder(dynamic_cast<engine::Sprite*>(hoe))) hoe->setPositionY(-HEIGHT / 2);
    addChild(hoe);
}
