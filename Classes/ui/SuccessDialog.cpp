/*
 * Runs the success screen as a timed sequence: build lays out the parts and queues the later steps
 * in delayer_, and update drives the coin count, the music marks and that queue. At dance time the
 * music starts, the hero replaces the enemy icon and a video offer may slide in. The bonus and
 * doubleCoins both change total_ and restart the count, so the counter ends on the new total.
 * Continue and the offer report to the owner through call.
 */
#include "Classes/ui/SuccessDialog.h"

#include <string>

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/ItemCounter.h"
#include "Classes/ui/SuccessDialogDK.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/NodeRTT.h"

namespace {

constexpr float H = SuccessDialog::HEIGHT;
const engine::Vec2 COUNTER_AT(0, -H / 2 + 164);
constexpr float COUNTER_END_Y = -H / 2 + 120;
constexpr float COUNTER_MOVE = 1.2f;
constexpr float COUNTER_EASE = 2;
const engine::Size COIN_ICON(28, 28);
const engine::Vec2 FIGURES_AT(0, 10);
constexpr int HERO_RENDER = 128;
constexpr int ENEMY_RENDER = 256;
constexpr float ENEMY_START_SCALE = 0.7f;
constexpr float ENEMY_FADE_IN = 0.5f;
constexpr float ENEMY_GROW = 0.9f;
constexpr float ENEMY_FADE_OUT = 0.2f;
constexpr float HERO_FADE_IN = 0.05f;
const engine::Vec2 CONTINUE_AT(0, -H / 2 + 45);
constexpr float CONTINUE_FADE_IN = 0.5f;
const engine::Vec2 BONUS_AT(-160, -H / 2 + 120);
constexpr float BONUS_TEXT_SIZE = 30;
constexpr float BONUS_TEXT_INSET = 20;
constexpr float BONUS_LABEL_Y = 50;
constexpr float BONUS_FADE_IN = 0.2f;
constexpr float BONUS_FADE_OUT = 0.4f;
/// A restarted count starts halfway: from half the new total up to it.
constexpr float RESTART_RATE = 0.5f;
const engine::Vec2 OFFER_FROM(400, -20);
const engine::Vec2 OFFER_TO(295, -20);
constexpr float OFFER_SLIDE = 1;
constexpr float OFFER_FADE_IN = 0.5f;

}  // namespace

