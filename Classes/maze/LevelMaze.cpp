/*
 * Builds and runs one timed maze: the constructor lays out the title, the map, the clock and, in
 * mobile mode, the stick, and then enters the playing state. While playing, each frame steps the
 * physics world, turns held keys or the stick into the hero's velocity and counts the clock down.
 * Contacts come back through `onCollided`, which picks up coins or ends the maze at the finish.
 * Either outcome leaves the playing state and raises a dialog whose buttons report an event. The
 * play time is static, so it outlives the scene and sets the clock of the next one.
 */
#include "Classes/maze/LevelMaze.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Classes/app/MapValues.h"
#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/JoyStick.h"
#include "Classes/maze/LevelMazeCoin.h"
#include "Classes/maze/LevelMazeCoinCounter.h"
#include "Classes/maze/LevelMazeHero.h"
#include "Classes/maze/MazeEvent.h"
#include "Classes/story/LevelVillage.h"
#include "Classes/ui/DialogBox.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"

namespace {

const engine::Color4B GRASS(163, 223, 98, 255);
const engine::Color4B DIM(0, 0, 0, 170);
const engine::Color4B TOILET_TEXT(95, 0, 0, 255);
const engine::Color4B CLOCK_TEXT(170, 4, 13, 255);
constexpr const char* FRAME_PICTURE = "images/frame1.png";
constexpr const char* TOILET_PICTURE = "images/toilet.png";
constexpr const char* DOOR_PICTURE = "images/t_door.png";
constexpr const char* WATCH_PICTURE = "images/stop_watch.png";
constexpr float TITLE_SIZE = 42;
constexpr float TITLE_HEIGHT = 56;
constexpr float TITLE_PADDING = 52;
constexpr float TITLE_BELOW_TOP = 10;
/// The camera looks this far above the map's centre, px, to leave room for the title.
constexpr float CAMERA_RAISE = 30;
constexpr float TOILET_LABEL_SIZE = 16;
const engine::Vec2 TOILET_OFFSET(20, 0);
const engine::Vec2 TOILET_LABEL_OFFSET(0, 34);
constexpr float CLOCK_SIZE = 20;
/// The stop-watch stands this far from the window's right and top edges, px.
constexpr float WATCH_LEFT_OF_RIGHT = 50;
constexpr float WATCH_BELOW_TOP = 118;
const engine::Vec2 CLOCK_OFFSET(0, -44);
const engine::Vec2 COUNTER_OFFSET(-30, -220);
const engine::Vec2 STICK_POSITION(160, 120);
const engine::Size TOILET_BOX(36, 52);
const engine::Size WATCH_BOX(64, 72);

/// "0m:ss" for whole seconds s (minutes are single digits: the clock never
/// holds more than a minute).
std::string clockText(int s) {
    // 60 gives "01:00" and 9 gives "00:09".
    char text[16];
    std::snprintf(text, sizeof text, "0%d:%02d", s / 60, s % 60);
    return text;
}

}  // namespace

int LevelMaze::playTime = FIRST_PLAY_TIME;

LevelMaze::LevelMaze() {
    setName("LevelMaze");
    const float w = getWidth();
    const float h = getHeight();
    // With no gravity the hero moves only by the velocity `steer` gives it.
    gravity_ = engine::Vec2(0, 0);
    heroSpeed_ = HERO_SPEED;

    getBackgroundLayer()->addChild(engine::LayerColor::create(GRASS));

    auto* title = engine::Label::createWithTTF(TITLE, FONT, TITLE_SIZE);
    auto* frame = engine::Scale9Sprite::create(engine::Rect(11, 11, 2, 2), FRAME_PICTURE);
    // The centre lies 28 + 10 = 38 px below the window's top, which leaves 10 px free above the
    // frame.
    const engine::Vec2 titlePosition(w / 2, h - TITLE_HEIGHT / 2 - TITLE_BELOW_TOP);
    if (frame) {
        // The frame follows the title's measured width, with 26 px to spare on each side.
        frame->setContentSize(engine::Size(title->getContentSize().width + TITLE_PADDING, TITLE_HEIGHT));
        frame->setPosition(titlePosition);
        // Added before the title, which shares its position and must be drawn over it.
        addOverlayChild(frame);
    }
    title->setPosition(titlePosition);
    addOverlayChild(title);

    buildMap();
    buildClock();

    if (Settings::mobileMode) {
        stick_ = new JoyStick(false);
        // The overlay's reference keeps the stick alive from here on; `stick_` only points to it.
        stick_->autorelease();
        stick_->setPosition(STICK_POSITION);
        addOverlayChild(stick_);
    }

    // Set even if the map failed to load: the clock then still runs down, and the time-up dialog
    // offers a way out.
    state_ = STATE_PLAYING;
    if (MediaMap* media = MediaMap::getInstance()) media->playMusicFade(MUSIC, true, MUSIC_FADE);
}

