/*
 * Hangs a row of planks on one node, so a single rotation swings them all, and takes contacts just
 * while an attack runs. The delayer ends the attack, so it depends on update being called.
 */
#include "Classes/boss/LevelBossStage1Trap2.h"

#include <cmath>

#include "Classes/app/Picture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"

namespace {
constexpr float PLANK_HEIGHT = 32;
}  // namespace

LevelBossStage1Trap2::LevelBossStage1Trap2(float width, float height) {
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    board_ = engine::Node::create();
    // Sets the pivot half a step in from the left and bottom edges: for 256 by 64 it is (-96, 0).
    board_->setPosition(-width / 2 + BOARD_STEP / 2, -height / 2 + BOARD_STEP / 2);
    addChild(board_);
    const int planks = static_cast<int>(std::floor(width / BOARD_STEP));
    for (int i = 0; i < planks; ++i) {
        engine::Sprite* plank = Picture::file("images/b_ele.png", engine::Size(BOARD_STEP, PLANK_HEIGHT));
        plank->setPositionX(BOARD_STEP * static_cast<float>(i));
        board_->addChild(plank);
    }
}

void LevelBossStage1Trap2::attack() {
    if (attacking_) return;
    attacking_ = true;
    setCollision(true);
    delayer_.clear();
    board_->runAction(engine::RotateTo::create(SWING_TIME, SWING_ANGLE));
    // Counted from the start of the swing: the board stays up for about 0.1 s (0.3 less 0.2), and
    // contacts end as it starts back.
    delayer_.addDelay(HOLD_TIME, [this]() {
        board_->runAction(engine::RotateTo::create(SWING_TIME, 0));
        attacking_ = false;
        setCollision(false);
    });
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-spring.ogg", 1, 0);
}

void LevelBossStage1Trap2::update(float dt) {
    Entity::update(dt);
    delayer_.update(dt);
}
