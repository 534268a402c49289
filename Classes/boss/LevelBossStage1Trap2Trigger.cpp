/*
 * Turns hits on a post into two delayed messages. Each counted hit switches collision off and
 * sinks the head; the delayer, run from update, then either re-arms the post or, after the last
 * hit, sends the messages.
 */
#include "Classes/boss/LevelBossStage1Trap2Trigger.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"

namespace {
constexpr float POST_HEIGHT = 56;
constexpr float POST_Y = -50;
constexpr float HEAD_Y = 20;
constexpr float HEAD_SIZE = 36;
constexpr float POST_INSET = 2;
}  // namespace

LevelBossStage1Trap2Trigger::LevelBossStage1Trap2Trigger() {
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    engine::Scale9Sprite* post = engine::Scale9Sprite::create(
        engine::Rect(POST_INSET, POST_INSET, POST_INSET, POST_INSET), "images/b_trig_b.png");
    if (post) {
        post->setContentSize(engine::Size(WIDTH, POST_HEIGHT));
        post->setAnchorPoint(engine::Vec2(0.5f, 0));
        post->setPositionY(POST_Y);
        addChild(post);
    }
    head_ = Picture::file("images/b_trig_h.png", engine::Size(HEAD_SIZE, HEAD_SIZE));
    head_->setPositionY(HEAD_Y);
    addChild(head_);
}

void LevelBossStage1Trap2Trigger::hit() {
    if (hitsLeft_ <= 0) return;
    --hitsLeft_;
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("hit", 1, 0);
    // Off at once, so a stick still touching the post is not counted twice; after the last hit it
    // stays off.
    setCollision(false);
    // Three hits take the head from 20 to 10, 0 and then -10.
    head_->setPositionY(head_->getPositionY() - HEAD_SINK);
    if (hitsLeft_ > 0) {
        delayer_.addDelay(REARM_TIME, [this]() { setCollision(true); });
        return;
    }
    // Both delays start now, so the second message follows the first by 1.1 s.
    delayer_.addDelay(FIRST_REPORT, [this]() { sendMessage(MSG_RELEASE); });
    delayer_.addDelay(SECOND_REPORT, [this]() { sendMessage(MSG_OPEN); });
}

void LevelBossStage1Trap2Trigger::update(float dt) {
    Entity::update(dt);
    delayer_.update(dt);
}
