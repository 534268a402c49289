/*
 * Stops a flying glue ball on its first landing and sends the splat message; splatted_ makes later
 * landings do nothing, so one goes out.
 */
#include "Classes/objects/GlueBullet.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

GlueBullet::GlueBullet() {
    setType(EntityType::GLUE_BULLET);
    setRect(SIZE, SIZE);
    addChild(Picture::frame("glue_bullet.png", engine::Size(SIZE, SIZE)));
}

void GlueBullet::splat() {
    if (splatted_) return;
    splatted_ = true;
    setV(0, 0);
    sendMessage(MSG_SPLAT);
}

void GlueBullet::onLanding(Entity*) { splat(); }
