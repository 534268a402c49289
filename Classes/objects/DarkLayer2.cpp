/*
 * Refills a texture child with opaque black on each update and draws one picture into it. The
 * picture is retained but is not a child, so it appears only inside the texture.
 */
#include "Classes/objects/DarkLayer2.h"

#include "engine/draw/RenderTexture.h"
#include "engine/sprite/Sprite.h"

DarkLayer2::DarkLayer2(engine::Node* layer) : layer_(layer) {
    // Held until the destructor, so getLayer stays valid for this node's life.
    if (layer_) layer_->retain();
    texture_ = engine::RenderTexture::create(TEXTURE_SIZE, TEXTURE_SIZE);
    if (texture_) addChild(texture_);
    picture_ = engine::Sprite::create(PICTURE);
    if (picture_) {
        picture_->retain();
        picture_->setScale(PICTURE_SCALE);
        picture_->setPosition(PICTURE_X, PICTURE_Y);
    }
    scheduleUpdate();
}

DarkLayer2::~DarkLayer2() {
    if (picture_) picture_->release();
    if (layer_) layer_->release();
}

void DarkLayer2::update(float) {
    if (!texture_) return;
    texture_->beginWithClear(0, 0, 0, 1);
    if (picture_) texture_->visitSubtree(picture_);
    texture_->end();
}
