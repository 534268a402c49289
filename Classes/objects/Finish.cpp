#include "Classes/objects/Finish.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

Finish::Finish(float width, float height) {
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
    engine::Sprite* spot = Picture::frame("finish_spotlight.png", engine::Size(SPOT_WIDTH, SPOT_HEIGHT));
    spot->setAnchorPoint(engine::Vec2(1, 0));
    spot->setPosition(width / 2 + SPOT_X, -height / 2 + SPOT_Y);
    addChild(spot);
    spotlight_ = spot;
}
