#include "Classes/objects/IcePilar.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

IcePilar::IcePilar(Entity* block, int id) : block_(block), id_(id) {
    setType(EntityType::ICE_PILLAR);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    engine::Sprite* pillar = Picture::file("images/ice_pilar.png", engine::Size(WIDTH, HEIGHT));
    pillar->setAnchorPoint(engine::Vec2(0.5f, 0));
    pillar->setPositionY(-HEIGHT / 2);
    addChild(pillar);
}
