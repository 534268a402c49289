#include "Classes/objects/Tree1.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

Tree1::Tree1() {
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    engine::Node* tree = Picture::skeleton("tree1", engine::Size(WIDTH, HEIGHT));
    if (!Picture::isPlaceholder(dynamic_cast<engine::Sprite*>(tree))) tree->setPositionY(-HEIGHT / 2);
    addChild(tree);
}
