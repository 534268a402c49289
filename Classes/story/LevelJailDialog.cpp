#include "Classes/story/LevelJailDialog.h"

#include "Classes/app/Picture.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/InvButton.h"

namespace {

const engine::Color4B TEXT_COLOUR(159, 163, 177, 255);

// Offsets count from the bench's centre to the middle of the sprite's bottom edge. As children of
// the bench, the figures sink and grow with it in the closing.
engine::Sprite* pose(engine::Sprite* bench, const char* file, float dx, float dy) {
    engine::Sprite* sprite = Picture::file(file, engine::Size(96, 128));
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0));
    const engine::Size size = bench->getContentSize();
    sprite->setPosition(size.width / 2 + dx, size.height / 2 + dy);
    bench->addChild(sprite);
    return sprite;
}

}  // namespace

LevelJailDialog* LevelJailDialog::create(float width, float height, const std::vector<std::string>& texts,
                                         bool hasSword) {
    auto* scene = new LevelJailDialog();
    scene->autorelease();
    scene->setup(width, height, texts, hasSword);
    return scene;
}

LevelJailDialog::~LevelJailDialog() {
    // Covers a scene torn down before the closing, which is where this music otherwise fades out.
    if (MediaMap* media = MediaMap::getInstance()) media->stopMusic(SAD_MUSIC);
}

void LevelJailDialog::setup(float width, float height, const std::vector<std::string>& lines, bool sword) {
    texts = lines;
    hasSword = sword;
    setContentSize(engine::Size(width, height));

    engine::Sprite* background = Picture::file("bgs/bg7.png", engine::Size(width, height));
    const engine::Size bg = background->getContentSize();
    if (bg.width > 0 && bg.height > 0) {
        // Takes the larger of the two ratios so the picture covers the scene: 1024x768 in 1280x640
        // is scaled by 1.25 to 1280x960, and the bottom anchor lets the excess run off the top.
        background->setScale(width / height > bg.width / bg.height ? width / bg.width : height / bg.height);
    }
    background->setAnchorPoint(engine::Vec2(0.5f, 0));
    background->setPosition(width / 2, 0);
    addChild(background);

    bench = Picture::file("images/bench.png", engine::Size(400, 160));
    bench->setPosition(width / 2, bench->getContentSize().height / 2 - 15);
    addChild(bench);
    char1A = pose(bench, "images/bench_c1A.png", 105, 100);
    char1B = pose(bench, "images/bench_c1B.png", 92, 96.5f);
    char2A = pose(bench, "images/bench_c2A.png", -97.5f, 106);
    char2B = pose(bench, "images/bench_c2B.png", -92, 106);
    setChar1Pose0();
    setChar2Pose0();

    label =
        engine::Label::createWithTTF("", FONT, FONT_SIZE, engine::Size(TEXT_WIDTH, 0), engine::TextHAlignment::CENTER);
    label->setTextColor(TEXT_COLOUR);
    label->setAnchorPoint(engine::Vec2(0.5f, 1));
    label->setPosition(width / 2, height - TEXT_TOP);
    addChild(label);

    engine::LayerColor* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), width, height);
    addChild(cover);
    // The cover starts to fade at 2 s and is gone at 3 s, before the first line and the first
    // accepted touch at 4 s.
    delayer.addDelay(UNCOVER_AT, [cover]() { cover->runAction(engine::FadeOut::create(UNCOVER_TIME)); });
    delayer.addDelay(START_AT, [this]() {
        touchEnabled = true;
        showText(count);
        if (MediaMap* media = MediaMap::getInstance()) media->playMusic(SAD_MUSIC, true);
    });

    InvButton* touch = InvButton::create(width, height, false);
    touch->setPosition(width / 2, height / 2);
    touch->setListener([this](int code) {
        if (code == InvButton::PRESSED) onTouch();
    });
    addChild(touch);

    oldManPoseTimer = engine::random(POSE_MIN, POSE_MAX);
    scheduleUpdate();
}

