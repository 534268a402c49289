#include "Classes/objects/Doll.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

Doll::Doll() {
    setType(EntityType::DOLL);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    addChild(Picture::file("images/doll.png", engine::Size(WIDTH, HEIGHT)));
}

void Doll::attacked(bool fromLeft) {
    ++hits_;
    setRotation(fromLeft ? 10.0f : -10.0f);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("hit", 1, 0);
}