SuccessDialog* SuccessDialog::create(int coins, int bonus) {
    auto* dialog = new SuccessDialog();
    if (!dialog->initDialog(Lang::getInstance()->getText(TEXT_TITLE), WIDTH, HEIGHT)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    dialog->build(coins, bonus);
    return dialog;
}

void SuccessDialog::build(int coins, int bonus) {
    showCloseButton(false);

    counter_ = ItemCounter::create(Picture::frame("coin_counter.png", COIN_ICON));
    counter_->setPosition(COUNTER_AT);
    addChild(counter_);
    total_ = coins;
    startCount(1, 0);

    heroSkeleton_ = spine::SkeletonAnimation::createWithJsonFile("anim/hero.json", "anim/hero.atlas", 1);
    heroRender_ = NodeRTT::create(heroSkeleton_, HERO_RENDER, HERO_RENDER);
    if (heroRender_) {
        heroRender_->setPosition(FIGURES_AT);
        // Transparent from the start and faded in by onDanceTime, when the enemy icon fades out at
        // the same spot.
        heroRender_->setOpacity(0);
        addChild(heroRender_);
    }

    delayer_.addDelay(
        ENEMY_ICON_AT,
        [this] {
            engine::Node* icon =
                spine::SkeletonAnimation::createWithJsonFile("anim/enemy_icon.json", "anim/enemy_icon.atlas", 1);
            enemyIcon_ = NodeRTT::create(icon, ENEMY_RENDER, ENEMY_RENDER);
            if (!enemyIcon_) return;
            enemyIcon_->setPosition(FIGURES_AT);
            enemyIcon_->setScale(ENEMY_START_SCALE);
            enemyIcon_->setOpacity(0);
            enemyIcon_->runAction(engine::FadeIn::create(ENEMY_FADE_IN));
            // The back-out ease carries the icon past full size before it settles at 1.
            enemyIcon_->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(ENEMY_GROW, 1)));
            addChild(enemyIcon_);
        },
        -1);

    continueButton_ = Settings::createButton(Lang::getInstance()->getText(TEXT_CONTINUE));
    if (continueButton_) {
        continueButton_->setPosition(CONTINUE_AT);
        continueButton_->setOpacity(0);
        // Opacity 0 hides the button but does not by itself stop touches, so they are switched off
        // until the delayed step below fades it in.
        continueButton_->setTouchEnabled(false);
        continueButton_->addClickEventListener([this](engine::Ref*) { onContinue(); });
        addChild(continueButton_);
    }

    // A bonus moves the dance, and with it the Continue button, to another moment of the sequence.
    float danceAt = DANCE_AT;
    if (bonus >= 1) {
        danceAt = DANCE_AT_WITH_BONUS;
        engine::Node* group = engine::Node::create();
        group->setPosition(BONUS_AT);
        // Lets the fades run on the group reach the picture and both labels.
        group->setCascadeOpacityEnabled(true);
        engine::Sprite* picture = engine::Sprite::create("images/market_price_bg.png");
        if (picture) group->addChild(picture);
        if (engine::Label* amount = makeText(std::to_string(bonus), BONUS_TEXT_SIZE)) {
            amount->setAnchorPoint(engine::Vec2(1, 0.5f));
            // Right-aligned, so longer numbers grow to the left; the text ends 20 px inside the
            // picture's right edge.
            amount->setPositionX((picture ? picture->getContentSize().width / 2 : 0) - BONUS_TEXT_INSET);
            group->addChild(amount);
        }
        if (engine::Label* label = makeText("Bonus", BONUS_TEXT_SIZE)) {
            label->setPosition(0, BONUS_LABEL_Y);
            group->addChild(label);
        }
        group->setOpacity(0);
        addChild(group);
        delayer_.addDelay(
            BONUS_SHOW_AT,
            [group] {
                group->runAction(engine::FadeIn::create(BONUS_FADE_IN));
                if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-double_coins", 1, 0);
            },
            -1);
        delayer_.addDelay(
            BONUS_ADD_AT,
            [this, bonus] {
                // With 100 coins and a bonus of 50 the total becomes 150 and the count restarts at
                // 75.
                total_ += bonus;
                startCount(RESTART_RATE, COUNT_SECONDS * RESTART_RATE);
            },
            -1);
        delayer_.addDelay(
            BONUS_HIDE_AT, [group] { group->runAction(engine::FadeOut::create(BONUS_FADE_OUT)); }, -1);
    }
    delayer_.addDelay(
        danceAt + CONTINUE_AFTER_DANCE,
        [this] {
            if (!continueButton_) return;
            continueButton_->runAction(engine::FadeIn::create(CONTINUE_FADE_IN));
            continueButton_->setTouchEnabled(true);
        },
        -1);
    delayer_.addDelay(
        danceAt, [this] { onDanceTime(); }, -1);
    scheduleUpdate();
}

void SuccessDialog::onDanceTime() {
    if (MediaMap* media = MediaMap::getInstance()) musicId_ = media->playMusic(MUSIC, true);
    if (enemyIcon_) enemyIcon_->runAction(engine::FadeOut::create(ENEMY_FADE_OUT));
    if (heroRender_) heroRender_->runAction(engine::FadeIn::create(HERO_FADE_IN));
    if (auto* hero = dynamic_cast<spine::SkeletonAnimation*>(heroSkeleton_)) hero->setAnimation(0, "dance", true);
    showDK();
}

