/*
 * Lays the ending out in layers and then runs it as a chain of delayed calls, each link scheduling
 * the next. The constructor queues the first `showText`, which either opens the way for a touch
 * or, on the last text, queues `showThanks`. `onTouch` routes a touch to `touched` while texts are
 * running and to `back` once the thanks text is up. `index_`, `touchEnabled_` and `thanksDone_`
 * carry the state between the links, so a link that schedules nothing ends the chain.
 */
#include "Classes/ui/GameEnd.h"

#include <pugixml.hpp>

#include "Classes/data/Lang.h"
#include "Classes/ui/GameEndEvent.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/Delayer.h"
#include "framework/ui/InvButton.h"

namespace {

const engine::Color4B TEXT_COLOUR(87, 67, 60, 255);
const engine::Color4B WHITE(255, 255, 255, 255);
const engine::Color4B BLACK(0, 0, 0, 255);
constexpr int TOUCH_Z = 10;
constexpr float TITLE_BELOW_TOP = 50;
constexpr float HEAD_RIGHT_OF_TITLE = 20;
constexpr float HEAD_BELOW_TITLE = 3;
constexpr float COINS_BELOW_CENTRE = 76;
const engine::Vec2 BONUS_TEXT_OFFSET(-105, 0);
constexpr float BONUS_TEXT_SIZE = 50;
constexpr float THANKS_TEXT_Y = 55;

// The opacity is zeroed before the action starts, or the node could be drawn opaque until the
// fade's first step.
void fadeInFromZero(engine::Node* node, float seconds) {
    node->setOpacity(0);
    node->runAction(engine::FadeIn::create(seconds));
}

}  // namespace

// Follows level, message, then the language's list. In pugixml a missing child is a null node
// whose own children are empty, so no level needs a check. Element names inside the list do not
// matter: two elements holding A and B give {A, B} in document order.
std::vector<std::string> GameEnd::readTexts(const std::string& xml, int language) {
    std::vector<std::string> texts;
    pugi::xml_document document;
    if (!document.load_string(xml.c_str())) return texts;
    const pugi::xml_node list = document.child("level").child("message").child(language == 1 ? "id" : "en");
    for (const pugi::xml_node& text : list.children()) {
        // Comments and stray text between the elements are skipped, while an empty element still
        // counts as a text and takes its own turn on screen.
        if (text.type() == pugi::node_element) texts.emplace_back(text.text().get());
    }
    return texts;
}

GameEnd::GameEnd() {
    setName("GameEnd");
    const float w = getWidth(), h = getHeight();
    endingPicture_ = engine::Sprite::create("bgs/ending.jpg");
    addBackground(endingPicture_, true, false);
    // The unscaled picture's top edge at the window's top.
    endingPicture_->setPositionY(h - endingPicture_->getContentSize().height / 2);

    engine::LayerColor* white = engine::LayerColor::create(WHITE, w, h);
    addOverlayChild(white);

    auto* files = engine::FileUtils::getInstance();
    if (files->isFileExist(FILE_NAME)) {
        texts_ =
            readTexts(files->getStringFromFile(files->fullPathForFilename(FILE_NAME)), Lang::getInstance()->getLang());
    }
    // `showText(0)` returns at once when there are no texts, and the thanks screen would then
    // never be scheduled. With the single empty text, index 0 is also the last, so the scene goes
    // on to the thanks by itself.
    if (texts_.empty()) {
        // The timeline needs one text: an empty one stands in.
        engine::logOnce("GameEnd: no ending texts in %s; showing an empty one", FILE_NAME);
        texts_.emplace_back();
    }

    textLabel_ = engine::Label::createWithTTF("", FONT, TEXT_SIZE);
    textLabel_->setName("text");
    textLabel_->setTextColor(TEXT_COLOUR);
    textLabel_->setWidth(TEXT_WIDTH);
    textLabel_->setAlignment(engine::TextHAlignment::CENTER);
    // Anchored at its top edge, so a text that wraps to more lines grows downwards from a fixed
    // height.
    textLabel_->setAnchorPoint(engine::Vec2(0.5f, 1));
    textLabel_->setPosition(w / 2, h - TEXT_BELOW_TOP);
    addOverlayChild(textLabel_);

    // The white starts to fade at 2 s and takes 3 s, so it is gone at 5 s, just when the first
    // text appears.
    getDelayer()->addDelay(WHITE_WAIT, [white] { white->runAction(engine::FadeOut::create(WHITE_FADE)); });

    InvButton* area = InvButton::create(w, h, false);
    area->setName("touch");
    area->setLocalZOrder(TOUCH_Z);
    area->setPosition(w / 2, h / 2);
    area->setListener([this](int code) {
        if (code == InvButton::PRESSED) onTouch();
    });
    addOverlayChild(area);

    index_ = 0;
    getDelayer()->addDelay(FIRST_TEXT_DELAY, [this] { showText(index_); });
}

// Both flags count: `thanksDone_` is set 8 s into the thanks screen but touch returns at 11 s, so
// touches in between do nothing.
void GameEnd::onTouch() {
    if (!touchEnabled_) return;
    if (thanksDone_) {
        back();
    } else {
        touched();
    }
}