void LevelMaze::buildMap() {
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(MAP_FILE);
    // Without a map the hero, finish and door stay null, which the code that uses them later
    // checks for.
    if (!map) {
        engine::logOnce("maze: no map %s", MAP_FILE);
        return;
    }
    addChild(map);
    const engine::Size size = map->getContentSize();
    // Looking 30 px higher makes the map appear 30 px lower in the window, clear of the title.
    getCamera()->lookAt(size.width / 2, size.height / 2 + CAMERA_RAISE);

    if (engine::TMXObjectGroup* statics = map->getObjectGroup("static")) {
        for (const engine::Value& value : statics->getObjects()) {
            const engine::ValueMap& o = value.asValueMap();
            const float width = MapValues::number(o, "width");
            const float height = MapValues::number(o, "height");
            auto* wall = new Entity();
            wall->setRect(width, height);
            // The map gives an object's corner, but an entity is placed by its centre: x 64 with
            // width 32 becomes 80.
            wall->setPosition(
                engine::Vec2(MapValues::number(o, "x") + width / 2, MapValues::number(o, "y") + height / 2));
            wall->setStatic(true);
            addStatic(wall);
        }
    } else {
        engine::logOnce("maze: map %s has no \"static\" group", MAP_FILE);
    }
    if (engine::TMXObjectGroup* objects = map->getObjectGroup("objects")) {
        for (const engine::Value& value : objects->getObjects()) {
            const engine::ValueMap& o = value.asValueMap();
            const float width = MapValues::number(o, "width");
            const float height = MapValues::number(o, "height");
            buildObject(MapValues::text(o, "name"),
                        engine::Vec2(MapValues::number(o, "x") + width / 2, MapValues::number(o, "y") + height / 2));
        }
    } else {
        engine::logOnce("maze: map %s has no \"objects\" group", MAP_FILE);
    }
    if (!hero_) engine::logOnce("maze: map %s has no hero", MAP_FILE);
}

// Builds the piece the name stands for, centred on c; other names are ignored. A second finish or
// door is skipped, so each pointer keeps naming the one in play. Coins may repeat, as no pointer
// to them is kept.
void LevelMaze::buildObject(const std::string& name, const engine::Vec2& c) {
    if (name == "hero") {
        // A second "hero" would leave the first unsteered; the map holds one.
        if (!hero_) createHero(c.x, c.y);
    } else if (name == "finish") {
        if (finish_) return;
        finish_ = new Entity();
        finish_->setRect(CELL, CELL);
        // The finish must be touched, not bumped into. It carries no picture itself: the toilet is
        // a separate child of the scene, 20 px to the right of the touch area.
        finish_->setStaticCollision(false);
        finish_->setPosition(c);
        addEntity(finish_);
        engine::Sprite* toilet = Picture::file(TOILET_PICTURE, TOILET_BOX);
        toilet->setPosition(c + TOILET_OFFSET);
        addChild(toilet);
        auto* label = engine::Label::createWithTTF("Toilet", FONT, TOILET_LABEL_SIZE);
        label->setTextColor(TOILET_TEXT);
        label->setPosition(toilet->getPosition() + TOILET_LABEL_OFFSET);
        addChild(label);
    } else if (name == "coin") {
        auto* coin = new LevelMazeCoin();
        coin->setPosition(c);
        addEntity(coin);
    } else if (name == "door") {
        if (door_) return;
        door_ = new Entity();
        door_->setRect(CELL, CELL);
        // The door blocks the way as a wall does, so it goes in with `addStatic` and has to come
        // out with `removeStatic`. Its picture is its child and leaves with it.
        door_->setStatic(true);
        door_->setPosition(c);
        door_->addChild(Picture::file(DOOR_PICTURE, engine::Size(CELL, CELL)));
        addStatic(door_);
    }
}