void SuccessDialog::showDK() {
    // Makes at most one offer, and only when videoReady is set at dance time.
    if (!Settings::videoReady || offer_) return;
    offer_ = SuccessDialogDK::create();
    if (!offer_) return;
    offer_->setPosition(OFFER_FROM);
    offer_->setCascadeOpacityEnabled(true);
    offer_->setOpacity(0);
    offer_->runAction(engine::EaseBackOut::create(engine::MoveTo::create(OFFER_SLIDE, OFFER_TO)));
    offer_->runAction(engine::FadeIn::create(OFFER_FADE_IN));
    offer_->setCallback([this](engine::Node*, int code, int) {
        if (code == SuccessDialogDK::CODE_WATCH) call(CODE_DOUBLE_COINS, 0);
    });
    addChild(offer_);
}

// Works once; later calls return false and leave the total alone. The offer is hidden but offer_
// is kept, so onContinue still reports that there was one and showDK makes no second.
bool SuccessDialog::doubleCoins() {
    if (doubled_) return false;
    doubled_ = true;
    if (offer_) offer_->setVisible(false);
    total_ *= 2;
    startCount(RESTART_RATE, COUNT_SECONDS * RESTART_RATE);
    return true;
}

void SuccessDialog::onContinue() {
    if (MediaMap* media = MediaMap::getInstance()) media->stopMusic(MUSIC);
    // Also idles stepMusic, which does nothing at -1.
    musicId_ = -1;
    call(offer_ ? CODE_CONTINUE_AFTER_OFFER : CODE_CONTINUE, 0);
}

// Replaces any count under way. elapsed_ and duration_ are in count time, which advances rate
// times as fast as real time. Restarting at half the duration with rate 0.5 leaves half the way at
// half the speed, so it takes a full COUNT_SECONDS, like the first count.
void SuccessDialog::startCount(float rate, float elapsed) {
    counting_ = true;
    rate_ = rate;
    duration_ = COUNT_SECONDS;
    elapsed_ = elapsed;
}

void SuccessDialog::showCount(int value) {
    shown_ = value;
    counter_->setCount(value);
}

void SuccessDialog::stepCount(float dt) {
    if (!counting_) return;
    elapsed_ += dt * rate_;
    if (elapsed_ >= duration_) {
        counting_ = false;
        // Sets the exact total, however far the last frame overshot.
        showCount(total_);
        counter_->runAction(engine::EaseOut::create(
            engine::MoveTo::create(COUNTER_MOVE, engine::Vec2(counter_->getPositionX(), COUNTER_END_Y)), COUNTER_EASE));
        return;
    }
    // The cast drops the fraction: a quarter of the way to 150 shows 37.
    showCount(static_cast<int>(elapsed_ / duration_ * static_cast<float>(total_)));
}

// Compares the playing time with that of the last frame, so a mark fires in the frame that crosses
// it and not in the next ones. A time that falls back below MUSIC_LOOPED after the gift mark means
// the track has started over: the first dance returns, and storing the small time lets the marks
// fire anew.
void SuccessDialog::stepMusic() {
    if (musicId_ == -1) return;
    const float t = engine::AudioEngine::getCurrentTime(musicId_);
    auto* hero = dynamic_cast<spine::SkeletonAnimation*>(heroSkeleton_);
    if (t > MUSIC_DANCE2 && musicTime_ <= MUSIC_DANCE2) {
        if (hero) hero->setAnimation(0, "dance2", false);
    } else if (t > MUSIC_GIFT && musicTime_ <= MUSIC_GIFT) {
        if (engine::ParticleSystemQuad* gift = engine::ParticleSystemQuad::create("particles/gift.plist")) {
            gift->setAutoRemoveOnFinish(true);
            addChild(gift);
        }
    } else if (t < MUSIC_LOOPED && musicTime_ > MUSIC_GIFT) {
        if (hero) hero->setAnimation(0, "dance", true);
    }
    musicTime_ = t;
}

// The queue runs last, so a count or track it starts is first stepped in the next frame.
void SuccessDialog::update(float dt) {
    stepCount(dt);
    stepMusic();
    delayer_.update(dt);
}
