/*
 * Builds a spinning 50 px body around one picture and removes it at its first static contact.
 * Entering a running scene marks it as thrown, which the robot's destructor reads to decide how
 * many references to drop.
 */
#include "Classes/enemies/Enemy1RobotDebris.h"

#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/Sprite.h"

Enemy1RobotDebris::Enemy1RobotDebris(const std::string& picture, float x, float y) : offset(x, y) {
    // The texture cache gives a named placeholder box for a missing picture.
    if (engine::Sprite* sprite =
            engine::Sprite::createWithTexture(engine::TextureCache::getInstance()->addImage(picture))) {
        if (sprite->getContentSize().width <= 0) sprite->setTextureRect(engine::Rect(0, 0, SIZE, SIZE));
        addChild(sprite);
    }
    setPosition(offset);
    setAngularSpeed(engine::random(-SPIN, SPIN));
    setRect(SIZE, SIZE);
    restitution_ = RESTITUTION;
}

void Enemy1RobotDebris::onHitStatic(Entity*) {
    // Later contacts are ignored, so the removal is requested once.
    if (gone) return;
    gone = true;
    remove(true);
}

void Enemy1RobotDebris::onEnter() {
    Entity::onEnter();
    thrown = true;
}
