/*
 * Acts as a timed sensor that does not judge the hero itself: update sends a check message, and
 * the receiver may answer by calling alarm. The alarm queues lamp changes on the delayer, which
 * update also drives, so both stop while the detector is inactive or out of view.
 */
#include "Classes/story/MysForestMetalDetector.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"

namespace {

constexpr float LAMP_SIZE = 16;
// Offsets from the detector's centre, one for each entry of lamps; the constructor indexes both
// together.
const engine::Vec2 LAMP_AT[] = {{-6, 48}, {-30, 48}, {18, 48}};

void beep() {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-tet.ogg", 1, 0);
}

}  // namespace

MysForestMetalDetector::MysForestMetalDetector() {
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    // Children stand around the detector's centre: its arch under the lamps.
    addChild(Picture::file(PICTURE, engine::Size(WIDTH, HEIGHT)));
    for (size_t i = 0; i < lamps.size(); ++i) {
        lamps[i] = Picture::file(LAMP_OFF, engine::Size(LAMP_SIZE, LAMP_SIZE));
        lamps[i]->setPosition(LAMP_AT[i]);
        addChild(lamps[i]);
    }
}

void MysForestMetalDetector::update(float dt) {
    Entity::update(dt);
    if (!isInView() || !active) return;
    delayer.update(dt);
    nextCheckTime -= dt;
    if (nextCheckTime < 0) {
        nextCheckTime = CHECK_PERIOD;
        sendMessage(MSG_CHECK);
    }
}

void MysForestMetalDetector::setLamps(bool on) {
    lampsOn = on;
    // The loop variable is a reference so that the array slot receives the new sprite. The
    // position is read before removeChild, after which the old lamp may be gone.
    for (engine::Sprite*& lamp : lamps) {
        engine::Sprite* next = Picture::file(on ? LAMP_ON : LAMP_OFF, engine::Size(LAMP_SIZE, LAMP_SIZE));
        next->setPosition(lamp->getPosition());
        removeChild(lamp, true);
        addChild(next);
        lamp = next;
    }
}

void MysForestMetalDetector::alarm() {
    setLamps(true);
    beep();
    // With 3 flashes i runs from 1 to 5: off at 0.25 s, on at 0.5, off at 0.75, on at 1.0, off at
    // 1.25. The odd last index leaves the lamps dark.
    for (int i = 1; i < FLASHES * 2; ++i) {
        const bool on = i % 2 == 0;
        delayer.addDelay(FLASH_STEP * i, [this, on]() {
            setLamps(on);
            if (on) beep();
        });
    }
}
