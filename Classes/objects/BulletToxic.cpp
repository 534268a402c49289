#include "Classes/objects/BulletToxic.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

BulletToxic::BulletToxic() {
    bulletType_ = BulletType::TOXIC;
    damage_ = 2;
    addChild(Picture::frame("bullet_toxic.png", engine::Size(SIZE, SIZE)));
}