void LevelMaze::buildClock() {
    // The clock text and the coin counter are placed from this point too. In an 800 x 480 window
    // the watch is at (750, 362), the text at (750, 318) and the counter at (720, 142).
    const engine::Vec2 watch(getWidth() - WATCH_LEFT_OF_RIGHT, getHeight() - WATCH_BELOW_TOP);
    engine::Sprite* picture = Picture::file(WATCH_PICTURE, WATCH_BOX);
    picture->setPosition(watch);
    addOverlayChild(picture);
    clockLabel_ = engine::Label::createWithTTF("00:00", FONT, CLOCK_SIZE);
    clockLabel_->setTextColor(CLOCK_TEXT);
    clockLabel_->setPosition(watch + CLOCK_OFFSET);
    addOverlayChild(clockLabel_);
    // Matches the "00:00" just shown. The first step of a 30 s maze leaves a little under 30,
    // which truncates to 29, so the label changes at once.
    shownSeconds_ = 0;
    timeLeft_ = static_cast<float>(playTime);
    coinCounter_ = new LevelMazeCoinCounter();
    coinCounter_->autorelease();
    coinCounter_->setPosition(watch + COUNTER_OFFSET);
    addOverlayChild(coinCounter_);
}

void LevelMaze::createHero(float x, float y) {
    hero_ = new LevelMazeHero();
    hero_->setPosition(engine::Vec2(x, y));
    addEntity(hero_);
    // Keeps the head above siblings of order 0, in whatever order the map lists its objects.
    hero_->setLocalZOrder(1);
}

void LevelMaze::update(float dt) {
    if (state_ != STATE_PLAYING) return;
    PlatformerWorld::update(dt);
    // Reaching the toilet during the world's step ends play at once: the
    // clock must not run out on a solved maze in the same frame.
    if (state_ != STATE_PLAYING) return;
    // The velocity set here moves the hero in the next frame's world step.
    steer();
    stepClock(dt);
}

void LevelMaze::steer() {
    // Rebuilt from nothing each frame, so opposite keys cancel out and releasing all keys stops
    // the hero.
    direction_ = engine::Vec2(0, 0);
    if (keyA_) direction_.x -= 1;
    if (keyD_) direction_.x += 1;
    if (keyW_) direction_.y += 1;
    if (keyS_) direction_.y -= 1;
    if (stick_) {
        const engine::Vec2& value = stick_->getValue();
        // A deflected stick replaces the keys' direction instead of adding to it.
        if (value.x != 0 || value.y != 0) direction_ = value;
    }
    const float length = std::sqrt(direction_.x * direction_.x + direction_.y * direction_.y);
    // Scaled to length 1 so that diagonals are no faster: D and W give (1, 1), then about (0.71,
    // 0.71), or 141 px/s on each axis and 200 in all. A slight push of the stick also means full
    // speed. The length test avoids dividing by zero.
    if (length > 0) direction_ = engine::Vec2(direction_.x / length, direction_.y / length);
    if (!hero_) return;
    hero_->setV(direction_.x * heroSpeed_, direction_.y * heroSpeed_);
    // With no sideways speed neither line applies, and the head keeps facing the way it last went.
    if (hero_->getV().x > 0) hero_->setScaleX(1);
    if (hero_->getV().x < 0) hero_->setScaleX(-1);
}

void LevelMaze::stepClock(float dt) {
    if (timeLeft_ <= 0) return;
    timeLeft_ -= dt;
    // Truncation shows 29.9 as 29, and a last step to just below 0 still as 0. The label is
    // rewritten only when the whole second changes.
    const int s = static_cast<int>(timeLeft_);
    if (s != shownSeconds_) {
        shownSeconds_ = s;
        clockLabel_->setString(clockText(s));
    }
    // A clock that lands on exactly 0 has run out too: it is not stepped
    // again, so waiting for a negative value would never end the maze.
    if (timeLeft_ <= 0) onTimeUp();
}

// The key handlers only record what is held; `steer` reads the flags once a frame, so releasing
// one key leaves the others in effect.
void LevelMaze::onKeyDown(int keyCode) {
    if (keyCode == KEY_A) keyA_ = true;
    if (keyCode == KEY_D) keyD_ = true;
    if (keyCode == KEY_W) keyW_ = true;
    if (keyCode == KEY_S) keyS_ = true;
}

void LevelMaze::onKeyUp(int keyCode) {
    if (keyCode == KEY_A) keyA_ = false;
    if (keyCode == KEY_D) keyD_ = false;
    if (keyCode == KEY_W) keyW_ = false;
    if (keyCode == KEY_S) keyS_ = false;
}

