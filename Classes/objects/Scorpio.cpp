/*
 * Drives a one-way state machine: hidden, appearing, running, gone. While hidden in view, update
 * asks the level for a sight check; the answer comes back through onCheckHero, which picks the
 * direction and calls appear. The delayer then calls move, and update sets the run speed every
 * step until onHitWall ends it.
 */
#include "Classes/objects/Scorpio.h"

#include <cmath>

#include "Classes/app/Picture.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {
/// The skeleton stands this far (px) below the centre.
constexpr float SKELETON_DROP = 4;

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}
}  // namespace

Scorpio::Scorpio(bool pass) : pass(pass) {
    setType(EntityType::SCORPIO);
    setRect(WIDTH, HEIGHT);
    setContentSize(engine::Size(WIDTH, HEIGHT));
    setGravityRatio(1);
    setStaticCollision(true);
    setCollision(false);
    look = Picture::skeleton("scorpion", engine::Size(WIDTH, HEIGHT));
    skeleton = dynamic_cast<spine::SkeletonAnimation*>(look);
    if (skeleton) look->setPositionY(-SKELETON_DROP);
    look->setVisible(false);
    addChild(look);
    mound = Picture::frame("scorpio_sand.png", engine::Size(WIDTH, HEIGHT / 3));
    mound->setPositionY(-HEIGHT / 3);
    addChild(mound);
}

void Scorpio::play(const std::string& name, bool loop) {
    animation = name;
    if (skeleton) skeleton->setAnimation(0, name, loop);
}

void Scorpio::onCheckHero(Entity* hero) {
    if (!hero || state != STATE_HIDDEN) return;
    // While the flag is set the hero never wakes it, however near; this only notes that he
    // overlaps it, and update clears the flag once he has left.
    if (pass) {
        if (!passing && isHit(hero)) passing = hero;
        return;
    }
    const float dx = hero->getPositionX() - getPositionX();
    // Only feet too high are refused; a hero lower down still counts. At dx = -200 and feet 3 px
    // up it runs left at 500.
    if (std::fabs(dx) > SIGHT || hero->getBottom() - getBottom() > SIGHT_ABOVE) return;
    runSpeed = dx > 0 ? RUN_SPEED : -RUN_SPEED;
    setScaleX(dx > 0 ? 1 : -1);
    appear();
}

// Needs no hero in sight, but still goes through appear, so a hidden one runs 0.5 s later. One
// already running just turns round.
void Scorpio::forceMove(bool right) {
    runSpeed = right ? RUN_SPEED : -RUN_SPEED;
    setScaleX(right ? 1 : -1);
    appear();
}

void Scorpio::appear() {
    if (state != STATE_HIDDEN) return;
    state = STATE_APPEARING;
    look->setVisible(true);
    mound->setVisible(false);
    play("appear", true);
    delayer.addDelay(APPEAR_TIME, [this]() { move(); });
    playSound("scorpio_appear");
    sendMessage(MSG_APPEAR);
}

void Scorpio::move() {
    // A wall hit while appearing leaves this delayed call pending; it must not bring a gone
    // scorpion back.
    if (state == STATE_RUNNING || state == STATE_GONE) return;
    state = STATE_RUNNING;
    setCollision(true);
    play("run", true);
    playSound("scorpio_move");
}

bool Scorpio::isHit(Entity* e) const {
    return e && !(e->getRight() < getLeft() || e->getLeft() > getRight() || e->getTop() < getBottom() ||
                  e->getBottom() > getTop());
}

void Scorpio::onHitWall(Entity*) {
    if (state == STATE_GONE) return;
    state = STATE_GONE;
    setCollision(false);
    setVX(0);
    look->setVisible(false);
    delayer.addDelay(REMOVE_DELAY, [this]() { remove(true); });
    sendMessage(MSG_GONE);
}

void Scorpio::update(float dt) {
    Entity::update(dt);
    delayer.update(dt);
    if (state == STATE_HIDDEN && isInView()) {
        checkTimer -= CHECK_RATE * dt;
        if (checkTimer < 0) {
            checkTimer = CHECK_PERIOD;
            sendMessage(MSG_CHECK_HERO);
        }
    }
    if (state == STATE_RUNNING) setVX(runSpeed);
    if (pass && passing && !isHit(passing)) {
        passing = nullptr;
        pass = false;
    }
}
