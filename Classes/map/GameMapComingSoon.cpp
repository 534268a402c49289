/*
 * Builds the notice in one pass, back to front: a black blocker, the back button, the picture, the
 * balloon and then what lies on the balloon. The text and the rating button take their places from
 * the balloon's bounding box, so the balloon has to be sized, flipped and positioned before them.
 * Clicks leave through the node's callback.
 */
#include "Classes/map/GameMapComingSoon.h"

#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/ComingSoon.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "framework/ui/LayerBlock.h"

GameMapComingSoon* GameMapComingSoon::create(float width, float height) {
    auto* notice = new GameMapComingSoon();
    notice->init();
    notice->autorelease();
    notice->setup(width, height);
    return notice;
}

void GameMapComingSoon::setup(float w, float h) {
    setName("GameMapComingSoon");
    setContentSize(engine::Size(w, h));
    const bool indonesian = Lang::getInstance()->getLang() == 1;
    if (LayerBlock* block = LayerBlock::create(engine::Color4B(0, 0, 0, 255))) {
        block->setContentSize(engine::Size(w, h));
        addChild(block);
    }

    backButton_ = engine::ui::Button::create("images/map_back_btn.png");
    backButton_->setName("back");
    backButton_->setAnchorPoint(engine::Vec2(0, 1));
    backButton_->setPosition(engine::Vec2(BACK_MARGIN, h - BACK_MARGIN));
    backButton_->addClickEventListener([this](engine::Ref*) {
        // Disabling comes before the report, so nothing here touches the button after the receiver
        // has reacted, even if it drops the notice.
        backButton_->setEnabled(false);
        call(CODE_BACK, 0);
    });
    addChild(backButton_);

    engine::Sprite* hero = engine::Sprite::create("images/cs_img.png");
    hero->setAnchorPoint(engine::Vec2(0, 0));
    hero->setPosition(PICTURE_X, 0);
    addChild(hero);

    engine::Scale9Sprite* balloon = ComingSoon::balloon();
    balloon->setContentSize(engine::Size(BALLOON_WIDTH, BALLOON_HEIGHT));
    balloon->setScaleY(-1);
    balloon->setPosition(w / 2, h / 2 + BALLOON_ABOVE_CENTRE);
    addChild(balloon);

    // Taken after the flip and the move; a box read earlier would misplace the text and the button
    // below.
    const engine::Rect box = balloon->getBoundingBox();
    engine::Label* text = engine::Label::createWithTTF(ComingSoon::message(indonesian), FONT, TEXT_SIZE);
    text->setName("text");
    text->setTextColor(engine::Color4B(0, 0, 0, 255));
    text->setWidth(TEXT_WIDTH);
    text->setAnchorPoint(engine::Vec2(0.5f, 1));
    text->setPosition(balloon->getPositionX(), box.getMaxY() - TEXT_BELOW_TOP);
    addChild(text);

    rateButton_ = Settings::createButton(indonesian ? "Yuuk.." : "OK");
    rateButton_->setName("rate");
    // Stepping back half the button's width from the balloon's right edge makes a centre-anchored
    // button end flush with it.
    rateButton_->setPosition(engine::Vec2(box.getMaxX() - rateButton_->getContentSize().width / 2, RATE_Y));
    rateButton_->addClickEventListener([this](engine::Ref*) { call(CODE_RATE, 0); });
    addChild(rateButton_);
}