void LevelMaze::onCollided(Entity* a, Entity* b) {
    // One world step can report several contacts. Once the finish has been touched the rest are
    // ignored, so `onSuccess` does not run twice.
    if (!hero_ || state_ != STATE_PLAYING) return;
    if (a != hero_ && b != hero_) return;
    // The hero may arrive as either argument.
    Entity* other = a == hero_ ? b : a;
    if (finish_ && other == finish_) {
        onSuccess();
    } else if (other->getType() == EntityType::COIN) {
        getCoin(other);
    }
}

void LevelMaze::getCoin(Entity* coin) {
    removeEntity(coin, true);
    ++coins_;
    coinCounter_->setCount(coins_);
    // The test for equality opens the door once, on the tenth coin; further coins still count. The
    // pointer is cleared because the door has left the world.
    if (coins_ == DOOR_COINS && door_) {
        removeStatic(door_, true);
        door_ = nullptr;
    }
    playSound("coin");
}

void LevelMaze::onTimeUp() {
    state_ = STATE_TIME_UP;
    // 30 becomes 40 and 40 becomes 50; 50 is no longer below the limit, so it goes to 60 and stays
    // there. This clock was set when the maze was built, so only the next maze gains the time.
    playTime = playTime < PLAY_TIME_GROWS_BELOW ? playTime + PLAY_TIME_STEP : MAX_PLAY_TIME;
    if (hero_) hero_->setV(0, 0);
    Lang* lang = Lang::getInstance();
    showDialog(lang->getText(TEXT_FAILED));
    // Button positions are relative to the dialog: y is -168 + 45 = -123, and the two buttons
    // stand at x -133 and 133.
    const float bottom = -DIALOG_HEIGHT / 2 + BUTTON_ABOVE_BOTTOM;
    addDialogButton(Settings::createButton2(lang->getText(TEXT_EXIT)),
                    engine::Vec2(-DIALOG_WIDTH / 2 + BUTTON_INSIDE_SIDE, bottom), MazeEvent::TIME_UP);
    addDialogButton(Settings::createButton(lang->getText(TEXT_RETRY)),
                    engine::Vec2(DIALOG_WIDTH / 2 - BUTTON_INSIDE_SIDE, bottom), MazeEvent::AGAIN);
    if (MediaMap* media = MediaMap::getInstance()) media->stopMusicFade(MUSIC, MUSIC_FADE);
}

void LevelMaze::onSuccess() {
    state_ = STATE_SOLVED;
    if (hero_) {
        hero_->setV(0, 0);
        hero_->setSuccess();
    }
    Lang* lang = Lang::getInstance();
    // The dialog has to exist before a button is added, since `addDialogButton` attaches to
    // `dialog_`.
    showDialog(lang->getText(TEXT_SOLVED));
    addDialogButton(Settings::createButton(lang->getText(TEXT_CONTINUE)),
                    engine::Vec2(0, -DIALOG_HEIGHT / 2 + BUTTON_ABOVE_BOTTOM), MazeEvent::SOLVED);
    // Only steps 2 and 3 move on to 4, so solving the maze at a later step does not set the story
    // back. The story advances on touch, before the button is pressed.
    if (LevelVillage::step == 2 || LevelVillage::step == 3) {
        LevelVillage::step = 4;
        LevelVillage::toiletCompleted = true;
    }
    playSound("finish");
    if (MediaMap* media = MediaMap::getInstance()) media->stopMusicFade(MUSIC, MUSIC_FADE);
}

void LevelMaze::showDialog(const std::string& title) {
    // Added before the box, so it dims the scene and the earlier overlay but not the dialog.
    addOverlayChild(engine::LayerColor::create(DIM));
    DialogBox* box = DialogBox::create(title, DIALOG_WIDTH, DIALOG_HEIGHT);
    // Leaves the event buttons as the way out of the dialog.
    box->showCloseButton(false);
    box->setPosition(engine::Vec2(getWidth() / 2, getHeight() / 2));
    addOverlayChild(box);
    dialog_ = box;
}

void LevelMaze::addDialogButton(engine::Node* button, const engine::Vec2& position, int event) {
    // The cast is unchecked: callers must pass a node that really is a `ui::Button`.
    auto* pressable = static_cast<engine::ui::Button*>(button);
    pressable->setPosition(position);
    // Two presses before the application replaces the scene would build two
    // mazes or return to the village twice: only the first press reports.
    pressable->addClickEventListener([this, event](engine::Ref*) {
        if (reported_) return;
        // Set before the call, so a press arriving during it is refused too. Both time-up buttons
        // share the flag.
        reported_ = true;
        call(event, -1);
        playSound("button");
    });
    dialog_->addChild(pressable);
}

void LevelMaze::playSound(const std::string& key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}
