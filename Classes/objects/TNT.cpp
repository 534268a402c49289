#include "Classes/objects/TNT.h"

#include "framework/physics/EntityType.h"

TNT::TNT() {
    setType(EntityType::TNT);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
}

void TNT::explode() {
    if (exploded_) return;
    exploded_ = true;
    sendMessage(MSG_EXPLODE);
    remove(true);
}
