/*
 * Lays out the whole notice in the constructor: a black block at the back, then the back button,
 * the hero, his balloon, its text and the rate button. The back button and the keys report to the
 * owner, while the rate button opens the store page itself and reports nothing. `message` and
 * `balloon` are static, so the same notice can be built without this scene.
 */
#include "Classes/ui/ComingSoon.h"

#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/ui/ComingSoonEvent.h"
#include "engine/label/Label.h"
#include "engine/platform/Application.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "framework/ui/LayerBlock.h"

namespace {

const engine::Rect BALLOON_CENTRE(93, 51, 4, 4);

const char* const TEXT_EN =
    "Dear Human .. \n\nThe next levels are in progress. \n\nLet's make the developers get excited by giving them "
    "stars and review first ...";
const char* const TEXT_ID =
    "Hai Manusia.. \n\nLevel-level berikutnya lagi dalam pengerjaan. \n\nBiar developernya tambah semangat,yuk kasih "
    "bintang dan review dulu yuuk ...";

}  // namespace

const char* ComingSoon::message(bool indonesian) { return indonesian ? TEXT_ID : TEXT_EN; }

engine::Scale9Sprite* ComingSoon::balloon() {
    return engine::Scale9Sprite::create(BALLOON_CENTRE, "images/hero_dialog_baloon.png");
}

ComingSoon::ComingSoon() {
    setName("ComingSoon");
    const float w = getWidth(), h = getHeight();
    // Read once: language 1 picks the Indonesian text and button, any other value the English
    // ones.
    const bool indonesian = Lang::getInstance()->getLang() == 1;
    if (LayerBlock* block = LayerBlock::create(engine::Color4B(0, 0, 0, 255))) addOverlayChild(block);

    backButton_ = engine::ui::Button::create("images/map_back_btn.png");
    backButton_->setName("back");
    backButton_->setAnchorPoint(engine::Vec2(0, 1));
    backButton_->setPosition(engine::Vec2(BACK_MARGIN, h - BACK_MARGIN));
    backButton_->addClickEventListener([this](engine::Ref*) { call(ComingSoonEvent::BACK, 0); });
    addOverlayChild(backButton_);

    engine::Sprite* hero = engine::Sprite::create("images/cs_img.png");
    hero->setAnchorPoint(engine::Vec2(0, 0));
    hero->setPosition(PICTURE_X, 0);
    addOverlayChild(hero);

    // The class name is needed here, because the new local variable hides the function of the same
    // name.
    engine::Scale9Sprite* balloon = ComingSoon::balloon();
    balloon->setName("balloon");
    balloon->setContentSize(engine::Size(BALLOON_WIDTH, BALLOON_HEIGHT));
    balloon->setScaleY(-1);
    balloon->setPosition(w / 2, h / 2 + BALLOON_ABOVE_CENTRE);
    addOverlayChild(balloon);

    rateButton_ = Settings::createButton(indonesian ? "Yuuk.." : "OK");
    rateButton_->setName("rate");

    const engine::Rect box = balloon->getBoundingBox();
    engine::Label* text = engine::Label::createWithTTF(message(indonesian), FONT, TEXT_SIZE);
    text->setName("text");
    text->setTextColor(engine::Color4B(0, 0, 0, 255));
    text->setWidth(TEXT_WIDTH);
    text->setAnchorPoint(engine::Vec2(0.5f, 1));
    text->setPosition(balloon->getPositionX(), box.getMaxY() - TEXT_BELOW_TOP);
    // The text is placed beside the balloon, not inside it: a child would inherit the y scale of
    // -1 and appear upside down.
    addOverlayChild(text);

    // Taking off half its width makes a centred button end flush with the balloon's right edge.
    rateButton_->setPosition(engine::Vec2(box.getMaxX() - rateButton_->getContentSize().width / 2, RATE_Y));
    // The store page is a fixed address.
    rateButton_->addClickEventListener(
        [](engine::Ref*) { engine::Application::getInstance()->openURL(Settings::STORE_URL); });
    addOverlayChild(rateButton_);
}

// The param -1 lets the owner tell a key from the back button, which sends 0.
void ComingSoon::onKeyDown(int) { call(ComingSoonEvent::BACK, -1); }
