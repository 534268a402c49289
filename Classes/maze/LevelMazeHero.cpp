/*
 * Sets up the steered box and swaps its picture when the maze is solved.
 */
#include "Classes/maze/LevelMazeHero.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

LevelMazeHero::LevelMazeHero() {
    setRect(SIZE, SIZE);
    restitution_ = 0;
    friction_ = 0;
    airFrictionX_ = 0;
    picture_ = Picture::file(PICTURE, engine::Size(PICTURE_BOX, PICTURE_BOX));
    addChild(picture_);
}

void LevelMazeHero::setSuccess() {
    // The old head goes first, so the two are not drawn together.
    if (picture_) removeChild(picture_, true);
    picture_ = Picture::file(PICTURE_SOLVED, engine::Size(PICTURE_BOX, PICTURE_BOX));
    addChild(picture_);
}
