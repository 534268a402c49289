/*
 * The constructor builds the icon and queues the later steps on the timer, so the gauge, the
 * closing fade and the removal depend on update being called.
 */
#include "Classes/level/LampChargeAnim.h"

#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float FULL = 100;
constexpr float ICON_BOX = 48;
}  // namespace

LampChargeAnim::LampChargeAnim(float from, float to) : from_(from), to_(to) {
    setCollision(false);
    setStaticCollision(false);
    setGravityRatio(0);
    // Passes the closing fade of this entity on to its children, the icon and the gauge.
    setCascadeOpacityEnabled(true);

    icon_ = engine::Sprite::create("images/items_lantern.png");
    if (icon_->getContentSize().width <= 0) icon_->setContentSize(engine::Size(ICON_BOX, ICON_BOX));
    icon_->setScale(ICON_SCALE);
    icon_->setOpacity(0);
    addChild(icon_);
    icon_->runAction(engine::FadeIn::create(ICON_FADE_IN));

    delayer_.addDelay(GAUGE_AT, [this]() { showGauge(); });
    // The bar stops growing at 0.3 + 0.7 = 1.0 s; this fade then fills 1.1 to 1.6 s, ending as the
    // entity goes.
    delayer_.addDelay(FADE_AT, [this]() { runAction(engine::FadeOut::create(FADE_TIME)); });
    delayer_.addDelay(GONE_AT, [this]() { remove(true); });
}

void LampChargeAnim::showGauge() {
    engine::Scale9Sprite* track = engine::Scale9Sprite::create("images/battery_track.png");
    track->setCapInsets(engine::Rect(2, 2, 2, 2));
    track->setContentSize(engine::Size(TRACK_W, TRACK_H));
    track->setPosition(0, TRACK_Y);
    addChild(track);
    bar_ = engine::Scale9Sprite::create("images/battery_bar.png");
    bar_->setCapInsets(engine::Rect(2, 2, 2, 2));
    bar_->setContentSize(engine::Size(BAR_W, BAR_H));
    // Scaling from the left end makes the bar grow rightwards only.
    bar_->setAnchorPoint(engine::Vec2(0, 0.5f));
    // 0 - 35 + 4 = -31, so a full 62 px bar ends at 31, leaving 4 px at both ends.
    bar_->setPosition(track->getPositionX() - TRACK_W / 2 + BAR_INSET, track->getPositionY());
    bar_->setScaleX(from_ / FULL);
    addChild(bar_);
    bar_->runAction(engine::ScaleTo::create(GROW_TIME, to_ / FULL, 1));
}

void LampChargeAnim::update(float dt) {
    Entity::update(dt);
    delayer_.update(dt);
}
