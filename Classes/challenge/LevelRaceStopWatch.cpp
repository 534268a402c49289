/*
 * Builds a fixed-size clock node, a background with a text label over it, whose label stays empty
 * until setTime first fills it.
 */
#include "Classes/challenge/LevelRaceStopWatch.h"

#include "Classes/challenge/LevelRace.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"

namespace {
const engine::Rect BACKGROUND_INSETS(13, 14, 4, 3);
const engine::Color4B TEXT_COLOUR(226, 229, 135, 255);
}  // namespace

LevelRaceStopWatch* LevelRaceStopWatch::create() {
    auto* watch = new LevelRaceStopWatch();
    watch->setName("LevelRaceStopWatch");
    engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrameName("sw_bg.png", BACKGROUND_INSETS);
    background->setContentSize(engine::Size(WIDTH, HEIGHT));
    watch->addChild(background);
    watch->setContentSize(engine::Size(WIDTH, HEIGHT));
    watch->label_ = engine::Label::createWithTTF("", LevelBonus::FONT, FONT_SIZE);
    watch->label_->setTextColor(TEXT_COLOUR);
    watch->addChild(watch->label_);
    // The watch joins the autorelease pool here, so a caller that wants to keep it must add it to
    // a parent or retain it.
    watch->autorelease();
    return watch;
}

void LevelRaceStopWatch::setTime(int seconds) { label_->setString(LevelRace::getTimeFormat(seconds)); }
