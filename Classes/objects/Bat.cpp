#include "Classes/objects/Bat.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

Bat::Bat(PlatformerWorld* world, int batId, bool invisible) : world(world), batId(batId), invisible(invisible) {
    setType(EntityType::BAT);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    friction_ = 0;
    if (invisible) setVisible(false);
    addChild(Picture::frame("bat_sleep.png", engine::Size(SIZE, SIZE)));
}

void Bat::setFly() {
    if (state == STATE_FLYING) return;
    state = STATE_FLYING;
    flying = true;
    setVisible(true);
}
