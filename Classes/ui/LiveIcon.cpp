/*
 * Draws a gauge on a counter frame: a picture, a bar scaled by a fraction and a row of hearts
 * switched between two sprite frames. create builds everything through setup before handing the
 * node out, so the setters can rely on the bar and hearts being there. The two values are set
 * separately and neither changes the other.
 */
#include "Classes/ui/LiveIcon.h"

#include "Classes/app/Picture.h"
#include "Classes/ui/HudPicture.h"
#include "Classes/ui/ItemCounter2.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

constexpr const char* HEART_ON = "heart_on.png";
constexpr const char* HEART_OFF = "heart_off.png";
constexpr float PICTURE_BOX = 30;
constexpr float HEART_BOX = 16;

}  // namespace

LiveIcon* LiveIcon::create() {
    auto* icon = new LiveIcon();
    icon->init();
    icon->autorelease();
    icon->setup();
    return icon;
}

LiveIcon::~LiveIcon() {
    // Pairs with the retain in setup, which keeps the hearts alive for this list apart from their
    // place as children.
    for (engine::Sprite* heart : hearts_) heart->release();
}

void LiveIcon::setup() {
    engine::Sprite* frame = Picture::frame("item_counter2.png", engine::Size(ItemCounter2::BOX_W, ItemCounter2::BOX_H));
    addChild(frame);
    const engine::Size size = frame->getContentSize();
    setContentSize(size);
    engine::Sprite* picture = Picture::frame("live_icon.png", engine::Size(PICTURE_BOX, PICTURE_BOX));
    picture->setPosition(-size.width / 2 + PICTURE_X, 0);
    addChild(picture);
    bar_ = HudPicture::frame9("item_counter_bar.png", engine::Rect(5, 5, 1, 1),
                              engine::Size(ItemCounter2::BAR_W, ItemCounter2::BAR_H));
    // Anchored at its lower-left corner, so scaling the width shortens the bar from the right; 0.5
    // leaves the left half.
    bar_->setAnchorPoint(engine::Vec2(0, 0));
    bar_->setPosition(-size.width / 2 + ItemCounter2::BAR_X, -size.height / 2 + ItemCounter2::BAR_Y);
    addChild(bar_);
    for (int i = 0; i < HEARTS; ++i) {
        engine::Sprite* heart = Picture::frame(HEART_ON, engine::Size(HEART_BOX, HEART_BOX));
        heart->setAnchorPoint(engine::Vec2(0, 0));
        // Measured from the frame's lower-left corner: heart 2 starts 53 + 36 = 89 px from the
        // left edge.
        heart->setPosition(-size.width / 2 + HEART_X + HEART_STEP * i, -size.height / 2 + HEART_Y);
        heart->retain();
        addChild(heart);
        hearts_.push_back(heart);
        heartOn_.push_back(true);
    }
}

void LiveIcon::setValue(float fraction) {
    value_ = fraction;
    bar_->setScaleX(fraction);
}

void LiveIcon::setLives(int lives) {
    lives_ = lives;
    // With 2 lives, hearts 0 and 1 are full and heart 2 is empty. A count above 3 fills all three,
    // zero or less empties them, and lives_ keeps the number as given.
    for (int i = 0; i < HEARTS; ++i) {
        const bool on = i < lives;
        heartOn_[static_cast<size_t>(i)] = on;
        const char* name = on ? HEART_ON : HEART_OFF;
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            hearts_[static_cast<size_t>(i)]->setSpriteFrame(frame);
        } else {
            // Without the sheet an empty heart shows as a faint box.
            hearts_[static_cast<size_t>(i)]->setOpacity(on ? 255 : 70);
        }
    }
}

bool LiveIcon::isHeartOn(int i) const { return i >= 0 && i < HEARTS && heartOn_[static_cast<size_t>(i)]; }
