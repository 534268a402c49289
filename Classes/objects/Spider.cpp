#include "Classes/objects/Spider.h"

#include "Classes/app/Picture.h"
#include "framework/physics/EntityType.h"

Spider::Spider(engine::Node* rope) : rope_(rope) {
    setType(EntityType::SPIDER);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    addChild(Picture::skeleton("spider", engine::Size(SIZE, SIZE)));
}

void Spider::attackedBy(Entity*) { alive_ = false; }