void LevelJailDialog::update(float dt) {
    delayer.update(dt);
    oldManPoseTimer -= dt;
    if (oldManPoseTimer < 0) {
        oldManPoseTimer = engine::random(POSE_MIN, POSE_MAX);
        setChar2Pose1();
        // The 2 s hold is shorter than the 5 s minimum between poses, so he is back in the first
        // pose before the next change.
        delayer.addDelay(POSE_HOLD, [this]() { setChar2Pose0(); });
    }
}

void LevelJailDialog::removeReward() {
    if (!rewardPicture) return;
    rewardPicture->removeFromParent();
    rewardPicture = nullptr;
}

void LevelJailDialog::onTouch() {
    if (!touchEnabled) return;
    ++count;
    label->runAction(engine::FadeOut::create(LINE_FADE));
    removeReward();
    touchEnabled = false;
    // A copy, so the delayed calls keep the number of this touch whatever count becomes.
    const int shown = count;
    // The old line has faded after 0.4 s, so the new text, set at 1 s, does not cut into the fade.
    delayer.addDelay(NEXT_LINE_AT, [this, shown]() { showText(shown); });
    delayer.addDelay(UNLOCK_AT, [this, shown]() {
        // True up to touch 8. The ninth leaves input locked, so nothing can disturb the closing.
        if (shown <= REWARD_LINE) touchEnabled = true;
    });
    setChar1Pose1();
    delayer.addDelay(UNLOCK_AT, [this]() { setChar1Pose0(); });
    if (count != LAST_TOUCH) return;
    // Far longer than the 18.15 s left, which keeps the old man from starting another pose.
    oldManPoseTimer = 1000;
    delayer.addDelay(CLOSING_AT, [this]() {
        count = CLOSING_LINE;
        showText(count);
        if (MediaMap* media = MediaMap::getInstance()) {
            media->stopMusicFade(SAD_MUSIC, 2);
            media->playMusic(END_MUSIC, false);
        }
        bench->runAction(engine::MoveBy::create(BENCH_MOVE_TIME, engine::Vec2(0, -BENCH_SINK)));
        bench->runAction(engine::ScaleTo::create(BENCH_MOVE_TIME, BENCH_GROW));
    });
    delayer.addDelay(WHITE_AT, [this]() {
        const engine::Size size = getContentSize();
        engine::LayerColor* white =
            engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), size.width, size.height);
        white->setOpacity(0);
        // Added last, so the white lies over the bench, the text and the touch button.
        addChild(white);
        white->runAction(engine::FadeIn::create(WHITE_TIME));
    });
    delayer.addDelay(END_AT, [this]() { call(CODE_END, 0); });
}

void LevelJailDialog::showText(int index) {
    // A story shorter than the scene shows an empty line where it has none.
    const bool present = index >= 0 && index < static_cast<int>(texts.size());
    label->setString(present ? texts[index] : std::string());
    label->setOpacity(0);
    label->runAction(engine::FadeIn::create(LINE_FADE));
    if (index == REWARD_LINE) {
        removeReward();
        rewardPicture =
            Picture::file(hasSword ? "images/icon_shield2.png" : "images/sword_shield.png", engine::Size(200, 200));
        rewardPicture->setPosition(label->getPosition() + engine::Vec2(0, -REWARD_LIFT));
        addChild(rewardPicture);
        call(CODE_REWARD, 0);
    } else {
        removeReward();
    }
}

void LevelJailDialog::setChar1Pose0() {
    char1A->setVisible(true);
    char1B->setVisible(false);
}
void LevelJailDialog::setChar1Pose1() {
    char1A->setVisible(false);
    char1B->setVisible(true);
}
void LevelJailDialog::setChar2Pose0() {
    char2A->setVisible(true);
    char2B->setVisible(false);
}
void LevelJailDialog::setChar2Pose1() {
    char2A->setVisible(false);
    char2B->setVisible(true);
}
