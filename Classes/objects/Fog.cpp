#include "Classes/objects/Fog.h"

#include <string>

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

Fog::Fog(int n) : look_(n) {
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    addChild(Picture::file("images/fog" + std::to_string(n) + ".png", engine::Size(WIDTH, HEIGHT)));
    reset();
}

void Fog::reset() { setV(-SPEED, 0); }

void Fog::update(float dt) {
    Entity::update(dt);
    sendMessage(MSG_RECYCLE);
}