// An index out of range schedules nothing. With three texts, 0 and 1 each enable touch after 2 s
// and wait for it. Text 2 leaves touch off, starts fading at 4 s, is gone at 4.4 s, and the thanks
// follow at 5 s.
void GameEnd::showText(int i) {
    const int n = static_cast<int>(texts_.size());
    if (i < 0 || i >= n) return;
    textLabel_->setString(texts_[i]);
    // Drops any fade still running on the label, which would otherwise work against the new
    // fade-in.
    textLabel_->stopAllActions();
    fadeInFromZero(textLabel_, TEXT_FADE);
    if (i < n - 1) {
        getDelayer()->addDelay(TOUCH_AFTER_TEXT, [this] { touchEnabled_ = true; });
        return;
    }
    getDelayer()->addDelay(LAST_TEXT_FADE_AFTER, [this] { textLabel_->runAction(engine::FadeOut::create(TEXT_FADE)); });
    getDelayer()->addDelay(THANKS_AFTER_LAST, [this] { showThanks(); });
}

void GameEnd::touched() {
    touchEnabled_ = false;
    if (index_ >= static_cast<int>(texts_.size()) - 1) return;
    // The index moves on before the delay, and the lambda reads it when it runs. Touch stays off
    // until `showText` enables it again, so touches cannot move it meanwhile. The old text is gone
    // after 0.4 s and the next comes at 1 s.
    ++index_;
    textLabel_->runAction(engine::FadeOut::create(TEXT_FADE));
    getDelayer()->addDelay(NEXT_TEXT_DELAY, [this] { showText(index_); });
}

// The three delays below all count from this call, not from each other: coins at 5 s, thanks text
// at 8 s, touch at 11 s.
void GameEnd::showThanks() {
    const float w = getWidth(), h = getHeight();
    endingPicture_->runAction(engine::FadeOut::create(PICTURE_FADE));
    engine::Sprite* title = engine::Sprite::create("images/title.png");
    title->setPosition(w / 2, h - title->getContentSize().height / 2 - TITLE_BELOW_TOP);
    engine::Sprite* head = engine::Sprite::create("images/title_head.png");
    const engine::Rect box = title->getBoundingBox();
    // Places the head by its edges: its left edge 20 right of the title's, its bottom edge 3 below
    // the title's. With the title's left edge at 100 and a head 40 wide, x is 100 + 20 + 20 = 140.
    head->setPosition(box.getMinX() + head->getContentSize().width / 2 + HEAD_RIGHT_OF_TITLE,
                      box.getMinY() + head->getContentSize().height / 2 - HEAD_BELOW_TITLE);
    for (engine::Sprite* picture : {title, head}) {
        addOverlayChild(picture);
        fadeInFromZero(picture, TEXT_FADE);
    }

    // The size is captured by value because the locals are gone when the lambda runs. By then the
    // ending picture, faded over 3 s, has vanished, so the new background does not cut it off.
    getDelayer()->addDelay(THANKS_COINS_AFTER, [this, w, h] {
        engine::Sprite* coins = engine::Sprite::create("images/bonus_coins.png");
        coins->setPosition(w / 2, h / 2 - COINS_BELOW_CENTRE);
        addOverlayChild(coins);
        fadeInFromZero(coins, TEXT_FADE);
        engine::Label* bonus =
            engine::Label::createWithTTF(Lang::getInstance()->getText(BONUS_TEXT_ID), FONT, BONUS_TEXT_SIZE);
        bonus->setName("bonus text");
        bonus->setPosition(coins->getPosition() + BONUS_TEXT_OFFSET);
        addOverlayChild(bonus);
        fadeInFromZero(bonus, TEXT_FADE);
        if (MediaMap* media = MediaMap::getInstance()) media->playMusic("intro.ogg", true);
        addBackground(engine::Sprite::create("bgs/bg.png"), true, true);
    });
    getDelayer()->addDelay(THANKS_TEXT_AFTER, [this, w] {
        engine::Label* thanks =
            engine::Label::createWithTTF(Lang::getInstance()->getText(THANKS_TEXT_ID), FONT, TEXT_SIZE);
        thanks->setName("thanks text");
        thanks->setPosition(w / 2, THANKS_TEXT_Y);
        addOverlayChild(thanks);
        fadeInFromZero(thanks, TEXT_FADE);
        thanksDone_ = true;
    });
    getDelayer()->addDelay(THANKS_TOUCH_AFTER, [this] { touchEnabled_ = true; });
}

// The black is full after 0.4 s and the report follows at 1 s, so the receiver can change scenes
// behind a dark screen.
void GameEnd::back() {
    touchEnabled_ = false;
    engine::LayerColor* black = engine::LayerColor::create(BLACK, getWidth(), getHeight());
    black->setName("black");
    addOverlayChild(black);
    fadeInFromZero(black, BLACK_FADE);
    getDelayer()->addDelay(REPORT_AFTER_BLACK, [this] { call(GameEndEvent::BACK, -1); });
}
