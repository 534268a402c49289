/*
 * Plays a timed scene for a small walker. ready queues sounds, hops and mode changes on the
 * delayer; update advances that queue and turns the mode into walk commands, and WalkEntity does
 * the moving. Skeleton events and wall hits come back through onAnimationEvent and onHitWall.
 */
#include "Classes/objects/GendMini.h"

#include "Classes/app/Picture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/Delayer.h"

namespace {
/// The skeleton stands this far (px) below the centre.
constexpr float SKELETON_DROP = 1;

void sound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}
}  // namespace

GendMini::GendMini() : WalkEntity(WIDTH, HEIGHT, FOOT_ANGLE), delayer_(std::make_unique<Delayer>()) {
    walkSpeed_ = WALK_SPEED;
    // Lets the fade in onHitWall reach the skeleton, which is a child.
    setCascadeOpacityEnabled(true);
    engine::Node* look = Picture::skeleton("gendruwo_m", engine::Size(WIDTH, HEIGHT), SKELETON_SCALE);
    look->setPositionY(-SKELETON_DROP);
    addChild(look);
    skeleton_ = dynamic_cast<spine::SkeletonAnimation*>(look);
    // Without a real skeleton the picture stays still: play does nothing and no step events
    // arrive, but the timetable still runs.
    if (!skeleton_) return;
    skeleton_->setEventListener([this](spine::TrackEntry*, spine::Event* event) {
        if (event) onAnimationEvent(event->getName());
    });
    play("walk", true, 1);
}

// Defined here because the unique_ptr needs the full Delayer type, which the header only declares.
GendMini::~GendMini() = default;

void GendMini::play(const std::string& animation, bool loop, float speed) {
    if (!skeleton_) return;
    // The time scale belongs to the whole skeleton, so it is set with each animation; otherwise
    // the run's 2 would carry over.
    skeleton_->setTimeScale(speed);
    skeleton_->setAnimation(0, animation, loop);
}

void GendMini::ready() {
    mode_ = MODE_WALKING;
    delayer_->addDelay(1, [] { sound("abs-boss1"); });
    delayer_->addDelay(2, [] { sound("abs-boss1"); });
    // From here until second 7 update gives no walk command.
    delayer_->addDelay(5, [this] {
        mode_ = MODE_UNDRIVEN;
        play("look_up", false, 1);
        sound("abs-cute1");
    });
    delayer_->addDelay(6, [] { sound("abs-cute1"); });
    delayer_->addDelay(7, [this] {
        mode_ = MODE_RUNNING;
        // Mirrors the look for the run to the left.
        setScaleX(-1);
        play("run", true, 2);
        walkSpeed_ = RUN_SPEED;
        sound("abs-cute2");
        setVY(HOP_SPEED);
    });
    delayer_->addDelay(8, [this] {
        sound("abs-cute2");
        setVY(HOP_SPEED);
    });
    delayer_->addDelay(9, [this] {
        sound("abs-cute2");
        setVY(LAST_HOP_SPEED);
    });
}

void GendMini::setSmall() { stepMessage_ = false; }

void GendMini::onAnimationEvent(const std::string& name) {
    if (name == "step" && stepMessage_) sendMessage(MSG_STEP);
}

void GendMini::onHitWall(Entity*) {
    // Later hits must not start a second fade.
    if (vanishing_) return;
    vanishing_ = true;
    // Into the wall and gone; it stays in the world, unseen.
    setStaticCollision(false);
    // With static collision off the floor no longer holds it, so gravity must go too.
    setGravityRatio(0);
    runAction(engine::FadeOut::create(FADE_TIME));
}

void GendMini::update(float dt) {
    // Goes first, so a mode change takes effect in the same step.
    delayer_->update(dt);
    if (mode_ == MODE_WALKING) setMove(false, true);
    if (mode_ == MODE_RUNNING) setMove(true, false);
    WalkEntity::update(dt);
}
