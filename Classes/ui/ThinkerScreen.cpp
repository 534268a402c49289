/*
 * Plays a list of thoughts one at a time over a full-screen backdrop. Creation lays out the
 * bubble, head, circles and text label, then shows the first line; after that a screen-wide touch
 * area drives showNext on each click. The line index is the only progress state: it picks the text
 * and the optional picture, and once it passes the last line the screen reports through the NodeCB
 * callback and leaves its own removal to the owner.
 */
#include "Classes/ui/ThinkerScreen.h"

#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/InvButton.h"
#include "framework/ui/LayerBlock.h"

namespace {

const engine::Color4B BACKDROP(49, 57, 73, 255);
const engine::Color4B BLACK(0, 0, 0, 255);
const engine::Rect BUBBLE_CENTRE(50, 50, 2, 2);
const char* const BUBBLE = "images/hero_think_circ.png";
const engine::Vec2 BIG_CIRCLE(144, 20);
constexpr float BIG_CIRCLE_SCALE = 0.5f;
const engine::Vec2 SMALL_CIRCLE(82, 15);
constexpr float SMALL_CIRCLE_SCALE = 0.25f;
constexpr int TEXT_Z = 2;

}  // namespace

ThinkerScreen* ThinkerScreen::create(int id, float width, float height, const std::vector<std::string>& texts,
                                     const std::vector<std::string>& images) {
    auto* screen = new ThinkerScreen();
    if (!screen->initScreen(id, width, height, texts, images)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool ThinkerScreen::initScreen(int id, float width, float height, const std::vector<std::string>& texts,
                               const std::vector<std::string>& images) {
    if (!init()) return false;
    setContentSize(engine::Size(width, height));
    id_ = id;
    texts_ = texts;
    images_ = images;
    if (LayerBlock* backdrop = LayerBlock::create(BACKDROP)) {
        backdrop->setContentSize(engine::Size(width, height));
        addChild(backdrop);
    }
    // Must be set before changeFace and showNext, which both place their nodes from it. On a 960
    // by 640 screen the bubble's centre is (480 + 86, 320) = (566, 320) and the head's is (566 -
    // 480, 320 + 90) = (86, 410).
    bubbleAt_ = engine::Vec2(width / 2 + BUBBLE_SHIFT_X, height / 2);
    if (auto* bubble = engine::Scale9Sprite::create(BUBBLE_CENTRE, BUBBLE)) {
        bubble->setName("bubble");
        bubble->setContentSize(engine::Size(BUBBLE_WIDTH, BUBBLE_HEIGHT));
        bubble->setPosition(bubbleAt_);
        addChild(bubble);
    }
    changeFace("images/hero_think_head.png");
    const engine::Vec2 head(bubbleAt_.x - HEAD_LEFT, bubbleAt_.y + HEAD_UP);
    // The trail from head to bubble reuses the bubble image at half and quarter scale. With the
    // head at (86, 410) the big circle sits at (230, 430) and the small one at (168, 425), left of
    // the bubble's edge at 566 - 288 = 278.
    for (const auto& [offset, scale] : {std::pair{BIG_CIRCLE, BIG_CIRCLE_SCALE}, {SMALL_CIRCLE, SMALL_CIRCLE_SCALE}}) {
        if (engine::Sprite* circle = engine::Sprite::create(BUBBLE)) {
            circle->setPosition(head + offset);
            circle->setScale(scale);
            addChild(circle);
        }
    }
    text_ = engine::Label::createWithTTF("", "fonts/Loosey Sans.otf", TEXT_SIZE);
    if (text_) {
        text_->setName("text");
        text_->setTextColor(BLACK);
        // Height 0 leaves the label unbounded downwards: text wraps at TEXT_WIDTH and, with the
        // top anchor below, grows down from a fixed first line.
        text_->setDimensions(TEXT_WIDTH, 0);
        text_->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        text_->setAnchorPoint(engine::Vec2(0.5f, 1));
        text_->setPosition(bubbleAt_.x, bubbleAt_.y + BUBBLE_HEIGHT / 2 - TEXT_BELOW_TOP);
        addChild(text_, TEXT_Z);
    }
    // Moves the index from -1 to 0. It has to follow the creation of text_, or the first line
    // would have no label to go into.
    showNext();
    if (InvButton* area = InvButton::create(width, height, false)) {
        area->setPosition(width / 2, height / 2);
        area->setListener([this](int code) {
            if (code == InvButton::CLICKED) showNext();
        });
        // The highest z order here, so the touch area lies above the text and the pictures.
        addChild(area, TEXT_Z + 1);
    }
    return true;
}

void ThinkerScreen::showNext() {
    ++line_;
    // With two lines, creation shows index 0, the first tap index 1, and the second tap makes it 2
    // and reports. The last line stays on screen, and a further tap reports again.
    if (line_ >= static_cast<int>(texts_.size())) {
        call(CODE_FINISHED, 0);
        return;
    }
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-npc.ogg", 1, 0);
    // The old picture goes first, so a line without one doesn't keep its predecessor's.
    if (picture_) {
        removeChild(picture_, true);
        picture_ = nullptr;
    }
    if (text_) text_->setString(texts_[static_cast<size_t>(line_)]);
    const size_t i = static_cast<size_t>(line_);
    // The image list may be shorter than the texts or hold empty names; such lines show text
    // alone.
    if (i < images_.size() && !images_[i].empty()) {
        if (engine::Sprite* picture = engine::Sprite::create("images/" + images_[i])) {
            picture->setName("picture");
            picture->setAnchorPoint(engine::Vec2(0.5f, 0));
            picture->setPosition(bubbleAt_.x, bubbleAt_.y - BUBBLE_HEIGHT / 2 + PICTURE_ABOVE_BOTTOM);
            addChild(picture, TEXT_Z);
            picture_ = picture;
        }
    }
}

void ThinkerScreen::changeFace(const std::string& file) {
    // The old head is removed before the new one loads, so a file that fails to load leaves no
    // head, and head_ is null.
    if (head_) removeChild(head_, true);
    head_ = engine::Sprite::create(file);
    if (!head_) return;
    head_->setName("head");
    head_->setPosition(bubbleAt_.x - HEAD_LEFT, bubbleAt_.y + HEAD_UP);
    addChild(head_, 1);
}
