/*
 * Shows one page of text at a time on a stretched paper. The next button advances page_ and lets
 * showPage() decide whether that page exists; when it does not, the book reports that it is
 * finished and stays open on the last text. An empty page list leaves the label blank, and the
 * first press reports.
 */
#include "Classes/ui/Book.h"

#include "Classes/ui/BagDialog.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"

namespace {

const engine::Rect PAPER_CENTRE(18, 18, 4, 4);
const engine::Color4B TEXT_COLOUR(81, 82, 30, 255);
constexpr float NEXT_MIN_SIZE = 64;

}  // namespace

Book* Book::create(int width, int, const std::vector<std::string>& pages) {
    auto* book = new Book();
    if (!book->initBook(width, pages)) {
        delete book;
        return nullptr;
    }
    book->autorelease();
    return book;
}

bool Book::initBook(int width, const std::vector<std::string>& pages) {
    if (!init()) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    if (auto* paper = engine::Scale9Sprite::create(PAPER_CENTRE, "images/paper_bg.png")) {
        paper->setContentSize(engine::Size(PAPER_WIDTH, PAPER_HEIGHT));
        addChild(paper);
    }
    text_ = engine::Label::createWithTTF("", "fonts/Loosey Sans.otf", TEXT_SIZE);
    if (text_) {
        text_->setName("text");
        // Height 0 lets the label grow with its text, wrapped at 560 - 112 = 448 px; the top left
        // anchor keeps the first line in place.
        text_->setDimensions(PAPER_WIDTH - 2 * TEXT_MARGIN, 0);
        text_->setTextColor(TEXT_COLOUR);
        text_->setAnchorPoint(engine::Vec2(0, 1));
        text_->setPosition(-PAPER_WIDTH / 2 + TEXT_MARGIN, PAPER_HEIGHT / 2 - TEXT_MARGIN);
        addChild(text_, 1);
    }
    pages_ = pages;
    // Must follow the label and pages_, which it reads.
    showPage(0);
    next_ = BagDialog::makePictureButton("images/next_btn.png", NEXT_MIN_SIZE);
    if (next_) {
        next_->setName("next");
        // A width of 800 gives x = 400 - 100 = 300.
        next_->setPosition(engine::Vec2(static_cast<float>(width / 2 - NEXT_INSET), 0));
        next_->addClickEventListener([this](engine::Ref*) {
            ++page_;
            if (!showPage(page_)) {
                // Past the end the index stays there: every further press reports again.
                page_ = static_cast<int>(pages_.size());
                call(CODE_FINISHED, 0);
            }
            if (MediaMap* media = MediaMap::getInstance()) media->playSound("button", 1, 0);
        });
        addChild(next_, 2);
    }
    return true;
}

// Leaves page_ alone, so after a direct call the next press continues from the button's own count.
bool Book::showPage(int i) {
    if (i < 0 || i >= static_cast<int>(pages_.size())) return false;
    if (text_) text_->setString(pages_[static_cast<size_t>(i)]);
    return true;
}
