/*
 * Builds the reward from two moving parts, each with its own endless swing, under a touch area
 * that stands still. The vest and coin share one holder and so bob as one, while the water sways
 * sideways on its own.
 */
#include "Classes/map/GameMapFloatReward.h"

#include "Classes/app/Picture.h"
#include "engine/actions/Actions.h"
#include "engine/sprite/Sprite.h"
#include "framework/ui/InvButton.h"

namespace {

const engine::Size VEST_SIZE(56, 30);
const engine::Size COIN_SIZE(30, 30);
const engine::Size WATER_SIZE(72, 16);

/// Forever: a sine-eased move by `delta` over `seconds`, then back.
engine::Action* swing(const engine::Vec2& delta, float seconds) {
    auto* there = engine::EaseSineInOut::create(engine::MoveBy::create(seconds, delta));
    auto* back = engine::EaseSineInOut::create(engine::MoveBy::create(seconds, -delta));
    // Both legs are relative and equal, so each round ends where it began and the picture doesn't
    // drift.
    return engine::RepeatForever::create(engine::Sequence::create(there, back));
}

}  // namespace

GameMapFloatReward* GameMapFloatReward::create() {
    auto* reward = new GameMapFloatReward();
    reward->init();
    reward->autorelease();
    reward->setup();
    return reward;
}

void GameMapFloatReward::setup() {
    setName("GameMapFloatReward");
    setContentSize(engine::Size(WIDTH, HEIGHT));
    holder_ = engine::Node::create();
    holder_->addChild(Picture::file("images/float_vest.png", VEST_SIZE));
    engine::Sprite* coin = Picture::file("images/float_coin.png", COIN_SIZE);
    // Anchored at its bottom edge, the coin stands on the vest's centre.
    coin->setAnchorPoint(engine::Vec2(0.5f, 0));
    holder_->addChild(coin);
    holder_->setPosition(WIDTH / 2, HOLDER_Y);
    addChild(holder_);
    holder_->runAction(swing(engine::Vec2(0, BOB), BOB_TIME));

    engine::Sprite* water = Picture::file("images/float_water.png", WATER_SIZE);
    // Added after the holder, so the water draws in front of the vest. It starts at x = 30 + 3 =
    // 33 and sways to 27, which is even about the centre.
    water->setPosition(WIDTH / 2 + WATER_X, 0);
    addChild(water);
    water->runAction(swing(engine::Vec2(-SWAY, 0), SWAY_TIME));
    water_ = water;

    touchArea_ = InvButton::create(WIDTH, HEIGHT, false);
    touchArea_->setPosition(WIDTH / 2, HEIGHT / 2);
    touchArea_->setListener([this](int code) {
        if (code == InvButton::CLICKED) call(CODE_TAPPED, 0);
    });
    addChild(touchArea_);
}
