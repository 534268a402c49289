/*
 * Shows an offer panel while the hero keeps touching the stand. Each touch reaches `heroPresent`,
 * which opens the panel if needed and refills a short countdown; `update` drains the countdown and
 * closes the panel when it runs out. The panel is built anew for each showing, and `panel_` is
 * non-null just while one is up. Its button only sends a message.
 */
#include "Classes/objects/CPReward.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/PickableData.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/physics/EntityType.h"

namespace {
const char* const PANEL_PICTURE = "images/retry_reward_bg.png";
const char* const VIDEO_PICTURE = "images/video_icon.png";
}  // namespace

CPReward::CPReward(int itemId) : itemId_(itemId) {
    setType(EntityType::CP_REWARD);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}

void CPReward::heroPresent() {
    // Tested before the refill below, which would make the timer positive and keep the panel from
    // opening.
    if (panelTimer_ <= 0) showDialog();
    panelTimer_ = PANEL_TIME;
}

void CPReward::showDialog() {
    if (panel_) return;
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
    // The middle lands at 150 / 2 + 90 = 165 px above the stand's centre.
    panel->setPositionY(PANEL_HEIGHT / 2 + PANEL_LIFT);
    panel->setName("reward_panel");

    engine::Node* back = engine::Scale9Sprite::create(engine::Rect(16, 16, 4, 4), PANEL_PICTURE);
    // A null or zero-width result means the nine-patch gave nothing usable, so a plain picture
    // takes its place.
    if (back == nullptr || back->getContentSize().width <= 0)
        back = Picture::file(PANEL_PICTURE, engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
    back->setContentSize(engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
    panel->addChild(back);

    engine::Sprite* icon = Picture::file(PickableData(itemId_).icon, engine::Size(ICON_SIZE, ICON_SIZE));
    icon->setPositionY(ICON_Y);
    icon->setName("item_icon");
    panel->addChild(icon);

    // Works out to (15, -83) from the panel's middle; the video icon then sits at (-72, -64).
    const engine::Vec2 buttonAt(BUTTON_X, -PANEL_HEIGHT / 2 - BUTTON_DROP);
    // Without a button the panel still appears, but it has no way to send MSG_WATCH.
    if (engine::ui::Button* button = Settings::createButton3(Lang::getInstance()->getText(WATCH_TEXT))) {
        button->setPosition(buttonAt);
        button->setName("watch");
        // The lambda holds a bare `this`, so the button must not outlive the stand.
        button->addClickEventListener([this](engine::Ref*) { sendMessage(MSG_WATCH); });
        panel->addChild(button);
    }
    engine::Sprite* video = Picture::file(VIDEO_PICTURE, engine::Size(VIDEO_ICON_SIZE, VIDEO_ICON_SIZE));
    video->setPosition(buttonAt + engine::Vec2(VIDEO_ICON_X, VIDEO_ICON_Y));
    panel->addChild(video);

    addChild(panel);
    panel_ = panel;
}

void CPReward::hideDialog() {
    if (!panel_) return;
    panel_->removeFromParent();
    // Null again so that the next `showDialog` builds a new panel.
    panel_ = nullptr;
}

void CPReward::update(float dt) {
    Entity::update(dt);
    if (panelTimer_ <= 0) return;
    panelTimer_ -= dt;
    // With steps of 0.1 s and no new touch, a 0.2 s countdown closes the panel on the second step.
    if (panelTimer_ <= 0) hideDialog();
}
