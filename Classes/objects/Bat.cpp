/*
 * Takes a bat from sleep through a wake delay and a flight along its path to its departure.
 * `setFly` marks it as flying and `update` counts the delay down, while `setFly2` skips the wait.
 * In flight each update bends the velocity towards the target, caps it and lets `checkTarget` move
 * on to the next point. After the last point it is no longer steered and leaves once out of view.
 * The path must be set before the flight starts.
 */
#include "Classes/objects/Bat.h"

#include <cmath>

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/Clip.h"

namespace {
/// The eyes sit this far (px) below the centre.
constexpr float EYES_Y = -10;
/// The eyes' picture (px), when the sheet lacks it.
const engine::Size EYES_SIZE(12, 4);
/// One bat in this many blinks.
constexpr int BLINKERS = 5;
constexpr int BLINK_FPS_MIN = 2;
constexpr int BLINK_FPS_MAX = 4;
const std::vector<int> BLINK = {0, 1, 1};

float length2(const engine::Vec2& v) { return v.x * v.x + v.y * v.y; }
}  // namespace

Bat::Bat(PlatformerWorld* world, int batId, bool invisible)
    : world(world), batId(batId), invisible(invisible), wakeDelay(engine::random(0.0f, WAKE_DELAY_MAX)) {
    setType(EntityType::BAT);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    friction_ = 0;
    maxUpdateDistance_ = UPDATE_DISTANCE;
    if (invisible) setVisible(false);

    sleeping = Picture::frame("bat_sleep.png", engine::Size(SIZE, SIZE));
    addChild(sleeping);
    engine::Sprite* eyeFrames[] = {Picture::frame("bat_sleep_eye1.png", EYES_SIZE),
                                   Picture::frame("bat_sleep_eye2.png", EYES_SIZE)};
    eyes = Clip::create(eyeFrames, 2);
    eyes->setPositionY(EYES_Y);
    eyes->setFPS(EYE_FPS);
    if (engine::random(0, BLINKERS - 1) == 0) {
        eyes->playFrames(BLINK, true);
        eyes->setFPS(engine::random(BLINK_FPS_MIN, BLINK_FPS_MAX));
        // A random start within the three-frame loop, up to 1.5 s at 2 fps, keeps blinking bats
        // out of step. The rate must be set first, as it is read here.
        eyes->setTime(engine::random(0.0f, static_cast<float>(BLINK.size()) / static_cast<float>(eyes->getFPS())));
    } else {
        eyes->singleFrame(1);
    }
    addChild(eyes);

    flyClip = Clip::create(Picture::frame("bat.png", engine::Size(2 * FLY_TILE, FLY_TILE)), FLY_TILE, FLY_TILE);
    flyClip->setFPS(FLY_FPS);
    flyClip->setVisible(false);
    addChild(flyClip);
}

void Bat::setFly() {
    if (state == STATE_FLYING) return;
    state = STATE_FLYING;
    // With delay left, the state is already flying but `flying` stays false until `update` has
    // used the delay up.
    if (wakeDelay <= 0) startFlight();
}

void Bat::setFly2() {
    state = STATE_FLYING;
    wakeDelay = 0;
    startFlight();
}

void Bat::startFlight() {
    setVisible(true);
    sleeping->setVisible(false);
    eyes->setVisible(false);
    flyClip->setVisible(true);
    flyClip->playFrames(0, 1, true);
    pathIndex = 0;
    nextTarget();
    flying = true;
}

void Bat::nextTarget() {
    // Four floats give targets at index 0 and 2 and end at 4. An empty path finishes at once, and
    // an odd last float is ignored.
    if (pathIndex + 1 >= static_cast<int>(positions.size())) {
        state = STATE_FINISHED;
        return;
    }
    target = engine::Vec2(positions[static_cast<size_t>(pathIndex)] + engine::random(-JITTER, JITTER),
                          positions[static_cast<size_t>(pathIndex) + 1] + engine::random(-JITTER, JITTER));
    maxSpeed = engine::random(SPEED_MIN, SPEED_MAX);
}

void Bat::onFinish() { remove(true); }

void Bat::update(float dt) {
    Entity::update(dt);
    if (state == STATE_FINISHED) {
        if (!isInView()) onFinish();
        return;
    }
    if (state != STATE_FLYING) return;
    if (!flying) {
        wakeDelay -= dt;
        if (wakeDelay <= 0) startFlight();
        return;
    }
    const engine::Vec2 to = target - getPosition();
    const float d = std::sqrt(length2(to));
    engine::Vec2 v = velocity_;
    // Adds to the velocity rather than replacing it, so turns are curved: a 0.02 s step adds 60
    // px/s towards the target. The test avoids dividing by zero on the target itself.
    if (d > 0) v = v + engine::Vec2(to.x / d, to.y / d) * (STEER * dt);
    const float speed = std::sqrt(length2(v));
    if (speed > maxSpeed) v = v * (maxSpeed / speed);
    if (v.x > 0) setScaleX(-1);
    if (v.x < 0) setScaleX(1);
    velocity_ = v;
    checkTarget();
}

void Bat::checkTarget() {
    const engine::Vec2 to = target - getPosition();
    // Compares squares, 6400 for 80 px, to spare the root.
    if (length2(to) >= REACH_DISTANCE * REACH_DISTANCE) return;
    const engine::Vec2& v = velocity_;
    bool passed = false;
    // Being near is not enough: the bat must also have passed the point along its faster axis.
    // Flying at (400, 100) towards x 500, it moves on once its x exceeds 500.
    if (std::fabs(v.x) > std::fabs(v.y)) {
        passed = (v.x > 0 && target.x < getPositionX()) || (v.x < 0 && target.x > getPositionX());
    } else {
        passed = (v.y > 0 && target.y < getPositionY()) || (v.y < 0 && target.y > getPositionY());
    }
    if (!passed) return;
    pathIndex += 2;
    nextTarget();
}
