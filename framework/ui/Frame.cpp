/*
 * Keeps one reference on the sprite for the frame's lifetime; a null sprite leaves the size 0.
 */
#include "framework/ui/Frame.h"

#include "engine/sprite/Sprite.h"

Frame::Frame(engine::Sprite* frameSprite) : sprite(frameSprite) {
    if (!sprite) return;
    sprite->retain();
    width = static_cast<int>(sprite->getContentSize().width);
    height = static_cast<int>(sprite->getContentSize().height);
}

Frame::~Frame() { engine::safeRelease(sprite); }
