/*
 * Stacks a collected and a missing picture on each place and shows one of the two.
 */
#include "Classes/maze/LevelMazeCoinCounter.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

LevelMazeCoinCounter::LevelMazeCoinCounter() {
    const engine::Size box(PICTURE_BOX, PICTURE_BOX);
    for (int i = 0; i < PLACES; ++i) {
        // Place 7 is column 2 of the second row, at (28, -14).
        const engine::Vec2 place(SPACING * (i % PER_ROW), i < PER_ROW ? 0 : -SPACING);
        engine::Sprite* collected = Picture::file(COLLECTED_PICTURE, box);
        collected->setPosition(place);
        collected->setVisible(false);
        addChild(collected);
        collected_.push_back(collected);
        engine::Sprite* missing = Picture::file(MISSING_PICTURE, box);
        missing->setPosition(place);
        addChild(missing);
        missing_.push_back(missing);
    }
}

void LevelMazeCoinCounter::setCount(int n) {
    // A count of 0 shows every place missing; above 10 all stay collected.
    for (int i = 0; i < PLACES; ++i) {
        collected_[i]->setVisible(i < n);
        missing_[i]->setVisible(i >= n);
    }
}
