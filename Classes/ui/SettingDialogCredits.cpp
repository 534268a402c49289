/*
 * Lays the credits out once as a tall column and then only moves that column behind a fixed
 * clipping window. While building, cursor_ is the y of the next line inside content_; it starts at
 * 0 and falls, and its final value becomes endY_. update scrolls the column up and sends it back
 * to its start once endY_ has passed the window's top. A drag sets dragging_, which pauses update
 * while the touch moves the same node.
 */
#include "Classes/ui/SettingDialogCredits.h"

#include <algorithm>
#include <vector>

#include "Classes/app/Util.h"
#include "engine/base/Log.h"
#include "engine/draw/ClippingRectangleNode.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr const char* FONT = "fonts/Loosey Sans.otf";
const engine::Color4B TITLE_COLOUR(49, 54, 35, 255);
const engine::Color4B NAME_COLOUR(112, 3, 3, 255);
const engine::Color4B BLACK(0, 0, 0, 255);
constexpr float TITLE_SIZE = 32;
constexpr float NAME_SIZE = 24;
constexpr float AFTER_TITLE = 30;
constexpr float AFTER_NAME = 24;
constexpr float AFTER_SECTION = 36;
constexpr float BEFORE_PICTURE = 50;
constexpr float PICTURE_SCALE = 0.5f;
constexpr float AFTER_PICTURE = 40;
constexpr float STUDIO_SIZE = 20;
constexpr float AFTER_STUDIO = 20;
constexpr float AFTER_YEARS = 30;
const engine::Rect TOUCH_AREA(-20, -380, 430, 390);

struct Section {
    const char* title;
    const char* names;
};

const Section BUILT_IN[] = {
    {"Programming", "Aldo Prasetyo"},
    {"Graphics", "Rina Kusuma|Dimas Wiratama|Sari Anggraini"},
    {"Music & Sound FX", "Bayu Santoso"},
    {"Levels Designer", "Tari Lestari"},
    {"Testers", "Agus|Budi|Citra|Dewi|Eko|Fajar|Gita|Hadi"},
    {"Coffee", "Warung Pojok"},
};

}  // namespace

SettingDialogCredits* SettingDialogCredits::create(float width, float height) {
    auto* credits = new SettingDialogCredits();
    if (!credits->initCredits(width, height)) {
        delete credits;
        return nullptr;
    }
    credits->autorelease();
    return credits;
}

bool SettingDialogCredits::initCredits(float width, float height) {
    if (!init()) return false;
    setContentSize(engine::Size(width, height));
    content_ = engine::Node::create();

    auto* files = engine::FileUtils::getInstance();
    if (files->isFileExist(FILE_NAME)) {
        const std::string text = files->getStringFromFile(files->fullPathForFilename(FILE_NAME));
        for (const std::string& line : Util::split(text, "\n")) {
            // A line without a comma is a title without names.
            const std::vector<std::string> pieces = Util::splitAll(Util::trim(line), ',');
            // Only the first two pieces count: in "A,B,C" the C is ignored.
            addLine(pieces[0], pieces.size() > 1 ? pieces[1] : std::string());
        }
    } else {
        addBuiltInLines();
    }

    cursor_ -= BEFORE_PICTURE;
    engine::Sprite* picture = engine::Sprite::create("images/enemies_beat.png");
    picture->setScale(PICTURE_SCALE);
    picture->setPosition(0, cursor_);
    content_->addChild(picture);
    cursor_ -= AFTER_PICTURE;
    addLabel("Fennrow", STUDIO_SIZE, BLACK);
    cursor_ -= AFTER_STUDIO;
    addLabel("2020 - 2021", STUDIO_SIZE, BLACK);
    cursor_ -= AFTER_YEARS;
    // With the built-in lines the six sections end at -756, and the picture, studio and years take
    // the cursor to -896.
    endY_ = cursor_;

    // The window is a plain rectangle centred on the clipping node, so a
    // scissor box clips it exactly as a rectangular stencil would.
    auto* clip = engine::ClippingRectangleNode::create(engine::Rect(-width / 2, -height / 2, width, height));
    clip->setPosition(WINDOW_X, WINDOW_Y);
    // For a window 370 px high the lower edge lies at -185 from the clip's centre, so -200 starts
    // the first title's centre 15 px below it.
    content_->setPositionY(START_Y);
    clip->addChild(content_);
    addChild(clip);

    setScrollListener();
    scheduleUpdate();
    return true;
}

void SettingDialogCredits::addBuiltInLines() {
    for (const Section& section : BUILT_IN) addLine(section.title, section.names);
}

void SettingDialogCredits::addLabel(const std::string& text, float size, const engine::Color4B& colour) {
    engine::Label* label = engine::Label::createWithTTF(text, FONT, size);
    label->setTextColor(colour);
    label->setPosition(0, cursor_);
    content_->addChild(label);
}

// Each step is a distance between label positions. A section with one name takes 30 + 24 + 36 = 90
// px.
void SettingDialogCredits::addLine(const std::string& title, const std::string& names) {
    addLabel(title, TITLE_SIZE, TITLE_COLOUR);
    cursor_ -= AFTER_TITLE;
    for (const std::string& name : Util::split(names, "|")) {
        addLabel(name, NAME_SIZE, NAME_COLOUR);
        cursor_ -= AFTER_NAME;
    }
    cursor_ -= AFTER_SECTION;
}

bool SettingDialogCredits::isPointInside(const engine::Vec2& point) const {
    engine::Vec2 origin = touchArea_->getPosition();
    for (const engine::Node* node = touchArea_->getParent(); node; node = node->getParent())
        origin = origin + node->getPosition();
    const engine::Size size = touchArea_->getContentSize();
    return engine::Rect(origin.x, origin.y, size.width, size.height).containsPoint(point);
}

void SettingDialogCredits::setScrollListener() {
    touchArea_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), TOUCH_AREA.size.width, TOUCH_AREA.size.height);
    // The area reaches a little past the window: x -20 to 410 and y -380 to 10, against 15 to 405
    // and -365 to 5 for a 390 x 370 window.
    touchArea_->setPosition(TOUCH_AREA.origin);
    addChild(touchArea_);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are not claimed, so other listeners can receive them as well.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!isPointInside(touch->getLocation())) return false;
        dragging_ = true;
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (!dragging_) return;
        // Only the lower end is limited. A drag past the last line is caught by update, which
        // resets the column after the drag has ended.
        content_->setPositionY(std::max(LOWEST_Y, content_->getPositionY() + touch->getDelta().y));
        // Leaving the area ends the drag though the finger is still down; further moves are
        // ignored until a new touch begins inside.
        if (!isPointInside(touch->getLocation())) dragging_ = false;
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { dragging_ = false; };
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { dragging_ = false; };
    touchArea_->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchArea_);
}

void SettingDialogCredits::update(float dt) {
    if (dragging_) return;
    content_->setPositionY(content_->getPositionY() + SCROLL_SPEED * dt);
    // endY_ is relative to the column, so the sum is where its end stands in the window. For -896
    // and a height of 370 the restart comes above 1081, about 26 seconds after the start at 50
    // px/s.
    if (content_->getPositionY() + endY_ > getContentSize().height / 2) content_->setPositionY(START_Y);
}
