/*
 * Builds a page from top to bottom, where each part present moves a running y down and sets the
 * place of the next. The paper's height is known only after the last part, so the paper is resized
 * and put into the scroll view at the end. Closing goes through one method that reports to the
 * callback a single time.
 */
#include "Classes/ui/ReadNewspaper.h"

#include <cmath>

#include "Classes/ui/BagDialog.h"
#include "Classes/ui/Newspaper.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "framework/ui/LayerBlock.h"

namespace {

const engine::Color4B BACKDROP(49, 57, 73, 255);
const engine::Color4B BLACK(0, 0, 0, 255);
// The middle piece of the picture that stretches; the borders around it keep their size at any
// paper height.
const engine::Rect PAPER_CENTRE(18, 18, 4, 4);
constexpr float LOGO_BELOW_TOP = 25;
constexpr float LOGO_GAP = 8;
constexpr float TITLE_GAP = 20;
constexpr float PHOTO_GAP = 8;
constexpr float ARTICLE_GAP = 10;
constexpr float ARTICLE_MARGIN = 32;
constexpr float PAPER_END_GAP = 20;
constexpr float PAGE_TOP_GAP = 10;
constexpr float CLOSE_MIN_SIZE = 48;

/// The running y position is kept in whole pixels.
float whole(float y) { return std::trunc(y); }

}  // namespace

ReadNewspaper* ReadNewspaper::create(float width, float height, Newspaper* newspaper, Callback callback) {
    auto* reader = new ReadNewspaper();
    // The reader isn't autoreleased yet, so a failed one is deleted by hand.
    if (!reader->initReader(width, height, newspaper, std::move(callback))) {
        delete reader;
        return nullptr;
    }
    reader->autorelease();
    return reader;
}

bool ReadNewspaper::initReader(float width, float height, Newspaper* newspaper, Callback callback) {
    if (!init()) return false;
    setContentSize(engine::Size(width, height));
    setAnchorPoint(engine::Vec2(0, 0));
    callback_ = std::move(callback);
    if (LayerBlock* backdrop = LayerBlock::create(BACKDROP)) {
        backdrop->setContentSize(engine::Size(width, height));
        // The node's origin is the middle of the area, hence the shift by half the size.
        backdrop->setPosition(-width / 2, -height / 2);
        addChild(backdrop);
    }
    page_ = engine::Node::create();
    page_->setName("page");
    page_->setAnchorPoint(engine::Vec2(0, 0));
    auto* paper = engine::Scale9Sprite::create(PAPER_CENTRE, "images/paper_bg.png");
    if (paper) {
        paper->setContentSize(engine::Size(PAPER_WIDTH, PAPER_HEIGHT));
        // Anchored at its top left, the paper hangs down from y 0 and a later change of height
        // moves only its bottom edge.
        paper->setAnchorPoint(engine::Vec2(0, 1));
        page_->addChild(paper);
    }
    const float middle = PAPER_WIDTH / 2;
    // d is the y where the next part may start; it gets more negative down the page. A part that
    // is missing or fails to load leaves it unchanged.
    float d = -LOGO_BELOW_TOP;
    // With a null newspaper every part is skipped, leaving a blank paper with its close button.
    if (newspaper && !newspaper->getLogo().empty()) {
        if (engine::Sprite* logo = engine::Sprite::create(newspaper->getLogo())) {
            const float h = logo->getContentSize().height;
            logo->setName("logo");
            logo->setPosition(middle, -h / 2 - LOGO_BELOW_TOP);
            page_->addChild(logo);
            // A logo 60.5 high ends at -85.5; less the gap of 8 that is -93.5, cut towards zero to
            // -93.
            d = whole(-h - LOGO_BELOW_TOP - LOGO_GAP);
        }
    }
    if (newspaper && !newspaper->getTitle().empty()) {
        title_ = engine::Label::createWithTTF(newspaper->getTitle(), FONT, TITLE_SIZE);
        if (title_) {
            title_->setName("title");
            title_->setTextColor(BLACK);
            title_->setAnchorPoint(engine::Vec2(0.5f, 1));
            title_->setPosition(middle, d - TITLE_GAP);
            page_->addChild(title_);
            // The gap above the title counts too: from d = -93 and a title 40 high, the next part
            // starts at -153.
            d = whole(d - TITLE_GAP - title_->getContentSize().height);
        }
    }
    if (newspaper && !newspaper->getImage().empty()) {
        if (engine::Sprite* photo = engine::Sprite::create(newspaper->getImage())) {
            photo->setName("photo");
            photo->setAnchorPoint(engine::Vec2(0.5f, 1));
            photo->setPosition(middle, d);
            page_->addChild(photo);
            d = whole(d - photo->getContentSize().height - PHOTO_GAP);
        }
    }
    if (newspaper && !newspaper->getContent().empty()) {
        article_ = engine::Label::createWithTTF(newspaper->getContent(), FONT, ARTICLE_SIZE);
        if (article_) {
            article_->setName("article");
            article_->setTextColor(BLACK);
            // Wraps the text at 496 px and leaves the height open. This must come before the
            // height is read below.
            article_->setDimensions(PAPER_WIDTH - 2 * ARTICLE_MARGIN, 0);
            article_->setAnchorPoint(engine::Vec2(0.5f, 1));
            article_->setPosition(middle, d - ARTICLE_GAP);
            page_->addChild(article_);
            d = whole(d - ARTICLE_GAP - article_->getContentSize().height);
        }
    }
    // A short page keeps the default height. With d = -600 the paper becomes 620 high, 20 px past
    // the article's end.
    if (d < -PAPER_HEIGHT) paperHeight_ = PAPER_END_GAP - d;
    if (paper) paper->setContentSize(engine::Size(PAPER_WIDTH, paperHeight_));
    page_->setContentSize(engine::Size(PAPER_WIDTH, paperHeight_));

    engine::ui::ScrollView* scroll = engine::ui::ScrollView::create();
    if (scroll) {
        scroll->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
        scroll->setContentSize(engine::Size(width, height));
        scroll->setPosition(engine::Vec2(-width / 2, -height / 2));
        // The inner area is 20 px taller than the paper and the page's top lies 10 px below its
        // upper end, so 10 px stay free above and below.
        scroll->setInnerContainerSize(engine::Size(PAPER_WIDTH, paperHeight_ + PAPER_END_GAP));
        page_->setPosition((width - PAPER_WIDTH) / 2, paperHeight_ + PAGE_TOP_GAP);
        scroll->addChild(page_);
        addChild(scroll, 1);
    } else {
        // Without a scroll view the page hangs directly in this node, whose origin is the middle,
        // so x and y are measured from there.
        page_->setPosition(-PAPER_WIDTH / 2, height / 2 - PAGE_TOP_GAP);
        addChild(page_, 1);
    }
    close_ = BagDialog::makePictureButton("images/close_btn.png", CLOSE_MIN_SIZE);
    if (close_) {
        close_->setName("close");
        close_->setPosition(engine::Vec2(width / 2 - CLOSE_INSET, height / 2 - CLOSE_INSET));
        close_->addClickEventListener([this](engine::Ref*) { close(); });
        // Above the page's z of 1, so the paper can't cover the button.
        addChild(close_, 2);
    }
    return true;
}

void ReadNewspaper::close() {
    // Once: the owner removes the panel a frame later, taps meanwhile count for nothing.
    if (closed_) return;
    // Set before the callback, so a close() called from inside it returns at once.
    closed_ = true;
    if (callback_) callback_(CODE_CLOSED);
}
